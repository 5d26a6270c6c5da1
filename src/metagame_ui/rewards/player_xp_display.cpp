/*
 * Shows progress towards the next level and plays the level-up screen when that level is reached.
 * Arriving xp fills the bar up to the target and then sets CanShow on PlayerLevelPopUp. The popup
 * starts its Show sequence when the level statistic changes, but waits there for CanShow and for
 * other popups to close, so the screen doesn't run ahead of the bar. A press afterwards starts
 * Hide, which resets the bar to the new level's numbers. Members shared by the sequences and the
 * input handlers decide which presses count.
 */
#include "metagame_ui/rewards/player_xp_display.h"

#include "battle/entities/entity.h"
#include "battle/entities/entity_db.h"
#include "battle/entities/entity_id.h"
#include "battle/match/app.h"
#include "battle/match/stats/stat.h"
#include "engine/animation/tween.h"
#include "engine/animation/ui_skeleton.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/ui_image.h"
#include "engine/input/input.h"
#include "localization/binders.h"
#include "localization/localization_ids.h"
#include "localization/localization_manager.h"
#include "localization/localized_text_setter.h"
#include "metagame/client_player_loader.h"
#include "metagame_rules/model/player.h"
#include "metagame_rules/systems.h"
#include "metagame_ui/crates/crate_stage.h"
#include "services/audio/audio_manager.h"
#include "ui/overlays/screen_fader.h"
#include "ui/popups/popup_manager.h"
#include "ui/widgets/effects.h"

namespace tarnex {

TARNEX_REGISTER(PlayerXpDisplay);

void PlayerXpDisplay::Describe(Type<PlayerXpDisplay>& type) {
    type.Field<&PlayerXpDisplay::playerXpPlaceholderId>("playerXpPlaceholderId")
        .Field<&PlayerXpDisplay::xpForNextLevel>("xpForNextLevel")
        .Field<&PlayerXpDisplay::xpBar>("xpBar")
        .Field<&PlayerXpDisplay::barLerpTime>("barLerpTime")
        .SingletonRef<&PlayerXpDisplay::localizationManager>("localizationManager")
        .SingletonRef<&PlayerXpDisplay::levelPopUp>("levelPopUp");
}

void PlayerXpDisplay::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
    // Both texts read the members through these callbacks, so a change to either number becomes
    // visible after OnReplacementChanged.
    localizationManager->RegisterReplacement(playerXpPlaceholderId, {this, [this] { return currentDisplayedXp; }});
    localizationManager->RegisterReplacement(xpForNextLevel, {this, [this] { return target; }});
}

void PlayerXpDisplay::OnDestroy() {
    Singletons().Withdraw(this);
    if (App::Closing() || !localizationManager) return;
    localizationManager->UnregisterReplacement(playerXpPlaceholderId);
    localizationManager->UnregisterReplacement(xpForNextLevel);
}

float PlayerXpDisplay::Fill() const {
    // With 80 of 100 the bar is at 0.8. A target of 0 or less gives a full bar and avoids dividing
    // by zero.
    return target > 0 ? Clamp01(static_cast<float>(currentDisplayedXp) / static_cast<float>(target)) : 1;
}

void PlayerXpDisplay::SetToCurrent() {
    const auto& leveling = TarnexMetagame::PlayerLevelingSystem::Current();
    target = leveling.RelativeNextXP().Value();
    currentDisplayedXp = leveling.RelativeCurrentXP().Value();
    // A fill that is still running would go on moving the bar away from the amount set next.
    Tweens::Kill(xpBar);
    xpBar->SetFillAmount(Fill());
    localizationManager->OnReplacementChanged(playerXpPlaceholderId);
    localizationManager->OnReplacementChanged(xpForNextLevel);
}

void PlayerXpDisplay::AnimateOnXpArrival(int worth) {
    // Stops at the target, so xp beyond the level isn't shown yet: 80 of 100 plus 30 gives 100.
    // The remainder appears when SetToCurrent reads the real numbers.
    currentDisplayedXp = std::min(currentDisplayedXp + worth, target);
    // Releases the wait at the start of PlayerLevelPopUp::Show. The flag stays set, so it doesn't
    // matter whether the bar fills or the level changes first.
    if (currentDisplayedXp == target) levelPopUp->CanShow = true;
    Tweens::Fill(xpBar, Fill(), barLerpTime);
    localizationManager->OnReplacementChanged(playerXpPlaceholderId);
}

TARNEX_REGISTER(PlayerLevelPopUp);

void PlayerLevelPopUp::Describe(Type<PlayerLevelPopUp>& type) {
    type.Field<&PlayerLevelPopUp::root>("root")
        .Field<&PlayerLevelPopUp::backgroundImage>("backgroundImage")
        .Field<&PlayerLevelPopUp::levelUpTextTweener>("levelUpTextTweener")
        .Field<&PlayerLevelPopUp::levelUpIconTweener>("levelUpIconTweener")
        .Field<&PlayerLevelPopUp::levelUpStatsTweener>("levelUpStatsTweener")
        .Field<&PlayerLevelPopUp::levelUpNumberTween>("levelUpNumberTween")
        .Field<&PlayerLevelPopUp::lightShaftTweener>("lightShaftTweener")
        .Field<&PlayerLevelPopUp::backgroundImageFadeOutTime>("backgroundImageFadeOutTime")
        .Field<&PlayerLevelPopUp::previousHealth>("previousHealth")
        .Field<&PlayerLevelPopUp::healthChangedAmount>("healthChangedAmount")
        .Field<&PlayerLevelPopUp::iconSkeleton>("iconSkeleton")
        .Field<&PlayerLevelPopUp::particleSkeleton>("particleSkeleton")
        .Field<&PlayerLevelPopUp::healthStat>("healthStat")
        .Field<&PlayerLevelPopUp::shipId>("shipId")
        .Field<&PlayerLevelPopUp::audioEvent>("audioEvent")
        .ComponentRef<&PlayerLevelPopUp::levelLocalizer>("levelLocalizer")
        .SingletonRef<&PlayerLevelPopUp::xpDisplay>("xpDisplay")
        .SingletonRef<&PlayerLevelPopUp::popUpManager>("popUpManager")
        .SingletonRef<&PlayerLevelPopUp::entityDB>("entityDB")
        .SingletonRef<&PlayerLevelPopUp::screenFader>("screenFader");
}

void PlayerLevelPopUp::OnCreate() {
    ZBBehaviour::OnCreate();
    screen = root->GetComponent<CanvasGroup>();
    // Show and Hide use the group to switch raycast blocking, so one is added if the root has
    // none.
    if (!screen) screen = root->AddComponent<CanvasGroup>();
    Singletons().Register(this);
}

void PlayerLevelPopUp::OnDestroy() {
    // The event isn't tied to this object's lifetime, and Show may be cut off between adding the
    // handler and removing it.
    EventSystem::OnPressComing() -= {this, &PlayerLevelPopUp::GiveWayToAPress};
    Singletons().Withdraw(this);
}

void PlayerLevelPopUp::OnStart() {
    auto& level = ClientPlayerLoader::Player()->Statistic("Level");
    // Shows the present level without any animation; only later changes lead to LevelUp.
    levelLocalizer->SetLevel(std::to_string(level.Value()));
    level.OnChangedValue.ClientEvt.Add([this](int newLevel) { LevelUp(newLevel); }, lifetime);
}

void PlayerLevelPopUp::LevelUp(int newLevel) {
    // Level-ups don't overlap: a new one ends a running Show or Hide, and the lines below undo
    // what that may have left behind.
    StopAllSequences();
    // A Show stopped during its fade never reaches its own removal of the handler.
    EventSystem::OnPressComing() -= {this, &PlayerLevelPopUp::GiveWayToAPress};
    for (const auto& part : {levelUpTextTweener, levelUpIconTweener, levelUpStatsTweener, lightShaftTweener})
        part->ZeroOut();
    backgroundImage->SetAlpha(0);
    // Keeps presses from closing the screen until the new Show has finished.
    allowHiding = false;
    StartSequence(Show(newLevel));
}

Sequence PlayerLevelPopUp::Show(int newLevel) {
    constexpr float kQuietSeconds = 1;
    // Each round is one attempt to cover the menu. A press during the fade sends it back to the
    // start, where it waits again for popups, including one that the press may have opened.
    for (;;) {
        co_await Until([this] { return CanShow && !popUpManager->IsPopupVisible(); });
        // Cleared before the handler is added, or a press from the previous round would end this
        // one at once.
        gaveWay = false;
        EventSystem::OnPressComing() += {this, &PlayerLevelPopUp::GiveWayToAPress};
        Tweens::Fade(backgroundImage, 1, 0.75f);
        screenFader->FadeIn(0.5f);
        // Ends in one of two ways: a press made the cover give way, or the fade finished and the
        // menu is covered.
        co_await Until([this] { return gaveWay || !screenFader->IsFading(); });
        // Once the cover is closed, presses no longer call the show off.
        EventSystem::OnPressComing() -= {this, &PlayerLevelPopUp::GiveWayToAPress};
        if (!gaveWay) break;
        co_await Seconds(kQuietSeconds);
    }
    AudioManager::PostEvent(audioEvent, &GetObject());
    // Reaching level 7 starts the screen at 6; the lower bound keeps it from showing a level below
    // 1.
    const int previous = std::max(newLevel - 1, 1);
    levelLocalizer->SetLevel(std::to_string(previous));
    // Needed on each showing, because Hide turns the blocking off and leaves it off.
    screen->SetBlocksRaycasts(true);
    // Switched on while the fader covers everything, so the screen doesn't pop into view; the
    // fade-out below then reveals it.
    root->SetActive(true);
    ShowHealth(previous);
    co_await screenFader->FadeOut(0.5f);

    for (const auto& skeleton : {iconSkeleton, particleSkeleton}) PlayThenLoop(skeleton, "Open", "Idle");
    levelUpTextTweener->PunchUpAndDown(true);
    co_await Seconds(0.1f);
    levelUpIconTweener->PunchUpAndDown(true);
    co_await Seconds(0.1f);
    levelUpStatsTweener->PunchUpAndDown(true);
    co_await Seconds(0.5f);
    levelUpTextTweener->SetToTargetScale(1.4f, 0.1f);
    co_await Seconds(0.1f);

    lightShaftTweener->SetToTargetScale(2, 0.1f);
    // The number changes from the old level to the new one here, together with the icon's
    // animation.
    levelLocalizer->SetLevel(std::to_string(newLevel));
    PlayThenLoop(iconSkeleton, "ValueChange", "Idle");
    levelUpIconTweener->PunchUpAndDown(false);
    levelUpNumberTween->PunchUpAndDown(1.35f, 1, 0.15f, 0.1f, false);
    // From here on OnFrame accepts a press. Earlier ones are ignored, so the animation can't be
    // closed halfway.
    allowHiding = true;
    // Cleared at the very end, so a LevelUp that interrupts the sequence before this finds the
    // flag still set and needn't wait for more xp. After it, the next level has to fill the bar
    // again.
    CanShow = false;
}

// The cover comes down over a menu that the player still sees, and a press then, as on a tab, is meant for that menu:
// the cover lifts before the press hits anything, and the screen comes a moment later, over what the press opened.
void PlayerLevelPopUp::GiveWayToAPress() {
    // Makes a second press harmless; the flag also ends the wait in Show, which then starts
    // another attempt.
    if (std::exchange(gaveWay, true)) return;
    EventSystem::OnPressComing() -= {this, &PlayerLevelPopUp::GiveWayToAPress};
    // Stopped before the alpha is set, or the running fade would bring the background back.
    Tweens::Kill(backgroundImage);
    backgroundImage->SetAlpha(0);
    screenFader->CallFadeOut(0.15f, 0);
}

void PlayerLevelPopUp::ShowHealth(int previousLevel) {
    const EntityStats& stats = entityDB->All().At(shipId->Name())->GlobalStats().value();
    const float before = stats.ByLevel(healthStat, previousLevel);
    previousHealth->SetValue(PlaceholderId::Dynamic, std::lround(before));
    // The gain is rounded after the subtraction: 100.4 rising to 110.6 is shown as 100 and 10. For
    // a change from level 6 to 7, it compares those two levels.
    healthChangedAmount->SetValue(PlaceholderId::Dynamic,
                                  std::lround(stats.ByLevel(healthStat, previousLevel + 1) - before));
}

void PlayerLevelPopUp::OnFrame() {
    if (!allowHiding || !Input::PointerDown()) return;
    // Cleared before Hide starts, so further presses during the closing animation don't start it
    // again.
    allowHiding = false;
    StartSequence(Hide());
}

Sequence PlayerLevelPopUp::Hide() {
    // The screen takes a while to go, and a press made meanwhile is meant for the menu that it uncovers.
    screen->SetBlocksRaycasts(false);
    // The bar stood still at the old target; this moves it to the xp and target of the current
    // level.
    xpDisplay->SetToCurrent();
    Tweens::Fade(backgroundImage, 0, backgroundImageFadeOutTime);
    lightShaftTweener->Hide(0.1f);
    co_await Seconds(0.1f);
    levelUpTextTweener->Hide(0.3f);
    co_await Seconds(0.1f);
    levelUpIconTweener->PunchUpAndDown(1.25f, 0, 0.25f, 0.15f, false);
    levelUpStatsTweener->Hide(0.35f);
    co_await Seconds(0.1f);
    for (const auto& skeleton : {iconSkeleton, particleSkeleton}) skeleton->SetAnimation("Close", false);
    // Leaves the closing animations time to play, since switching off the root would cut them
    // short.
    co_await Seconds(1);
    root->SetActive(false);
}

TARNEX_REGISTER(ExperienceNumericPopUp);

void ExperienceNumericPopUp::Describe(Type<ExperienceNumericPopUp>& type) {
    type.Field<&ExperienceNumericPopUp::numberText>("numberText")
        .Field<&ExperienceNumericPopUp::dynamicValueId>("dynamicValueId");
}

void ExperienceNumericPopUp::SetXp(int xp) {
    // Falls back to the general placeholder when no id is assigned, so the text works without that
    // field. An amount of 250 is shown as +250.
    numberText->SetValue(dynamicValueId ? dynamicValueId : PlaceholderId::Dynamic,
                         "+" + LocalizationManager::GetLocalizedStringFromNumber(xp, "N0"));
}

}  // namespace tarnex
