/*
 * Shows health changes as floating numbers and points the player to hits on what they own. Healing
 * is summed from the synced value and released once per waitTime, while damage comes in through
 * DoDamagePopup and shows at once. Both end in ShowPopup, which creates the number from a prefab.
 * HealthChangedPopUp removes a number after its animation, and PopUpSpacing keeps those of one
 * place apart through a list shared by all its instances.
 */
#include "battle/towers/displays/health_popups.h"

#include "battle/entities/health.h"
#include "battle/entities/team.h"
#include "battle/presentation/damage_indicator.h"
#include "engine/animation/animator.h"
#include "engine/net/net_server.h"
#include "engine/text/world_text.h"
#include "localization/localization_manager.h"
#include "localization/localized_text_setter.h"

namespace tarnex {

TARNEX_REGISTER(HealthChangedPopupDisplay);
TARNEX_REGISTER(HealthChangedPopUp);
TARNEX_REGISTER(DamageIndicatorDisplay);
TARNEX_REGISTER(PopUpSpacing);

void HealthChangedPopupDisplay::Describe(Type<HealthChangedPopupDisplay>& type) {
    using Self = HealthChangedPopupDisplay;
    type.Field<&Self::healthPopupPrefab>("healthPopupPrefab")
        .Field<&Self::damageColor>("damageColor")
        .Field<&Self::healColor>("healColor")
        .Field<&Self::healContent>("healContent")
        .Field<&Self::waitTime>("waitTime");
}

void HealthChangedPopupDisplay::OnCreate() {
    ZBBehaviour::OnCreate();
    if (NetServer::Active()) return;
    GetComponent<SyncHealFloat>()->ValueDeltaUpdate += {this, &HealthChangedPopupDisplay::OnValueDelta};
}

void HealthChangedPopupDisplay::OnValueDelta(float change) {
    // The exchange comes first in the condition, so the first change sets the flag whatever its
    // sign or the object's state. Losses are left out here, and so are gains while the object is
    // inactive.
    if (std::exchange(counterInit, true) && change > 0 && GetObject().ActiveInHierarchy()) totalChange += change;
}

void HealthChangedPopupDisplay::OnFrame() {
    // The counter stands still while no healing is pending, so a new sum may wait less than a full
    // waitTime.
    if (totalChange < 0.0001f) return;
    counter += Time::Delta();
    if (counter < waitTime) return;
    // Subtracting keeps the overshoot: with a waitTime of 1, a counter of 1.03 goes on from 0.03.
    counter -= waitTime;
    // The sum is cleared even when it rounds to 0, so a total of 0.4 is dropped and not carried
    // into the next period.
    if (const int healed = RoundToInt(std::exchange(totalChange, 0)); healed != 0) ShowPopup(healed);
}

void HealthChangedPopupDisplay::ShowPopup(int value) {
    const Ref<Object> popup = Instantiate(healthPopupPrefab, GetObject().Position());
    const auto label = popup->GetComponent<LocalizedTextSetter>(Reach::Children);
    if (!label) return LogWarning("healthText was null. The entity was probably being destroyed.");
    // The sign chooses the look: a hit of 12.4 arrives as -12 and takes the damage colour. A hit
    // that rounds to 0 counts as damage too.
    const bool healing = value >= 1;
    label->GetComponent<WorldText>()->SetColor(healing ? healColor : damageColor);
    const std::string number = (healing ? "+" : "") + LocalizationManager::GetLocalizedStringFromNumber(value, "N0");
    if (!healing || !healContent) return label->ShowValue(number);
    label->SetContentId(healContent);
    label->SetValue(PlaceholderId::Dynamic, number);
}

void HealthChangedPopUp::Describe(Type<HealthChangedPopUp>& type) {
    type.ComponentRef<&HealthChangedPopUp::animator>("animator")
        .Field<&HealthChangedPopUp::animationName>("animationName");
}

void HealthChangedPopUp::OnStart() {
    // If the clip has no known length, the number goes after one second.
    if (!NetServer::Active()) Destroy(&GetObject(), animator->ClipLength(animationName).value_or(1));
}

void PopUpSpacing::Describe(Type<PopUpSpacing>& type) {
    type.Field<&PopUpSpacing::radius>("radius")
        .Field<&PopUpSpacing::lineHeight>("lineHeight")
        .Field<&PopUpSpacing::most>("most");
}

void PopUpSpacing::OnStart() {
    const Ref<WorldText> label = GetComponent<WorldText>(Reach::Children);
    // The text may move apart from its object during the animation, so heights are measured on it
    // where there is one.
    text = label ? label->GetObject() : GetObject();
    // The starting point is kept, since the object's own position changes when Stack lifts it.
    origin = GetObject().Position().XY();
    born = Time::Now();
    std::vector<PopUpSpacing*> column;
    for (PopUpSpacing* other : rising) {
        if (Distance(other->origin, origin) < radius) column.push_back(other);
    }
    // Counted before the oldest are ended, so it can be as high as the number that were still up.
    place = static_cast<int>(column.size());
    // The list is oldest first, and with this one the column may hold `most`.
    const std::size_t kept = most > 1 ? static_cast<std::size_t>(most - 1) : 0;
    // With most at 3 and three numbers in the column, two are kept: only the oldest goes, and this
    // one makes three again.
    for (std::size_t ended = 0; ended + kept < column.size(); ++ended) {
        // Taken out of the list right away, so that Stack no longer measures against a number that
        // is ending.
        std::erase(rising, column[ended]);
        Destroy(&column[ended]->GetObject());
    }
    rising.push_back(this);
}

void PopUpSpacing::OnAfterAnimation() { Stack(); }

// The list holds plain pointers, so a number must leave it before its object is gone.
void PopUpSpacing::OnDestroy() { std::erase(rising, this); }

float PopUpSpacing::TextHeight() const { return text ? text->Position().y : GetObject().Position().y; }

void PopUpSpacing::Stack() {
    // Every number calls this after its animation, but only the first call in a frame does the
    // work.
    if (std::exchange(stackedFrame, Time::FrameCount()) == Time::FrameCount()) return;
    // Newest first, so that a number lifted is where the one over it measures from.
    for (auto number = rising.rbegin(); number != rising.rend(); ++number) {
        PopUpSpacing& self = **number;
        // The oldest of those newer than it is the one just under it.
        const PopUpSpacing* below = nullptr;
        for (auto newer = rising.rbegin(); newer != number; ++newer) {
            if (Distance((*newer)->origin, self.origin) < self.radius) below = *newer;
        }
        if (!below) continue;
        // Numbers are only ever lifted. With a line height of 2, a text at 6 over one at 5 has a
        // gap of 1 and goes up by 1 to 7. The newest has nothing below it and stays where its
        // animation put it.
        if (const float gap = self.TextHeight() - below->TextHeight(); gap < self.lineHeight) {
            self.GetObject().SetPosition(self.GetObject().Position() + Vec3(0, self.lineHeight - gap, 0));
        }
    }
}

void DamageIndicatorDisplay::Describe(Type<DamageIndicatorDisplay>& type) {
    type.Field<&DamageIndicatorDisplay::criticalIndicator>("criticalIndicator")
        .ComponentRef<&DamageIndicatorDisplay::health>("health")
        .ComponentRef<&DamageIndicatorDisplay::team>("team");
}

void DamageIndicatorDisplay::OnStart() { health->OnDamageEvt += {this, &DamageIndicatorDisplay::OnDamage}; }

void DamageIndicatorDisplay::OnDamage(float amount, Vec2) {
    // There may be no indicator at all, and hits on entities that are not the player's own are
    // ignored.
    const auto indicator = Singletons().TryGet<DamageIndicator>();
    if (indicator && team->Mine())
        indicator->SpawnDamageIndicator(GetObject().Position().XY(), amount, criticalIndicator);
}

}  // namespace tarnex
