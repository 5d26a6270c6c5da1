/*
 * Puts two kinds of button on the player's own tower: one that takes it back while it is being
 * built, and one that offers to repeat its last shot. Both are instantiated once ownership is
 * reported as Mine. The refire offer is worked out afresh in OnFrame from the ability, aimer,
 * match and game mode, and two cached flags turn the answer into tweens only when it changes.
 * Presses go through components of the LocalUser singleton.
 */
#include "battle/towers/displays/tower_buttons.h"

#include "battle/entities/entity_tags.h"
#include "battle/entities/health.h"
#include "battle/entities/input/user_aim_input.h"
#include "battle/entities/input/user_menu_input.h"
#include "battle/entities/players/local_player.h"
#include "battle/entities/team.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/game_mode.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/building/build_timer.h"
#include "engine/animation/tween.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/ui_rect.h"
#include "localization/localized_text_setter.h"

namespace tarnex {

TARNEX_REGISTER(CancelButton);
TARNEX_REGISTER(CancelButtonTurret);
TARNEX_REGISTER(QueueButton);
TARNEX_REGISTER(QueueButtonTurret);

void CancelButton::Describe(Type<CancelButton>& type) { type.Method<&CancelButton::Cancel>("Cancel"); }

// Entity is filled in by CancelButtonTurret::Show, so a press has a target only after that has
// run.
void CancelButton::Cancel() { Singletons().Get<LocalUser>()->GetComponent<SalvageMenuItem>()->Activate(Entity); }

void CancelButtonTurret::Describe(Type<CancelButtonTurret>& type) {
    using Self = CancelButtonTurret;
    type.Field<&Self::instantPlaceTag>("instantPlaceTag")
        .Field<&Self::cancelButtonPrefab>("cancelButtonPrefab")
        .Field<&Self::offset>("offset")
        .ComponentRef<&Self::tags>("tags")
        .ComponentRef<&Self::team>("team");
}

void CancelButtonTurret::OnStart() {
    team->Origin()->OnOwnershipSet.Add(this, [this](Ownership owner) {
        // A tower with instantPlaceTag gets no button, even if it is the player's own.
        if (owner == Ownership::Mine && !tags->Has(instantPlaceTag)) Show();
    });
}

void CancelButtonTurret::Show() {
    const Ref<CancelButton> button = Instantiate(cancelButtonPrefab, Ref<Object>(GetObject()));
    button->GetObject().SetLocalPosition(offset);
    button->Entity = &GetObject();
    GetComponent<BuildTimer>()->OnBuiltClient.Add(button, [button] { Destroy(&button->GetObject()); });
    // The size and place of the hit are ignored, so the first damage event removes the button even
    // while the tower is still unbuilt.
    GetComponent<Health>()->OnDamageEvt += {button, [button](float, Vec2) { Destroy(&button->GetObject()); }};
}

void QueueButton::Describe(Type<QueueButton>& type) {
    type.Field<&QueueButton::Root>("Root")
        .Field<&QueueButton::Group>("Group")
        .Field<&QueueButton::Button>("Button")
        .Field<&QueueButton::ButtonText>("ButtonText")
        .Field<&QueueButton::QueuedTextRoot>("QueuedTextRoot")
        .Field<&QueueButton::QueuedTextGroup>("QueuedTextGroup");
}

void QueueButtonTurret::Describe(Type<QueueButtonTurret>& type) {
    using Self = QueueButtonTurret;
    type.Field<&Self::refireButtonPrefab>("refireButtonPrefab")
        .Field<&Self::yOffset>("yOffset")
        .Field<&Self::contentIdForText>("contentIdForText")
        .ComponentRef<&Self::ability>("ability")
        .ComponentRef<&Self::shotQueueing>("shotQueueing")
        .ComponentRef<&Self::aimer>("aimer")
        .SingletonRef<&Self::glc>("glc")
        .SingletonRef<&Self::gameMode>("gameMode");
}

void QueueButtonTurret::OnStart() {
    GetComponent<Team>()->OnOwnershipSet.Add(
        this, [this](Ownership owner) { owner == Ownership::Mine ? CreateButton() : SetEnabled(false); });
}

void QueueButtonTurret::CreateButton() {
    button = Instantiate(refireButtonPrefab, Ref<Object>(GetObject()));
    button->ButtonText->SetContentId(contentIdForText);
    button->Button->onClick += {this, &QueueButtonTurret::Press};
}

void QueueButtonTurret::OnFrame() {
    if (!button) return;
    // A refusal that reaches this client after its own count has passed the half of the cooldown would contradict the
    // offer, so the offer waits for it to go.
    const bool offered = ability->ActivationCount() > 0 && ability->CanQueue() && !aimer->Pressed() &&
                         !glc->OnMatchEnd.Fired() && !(gameMode && gameMode->IsTutorial()) && !ability->ShowsRefusal();
    // With the offer standing, IsQueued decides between the button and the label, so they are
    // never both asked for; without it both go.
    ShowButton(offered && !shotQueueing->IsQueued);
    const bool queued = offered && shotQueueing->IsQueued;
    // The exchange stores the new state and yields the old one. Without this test the tween would
    // be killed and restarted on every frame.
    if (std::exchange(showingQueuedText, queued) != queued)
        Slide(button->QueuedTextRoot, button->QueuedTextGroup, queued);
}

std::optional<Rect> QueueButtonTurret::Slot() const {
    // Passing conditions such as CanQueue and the press on the aimer are left out on purpose of
    // the slot: it stays put while the offer comes and goes.
    if (!button || ability->ActivationCount() == 0 || glc->OnMatchEnd.Fired() || (gameMode && gameMode->IsTutorial()))
        return std::nullopt;
    const Ref<UiRect> rect = UiRect::Of(button->Button->GetObject());
    if (!rect) return std::nullopt;
    const Rect now = rect->WorldRect();
    // The root may be down or in the middle of a slide, so the rest of the way is added, scaled to
    // world units. With yOffset 1.75, the root at 0.5 and a parent scale of 2, that is (1.75 -
    // 0.5) * 2 = 2.5.
    const float rise = (yOffset - button->Root->LocalPosition().y) * button->Root->Parent()->WorldScale().y;
    return Rect::FromCenter(now.Center() + Vec2(0, rise), now.Size());
}

void QueueButtonTurret::Press() {
    Singletons().Get<LocalUser>()->GetComponent<UserAbilityInput>()->Activate(GetObject());
    // Hides the offer without waiting for an answer. The next OnFrame brings it back if the
    // conditions still hold and nothing is queued.
    ShowButton(false);
}

void QueueButtonTurret::ShowButton(bool show) {
    // showingButton starts false, so a first call with false changes nothing and the prefab must
    // come in its hidden state.
    if (std::exchange(showingButton, show) == show) return;
    Slide(button->Root, button->Group, show);
    // Takes effect at once, so a button that is still fading out no longer catches clicks.
    button->Group->SetBlocksRaycasts(show);
}

void QueueButtonTurret::Slide(const Ref<Object>& root, const Ref<CanvasGroup>& group, bool show) const {
    constexpr float kSeconds = 0.15f;
    // A slide can be reversed halfway; the old tweens must go first, or they would pull against
    // the new ones.
    Tweens::Kill(root);
    Tweens::Kill(group);
    Tweens::LocalMove(root, {0, show ? yOffset : 0, 0}, kSeconds);
    Tweens::Fade(group, show ? 1 : 0, kSeconds);
}

}  // namespace tarnex
