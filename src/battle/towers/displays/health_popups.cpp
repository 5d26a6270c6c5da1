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
    if (std::exchange(counterInit, true) && change > 0 && GetObject().ActiveInHierarchy()) totalChange += change;
}

void HealthChangedPopupDisplay::OnFrame() {
    if (totalChange < 0.0001f) return;
    counter += Time::Delta();
    if (counter < waitTime) return;
    counter -= waitTime;
    if (const int healed = RoundToInt(std::exchange(totalChange, 0)); healed != 0) ShowPopup(healed);
}

void HealthChangedPopupDisplay::ShowPopup(int value) {
    const Ref<Object> popup = Instantiate(healthPopupPrefab, GetObject().Position());
    const auto label = popup->GetComponent<LocalizedTextSetter>(Reach::Children);
    if (!label) return LogWarning("healthText was null. The entity was probably being destroyed.");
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
    if (!NetServer::Active()) Destroy(&GetObject(), animator->ClipLength(animationName).value_or(1));
}

void PopUpSpacing::Describe(Type<PopUpSpacing>& type) {
    type.Field<&PopUpSpacing::radius>("radius")
        .Field<&PopUpSpacing::holdTime>("holdTime")
        .Field<&PopUpSpacing::step>("step");
}

void PopUpSpacing::OnStart() {
    origin = GetObject().Position().XY();
    born = Time::Now();
    std::vector<int> taken;
    for (const PopUpSpacing* other : rising) {
        if (born - other->born < holdTime && Distance(other->origin, origin) < radius) taken.push_back(other->place);
    }
    while (std::ranges::find(taken, place) != taken.end()) ++place;
    rising.push_back(this);
    const int outwards = (place + 1) / 2;
    const float side = place % 2 == 1 ? 1.0f : -1.0f;
    GetObject().SetPosition(GetObject().Position() + Vec3(side * outwards * step.x, outwards * step.y, 0));
}

void PopUpSpacing::OnDestroy() { std::erase(rising, this); }

void DamageIndicatorDisplay::Describe(Type<DamageIndicatorDisplay>& type) {
    type.Field<&DamageIndicatorDisplay::criticalIndicator>("criticalIndicator")
        .ComponentRef<&DamageIndicatorDisplay::health>("health")
        .ComponentRef<&DamageIndicatorDisplay::team>("team");
}

void DamageIndicatorDisplay::OnStart() { health->OnDamageEvt += {this, &DamageIndicatorDisplay::OnDamage}; }

void DamageIndicatorDisplay::OnDamage(float amount, Vec2) {
    const auto indicator = Singletons().TryGet<DamageIndicator>();
    if (indicator && team->Mine())
        indicator->SpawnDamageIndicator(GetObject().Position().XY(), amount, criticalIndicator);
}

}  // namespace tarnex
