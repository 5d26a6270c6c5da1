/*
 * Ties the menu's buttons, cards, texts and windows to the stage the menu tutorial is in. The
 * components get the controller through Singletons, possibly later than their own creation, and
 * those that follow the stages subscribe to OnTutorialStageSet at that moment. The controller
 * broadcasts its first stage before it registers, so a component that must act on the stage
 * already running also reads CurrentTutorialId. Presses travel the other way, into the
 * controller's calls to advance, rewind or hide. The hand is shared, so the two window components
 * remember whether they hid it before they show it again.
 */
#include "tutorial/menu/meta_game_tutorial_components.h"

#include "battle/entities/entity.h"
#include "battle/entities/entity_id.h"
#include "engine/canvas/controls.h"
#include "foundation/logging/developer_option.h"
#include "localization/localized_text_setter.h"
#include "metagame/campaign_progress.h"
#include "metagame/client_player_loader.h"
#include "metagame_rules/model/player.h"
#include "metagame_ui/cards/card_parts.h"
#include "metagame_ui/cards/entity_selection_entry.h"
#include "metagame_ui/shell/menu_loader.h"
#include "tutorial/menu/meta_game_hand.h"
#include "tutorial/menu/meta_game_tutorial_controller.h"
#include "ui/pointer/drag_handler.h"
#include "utilities/timers.h"

namespace tarnex {
namespace {

// The object may carry a button, a toggle, both or neither; what is missing is passed over.
void SetControlsInteractable(const Object& object, bool interactable) {
    if (const auto button = object.GetComponent<UiButton>()) button->SetInteractable(interactable);
    if (const auto toggle = object.GetComponent<UiToggle>()) toggle->SetInteractable(interactable);
}

// False while the controller hasn't arrived and once the tutorial is over, when there is no
// current id. Callers rely on this: after a true result they use the controller without another
// null check.
[[nodiscard]] bool IsStage(const Ref<MetaGameTutorialController>& controller, const Ref<MetaGameTutorialId>& id) {
    return controller && controller->CurrentTutorialId &&
           ZBScriptableObject::AreEqual(controller->CurrentTutorialId, id);
}

/// Fills `field` with the controller, once there is one.
template <class Owner>
void FindController(Owner* owner, Singletons& singletons, Ref<MetaGameTutorialController> Owner::* field) {
    // For owners that need no more than the reference. Those that must act when the controller
    // arrives pass Depend a callback of their own.
    singletons.Depend<MetaGameTutorialController>(
        owner, [owner, field](const Ref<MetaGameTutorialController>& found) { owner->*field = found; });
}

}  // namespace

TARNEX_REGISTER(MetaGameTutorialStateListener);
TARNEX_REGISTER(MetaGameTutorialTurretCard);
TARNEX_REGISTER(MetaGameLockOnState);
TARNEX_REGISTER(MetaGameLockOnMetaGame);
TARNEX_REGISTER(MetaGameUnlockAfterState);
TARNEX_REGISTER(MetaGameTextUntilState);
TARNEX_REGISTER(MetaGameShowBattleButtonHand);
TARNEX_REGISTER(MetaGameRewinder);
TARNEX_REGISTER(MetaGameForceReBroadcast);
TARNEX_REGISTER(MetaGameTutorialForceHide);
TARNEX_REGISTER(MetaGameForceHideHand);
TARNEX_REGISTER(MetaGameHideOnPopUp);
TARNEX_REGISTER(MetaGameConditionalHideUpgradeWindow);
TARNEX_REGISTER(MetaGameHandHiderOnTabChanged);
TARNEX_REGISTER(MetaGameHandSortingOrder);

void MetaGameTutorialStateListener::Describe(Type<MetaGameTutorialStateListener>& type) {
    using Self = MetaGameTutorialStateListener;
    type.Field<&Self::position>("position")
        .Field<&Self::rotation>("rotation")
        .Field<&Self::side>("side")
        .Field<&Self::tutorialId>("tutorialId")
        .Field<&Self::setAtRectPosition>("setAtRectPosition")
        .Field<&Self::induceDelayBeforeShowing>("induceDelayBeforeShowing")
        .Field<&Self::delayBeforeShowing>("delayBeforeShowing")
        .Method<&Self::AdvanceTutorial>("AdvanceTutorial")
        .Method<&Self::HideHand>("HideHand")
        .Method<&Self::HideHandImmediate>("HideHandImmediate")
        .Method<&Self::ClearCoroutines>("ClearCoroutines");
}

void MetaGameTutorialStateListener::OnCreate() {
    ZBBehaviour::OnCreate();
    // The callback only subscribes. The stage running at that time was broadcast before the
    // controller could be found here, so OnStart and OnEnable ask for it themselves.
    Singletons().Depend<MetaGameTutorialController>(this, [this](const Ref<MetaGameTutorialController>& controller) {
        tutorialController = controller;
        controller->OnTutorialStageSet += {this, &MetaGameTutorialStateListener::StageSet};
    });
}

void MetaGameTutorialStateListener::OnStart() {
    if (IsCurrent()) HandleShowing();
}

void MetaGameTutorialStateListener::OnEnable() {
    // The first enabling is followed by the start, which does the same.
    if (HasStarted() && IsCurrent()) HandleShowing();
}

void MetaGameTutorialStateListener::OnDisable() {
    // A delayed show isn't stopped by this, nor by ClearCoroutines, because it runs on
    // TimerUtility. It checks the stage again when its wait is over.
    StopAllSequences();
    // Only the listener of the running stage takes the hand away. Without the check, closing a
    // window with some other stage's listener would hide the hand that the current one is showing.
    if (IsCurrent()) HideHand();
}

void MetaGameTutorialStateListener::OnDestroy() {
    // The controller may never have arrived, and then there is no subscription to undo.
    if (tutorialController) tutorialController->OnTutorialStageSet -= {this, &MetaGameTutorialStateListener::StageSet};
}

bool MetaGameTutorialStateListener::IsCurrent() const { return IsStage(tutorialController, tutorialId); }

// One on a hidden tab or a closed window would point at nothing; it shows the hand when it is enabled again.
void MetaGameTutorialStateListener::StageSet(const Ref<MetaGameTutorialId>& id) {
    if (IsActiveAndEnabled() && ZBScriptableObject::AreEqual(id, tutorialId)) HandleShowing();
}

// Needs the controller, which PointAt uses unchecked: callers have either passed IsCurrent or were
// called by the controller's own event. The authored position counts only with setAtRectPosition
// off; otherwise it is overwritten with where the object is now.
void MetaGameTutorialStateListener::HandleShowing() {
    if (setAtRectPosition) position = GetObject().Position();
    if (!induceDelayBeforeShowing) return PointAt(position);
    // On the shared timers, so that it outlives this being switched off.
    Singletons().Get<TimerUtility>()->TimerCoroutine(ShowAfterDelay(this));
}

// Static, with the listener passed as a Ref that the coroutine keeps in its frame, since the
// listener can be destroyed during a wait. For that reason it is tested after each co_await before
// it is used again.
Sequence MetaGameTutorialStateListener::ShowAfterDelay(Ref<MetaGameTutorialStateListener> listener) {
    // A limit for an object that never stops moving: about two seconds at 60 frames per second,
    // four at 30. When it runs out, the hand goes to wherever the listener is by then.
    constexpr int kMostFramesToSettle = 120;
    co_await Seconds(listener->delayBeforeShowing);
    if (!listener || !listener->IsCurrent()) co_return;
    // A tab or a window that is still sliding in on a slow frame: point where the listener comes to rest, which only a
    // frame in which it stays put tells. A tab covers a share of its remaining way each frame, so a step that looks
    // small comes anywhere from a few to some thirty pixels short of its place, more the slower the frames.
    for (int frame = 0; listener->setAtRectPosition && frame < kMostFramesToSettle; ++frame) {
        // Takes one frame at a time and compares exactly, with no tolerance. Positions of 100, 60,
        // 40 and 40 on successive frames end the loop at the second 40. An object already at rest
        // costs one extra frame, and a listener with an authored position skips the loop.
        const Vec3 before = listener->GetObject().Position();
        co_await NextFrame();
        if (!listener) co_return;
        if (listener->GetObject().Position() == before) break;
    }
    // The stage may have changed while the loop was waiting, so the check made after the delay no
    // longer holds.
    if (!listener->IsCurrent()) co_return;
    // The position HandleShowing stored was read before the delay and the slide, so it is read
    // anew.
    if (listener->setAtRectPosition) listener->position = listener->GetObject().Position();
    listener->PointAt(listener->position);
}

// Sets the side and the angle before asking for the show, so that the hand doesn't appear in the
// pose of the previous listener and turn afterwards.
void MetaGameTutorialStateListener::PointAt(Vec3 target) {
    tutorialController->FaceHand(side);
    tutorialController->RotateHand(rotation);
    tutorialController->ShowHand(target);
}

void MetaGameTutorialStateListener::AdvanceTutorial() {
    // Only a press during the listener's own stage counts. Advancing changes the current stage, so
    // a quick second press on the same button finds IsCurrent false and can't skip the stage that
    // follows.
    if (!tutorialController || tutorialController->CompletedTutorials || !IsCurrent()) return;
    tutorialController->AdvanceTutorial();
}

// Unlike AdvanceTutorial, this doesn't ask for the stage: it hides the hand whichever listener has
// shown it. The same goes for HideHandImmediate.
void MetaGameTutorialStateListener::HideHand() {
    if (tutorialController) tutorialController->HideHand();
}

void MetaGameTutorialStateListener::HideHandImmediate() {
    if (tutorialController) tutorialController->HideImmediate();
}

void MetaGameTutorialTurretCard::Describe(Type<MetaGameTutorialTurretCard>& type) {
    using Self = MetaGameTutorialTurretCard;
    type.Field<&Self::turretUpgradeTutorialListenerObject>("turretUpgradeTutorialListenerObject")
        .Field<&Self::turretId>("turretId")
        .Field<&Self::metaTutorialIdForUnlocking>("metaTutorialIdForUnlocking")
        .Field<&Self::inDeckMarker>("inDeckMarker")
        .Field<&Self::selectionEntry>("selectionEntry")
        .Field<&Self::button>("button")
        .Method<&Self::OnCompletedCheckFinished>("OnCompletedCheckFinished");
}

void MetaGameTutorialTurretCard::OnCreate() {
    ZBBehaviour::OnCreate();
    selectionEntry->OnSet += {this, &MetaGameTutorialTurretCard::CardSet};
}

void MetaGameTutorialTurretCard::OnDestroy() {
    if (metaGameTutorialController) {
        metaGameTutorialController->OnTutorialStageSet -= {this, &MetaGameTutorialTurretCard::CheckUnlock};
    }
}

// Runs each time the entry is given an entity, so it must stand being repeated. The entity is
// cached because the controller may come later, and because OnCompletedCheckFinished judges the
// card again without being given one.
void MetaGameTutorialTurretCard::CardSet(const EntityPtr& entity) {
    cachedEntity = entity;
    Singletons().Depend<MetaGameTutorialController>(this, [this](const Ref<MetaGameTutorialController>& controller) {
        // Subscribes the first time only. Without this test a card that is set three times would
        // run CheckUnlock three times for each stage.
        if (!metaGameTutorialController) {
            metaGameTutorialController = controller;
            controller->OnTutorialStageSet += {this, &MetaGameTutorialTurretCard::CheckUnlock};
        }
        // The unlock comes first, and DetermineInteractable may lock the same buttons again
        // straight after it. The delayed part of CheckUnlock then opens them a second later.
        if (controller->CurrentTutorialId) CheckUnlock(controller->CurrentTutorialId);
        DetermineInteractable(cachedEntity);
    });
}

// Takes the active buttons only, while CheckUnlock asks for Reach::Children.
void MetaGameTutorialTurretCard::SetButtonsInteractable(bool interactable) const {
    for (const Ref<UiButton>& child : GetObject().GetComponents<UiButton>(Reach::ActiveChildren)) {
        child->SetInteractable(interactable);
    }
}

void MetaGameTutorialTurretCard::DetermineInteractable(const EntityPtr& entity) {
    // After `set` has become true this does nothing more, so the tutorial's card is neither locked
    // again nor given a second listener. With no entity, no controller or a completed tutorial the
    // buttons keep the state they have.
    if (!entity || set || !metaGameTutorialController || metaGameTutorialController->CompletedTutorials) return;
    // Any other entity is locked, and so is the tutorial's turret while it is in the deck. `set`
    // stays false in both cases, so a later call can still choose this card.
    if (!ZBScriptableObject::AreEqual(entity->UnityID(), turretId) || inDeckMarker->IsInDeck()) {
        SetButtonsInteractable(false);
        return;
    }
    set = true;
    // Hangs the listener under the button at zero offset, so a listener that points at its own
    // position points at the button. The prefab must carry a MetaGameTutorialStateListener.
    const Ref<Object> listener = Instantiate(turretUpgradeTutorialListenerObject, Ref<Object>(&button->GetObject()));
    listener->SetLocalPosition(Vec3::Zero());
    // The click goes through the listener and not directly to the controller, which keeps the
    // listener's check of the stage in force.
    button->onClick +=
        {listener->GetComponent<MetaGameTutorialStateListener>(), &MetaGameTutorialStateListener::AdvanceTutorial};
    SetButtonsInteractable(true);
}

// Unlocks in two steps: the card's main button at once, and the buttons found among its children
// after a second. Only the exact stage does this. An inactive card starts no sequences and gets
// the first step alone.
void MetaGameTutorialTurretCard::CheckUnlock(const Ref<MetaGameTutorialId>& id) {
    if (!ZBScriptableObject::AreEqual(id, metaTutorialIdForUnlocking)) return;
    for (const Ref<UiButton>& child : GetObject().GetComponents<UiButton>(Reach::Children)) {
        if (IsActiveAndEnabled()) StartSequence(UnlockLater(child));
    }
    button->SetInteractable(true);
    if (const auto drag = button->GetComponent<DragHandler>()) drag->EvaluateCheckers();
    // A change of its switch alone doesn't redraw it.
    button->SetEnabled(false);
    button->SetEnabled(true);
}

// The wait puts this after any locking done in the same frame as the stage change. The button may
// be destroyed in the meantime, hence the test.
Sequence MetaGameTutorialTurretCard::UnlockLater(Ref<UiButton> button) {
    co_await Seconds(1);
    if (button) button->SetInteractable(true);
}

void MetaGameLockOnState::Describe(Type<MetaGameLockOnState>& type) {
    type.Field<&MetaGameLockOnState::metaTutorialIdForLocking>("metaTutorialIdForLocking");
}

void MetaGameLockOnState::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Depend<MetaGameTutorialController>(this, [this](const Ref<MetaGameTutorialController>& controller) {
        metaGameTutorialController = controller;
        controller->OnTutorialStageSet += {this, &MetaGameLockOnState::StageSet};
    });
}

void MetaGameLockOnState::OnDestroy() {
    if (metaGameTutorialController) {
        metaGameTutorialController->OnTutorialStageSet -= {this, &MetaGameLockOnState::StageSet};
    }
}

// Compares for equality, so a broadcast of just this one stage locks. MetaGameUnlockAfterState
// compares places in the order instead and so accepts later stages too.
void MetaGameLockOnState::StageSet(const Ref<MetaGameTutorialId>& id) {
    if (ZBScriptableObject::AreEqual(id, metaTutorialIdForLocking)) SetControlsInteractable(GetObject(), false);
}

void MetaGameLockOnMetaGame::Describe(Type<MetaGameLockOnMetaGame>& /*type*/) {}

void MetaGameLockOnMetaGame::OnCreate() {
    ZBBehaviour::OnCreate();
    // Locks before the controller is known, so the controls can't be used while it is awaited.
    // CompletedTutorials is already decided when the callback runs, because the controller
    // registers only after it has skipped or resumed.
    SetControlsInteractable(GetObject(), false);
    Singletons().Depend<MetaGameTutorialController>(this, [this](const Ref<MetaGameTutorialController>& controller) {
        metaGameTutorialController = controller;
        if (controller->CompletedTutorials) SetControlsInteractable(GetObject(), true);
    });
}

void MetaGameUnlockAfterState::Describe(Type<MetaGameUnlockAfterState>& type) {
    // Setting the id through the property checks nothing by itself. It takes effect with the next
    // stage, or at the start if it is set before that.
    type.Field<&MetaGameUnlockAfterState::metaTutorialIdForUnlocking>("metaTutorialIdForUnlocking")
        .Property<&MetaGameUnlockAfterState::MetaTutorialIdForUnlocking,
                  &MetaGameUnlockAfterState::SetMetaTutorialIdForUnlocking>("MetaTutorialIdForUnlocking");
}

void MetaGameUnlockAfterState::OnStart() {
    Singletons().Depend<MetaGameTutorialController>(this, [this](const Ref<MetaGameTutorialController>& controller) {
        // The field must be filled before StageSet is called below, which reads the controller
        // from it.
        metaGameTutorialController = controller;
        controller->OnTutorialStageSet += {this, &MetaGameUnlockAfterState::StageSet};
        // Catches up with a stage that began before the subscription. A skipped tutorial has no
        // current id, and the controls then stay as they are.
        if (controller->CurrentTutorialId) StageSet(controller->CurrentTutorialId);
    });
}

void MetaGameUnlockAfterState::OnDestroy() {
    if (metaGameTutorialController) {
        metaGameTutorialController->OnTutorialStageSet -= {this, &MetaGameUnlockAfterState::StageSet};
    }
}

// A rebroadcast after the end carries no stage.
void MetaGameUnlockAfterState::StageSet(const Ref<MetaGameTutorialId>& id) {
    const Ref<MetaGameTutorialController>& controller = metaGameTutorialController;
    // With the unlocking stage at index 5, stages 5 and 7 unlock and 4 does not. Nothing here
    // locks again, so a rewind from 5 to 4 leaves the controls usable. The null test must come
    // first, since GetTutorialIndex asserts on a null id.
    if (id && controller->GetTutorialIndex(id) >= controller->GetTutorialIndex(metaTutorialIdForUnlocking)) {
        SetControlsInteractable(GetObject(), true);
    }
}

void MetaGameTextUntilState::Describe(Type<MetaGameTextUntilState>& type) {
    type.Field<&MetaGameTextUntilState::text>("text")
        .Field<&MetaGameTextUntilState::textUntilUnlocked>("textUntilUnlocked")
        .Field<&MetaGameTextUntilState::metaTutorialIdForUnlocking>("metaTutorialIdForUnlocking");
}

void MetaGameTextUntilState::OnStart() {
    // Read before the subscription, because StageSet may replace the text at once and the line
    // meant for the waiting time would then be kept as the usual one.
    usualText = text->GetContentId();
    Singletons().Depend<MetaGameTutorialController>(this, [this](const Ref<MetaGameTutorialController>& controller) {
        metaGameTutorialController = controller;
        controller->OnTutorialStageSet += {this, &MetaGameTextUntilState::StageSet};
        if (!controller->CompletedTutorials && controller->CurrentTutorialId) StageSet(controller->CurrentTutorialId);
    });
}

void MetaGameTextUntilState::OnDestroy() {
    if (metaGameTutorialController) {
        metaGameTutorialController->OnTutorialStageSet -= {this, &MetaGameTextUntilState::StageSet};
    }
}

void MetaGameTextUntilState::StageSet(const Ref<MetaGameTutorialId>& id) {
    const Ref<MetaGameTutorialController>& controller = metaGameTutorialController;
    // Worked out afresh on each broadcast, so it follows rewinds as well: with the unlocking stage
    // at index 5, stage 4 is held, 5 is not, and going back to 4 holds it again. A null id gives
    // the usual text.
    const bool held = id && !controller->CompletedTutorials &&
                      controller->GetTutorialIndex(id) < controller->GetTutorialIndex(metaTutorialIdForUnlocking);
    text->SetContentId(held ? textUntilUnlocked : usualText);
}

void MetaGameShowBattleButtonHand::Describe(Type<MetaGameShowBattleButtonHand>& type) {
    using Self = MetaGameShowBattleButtonHand;
    type.Field<&Self::forceTutorials>("forceTutorials")
        .Field<&Self::animatedHand>("animatedHand")
        .Field<&Self::neededLevelForNoLongerHavingHand>("neededLevelForNoLongerHavingHand")
        .Field<&Self::minimumLevelBeforeShowingHand>("minimumLevelBeforeShowingHand");
}

void MetaGameShowBattleButtonHand::OnCreate() {
    ZBBehaviour::OnCreate();
    if (!forceTutorials->Value()) return;
    const int level = CampaignTutorialProgress::GetCampaignLevelForPlayer(*ClientPlayerLoader::Player()).Value();
    // The upper bound is exclusive: with the defaults of 1 and 2, only level 1 shows the hand. It
    // is judged once, at creation, and the hand is only ever switched on here, so it has to start
    // out inactive.
    if (level >= minimumLevelBeforeShowingHand && level < neededLevelForNoLongerHavingHand) {
        animatedHand->SetActive(true);
    }
}

void MetaGameRewinder::Describe(Type<MetaGameRewinder>& type) {
    type.Field<&MetaGameRewinder::tutorialId>("tutorialId").Method<&MetaGameRewinder::Rewind>("Rewind");
}

void MetaGameRewinder::OnCreate() {
    ZBBehaviour::OnCreate();
    FindController(this, Singletons(), &MetaGameRewinder::metaController);
}

void MetaGameRewinder::Rewind() {
    // IsStage also covers a controller that hasn't arrived. Outside the named stage a press does
    // nothing, so the same button can be used freely at other times.
    if (IsStage(metaController, tutorialId)) metaController->RewindTutorial();
}

void MetaGameForceReBroadcast::Describe(Type<MetaGameForceReBroadcast>& type) {
    type.Method<&MetaGameForceReBroadcast::ForceRebroadcast>("ForceRebroadcast");
}

void MetaGameForceReBroadcast::OnCreate() {
    ZBBehaviour::OnCreate();
    FindController(this, Singletons(), &MetaGameForceReBroadcast::metaController);
}

void MetaGameForceReBroadcast::ForceRebroadcast() {
    if (metaController) metaController->ForceRebroadcast();
}

void MetaGameTutorialForceHide::Describe(Type<MetaGameTutorialForceHide>& type) {
    type.Method<&MetaGameTutorialForceHide::ForceHide>("ForceHide");
}

void MetaGameTutorialForceHide::OnCreate() {
    ZBBehaviour::OnCreate();
    FindController(this, Singletons(), &MetaGameTutorialForceHide::metaController);
}

void MetaGameTutorialForceHide::ForceHide() {
    // Switches the tutorial's objects off without completing it: the stored stage and
    // CompletedTutorials stay as they were.
    if (metaController) metaController->TurnOffMetaGameTutorialObjects();
}

void MetaGameForceHideHand::Describe(Type<MetaGameForceHideHand>& type) {
    type.Method<&MetaGameForceHideHand::ForceHide>("ForceHide")
        .Method<&MetaGameForceHideHand::ForceHideImmediate>("ForceHideImmediate");
}

void MetaGameForceHideHand::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Depend<MetaGameHand>(this, [this](const Ref<MetaGameHand>& hand) { metaGameHand = hand; });
}

void MetaGameForceHideHand::ForceHide() {
    // A hand whose object is switched off is left alone, so no hide step is put in its queue.
    if (metaGameHand && metaGameHand->GetObject().ActiveInHierarchy()) metaGameHand->HideHand();
}

void MetaGameForceHideHand::ForceHideImmediate() {
    if (metaGameHand && metaGameHand->GetObject().ActiveInHierarchy()) metaGameHand->HideImmediate();
}

void MetaGameHideOnPopUp::Describe(Type<MetaGameHideOnPopUp>& type) {
    type.SingletonRef<&MetaGameHideOnPopUp::metaGameHand>("metaGameHand");
}

void MetaGameHideOnPopUp::OnEnable() {
    // A hand that wasn't visible leaves the flag false, so closing the popup won't bring up one
    // that nobody was showing.
    if (!metaGameHand || !metaGameHand->WasVisible()) return;
    handWasShown = true;
    metaGameHand->HideHand();
}

void MetaGameHideOnPopUp::OnDisable() {
    // The exchange clears the flag even when the hand is gone, so one hiding is answered by at
    // most one showing. ShowHand without a position brings the hand back where it was.
    if (!std::exchange(handWasShown, false) || !metaGameHand) return;
    metaGameHand->ShowHand();
}

void MetaGameConditionalHideUpgradeWindow::Describe(Type<MetaGameConditionalHideUpgradeWindow>& type) {
    type.SingletonRef<&MetaGameConditionalHideUpgradeWindow::metaGameHand>("metaGameHand");
}

void MetaGameConditionalHideUpgradeWindow::OnEnable() {
    Singletons().Depend<MetaGameTutorialController>(this, [this](const Ref<MetaGameTutorialController>& controller) {
        metaController = controller;
        // The hand is left alone up to and including TransitionToRoster; the controller sets this
        // flag when a later stage starts.
        if (controller->CompletedTutorials || !controller->PassedMinimumForCardUpgradeFunctionality) return;
        if (!metaGameHand || !metaGameHand->WasVisible()) return;
        handWasShown = true;
        metaGameHand->HideHand();
    });
}

void MetaGameConditionalHideUpgradeWindow::OnDisable() {
    Singletons().Depend<MetaGameTutorialController>(this, [this](const Ref<MetaGameTutorialController>& controller) {
        // If the tutorial was completed while the window was open, the hand stays hidden.
        if (controller->CompletedTutorials || !std::exchange(handWasShown, false)) return;
        if (metaGameHand) metaGameHand->ShowHand();
    });
}

void MetaGameHandHiderOnTabChanged::Describe(Type<MetaGameHandHiderOnTabChanged>& type) {
    type.Field<&MetaGameHandHiderOnTabChanged::menuPrefab>("menuPrefab")
        .Field<&MetaGameHandHiderOnTabChanged::tutorialStateListener>("tutorialStateListener");
}

void MetaGameHandHiderOnTabChanged::OnCreate() {
    ZBBehaviour::OnCreate();
    // The loader and the controller may arrive in either order. TabChanged is called by the
    // loader, so that one is there, and IsStage answers for the controller.
    Singletons().Depend<MenuLoader>(this, [this](const Ref<MenuLoader>& loader) {
        menuLoader = loader;
        loader->OnChangeTab += {this, &MetaGameHandHiderOnTabChanged::TabChanged};
    });
    FindController(this, Singletons(), &MetaGameHandHiderOnTabChanged::metaGameTutorialController);
}

void MetaGameHandHiderOnTabChanged::OnDestroy() {
    if (menuLoader) menuLoader->OnChangeTab -= {this, &MetaGameHandHiderOnTabChanged::TabChanged};
}

void MetaGameHandHiderOnTabChanged::TabChanged() {
    if (!IsStage(metaGameTutorialController, tutorialStateListener->TutorialId())) return;
    // Changing to the listener's own tab hides nothing. On leaving it the hand goes at once,
    // without the shrinking animation, which would otherwise play over the new tab.
    if (menuLoader->CurrentMenu().prefab != menuPrefab) metaGameTutorialController->HideImmediate();
}

void MetaGameHandSortingOrder::Describe(Type<MetaGameHandSortingOrder>& type) {
    type.Method<&MetaGameHandSortingOrder::SetHandSortingOder>("SetHandSortingOder");
}

void MetaGameHandSortingOrder::SetHandSortingOder(int order) {
    // Looks the hand up on each call and keeps nothing: an order given while there is no hand is
    // dropped, not applied to one that comes later.
    if (const auto hand = Singletons().TryGet<MetaGameHand>()) hand->SetCanvasOrder(order);
}

}  // namespace tarnex
