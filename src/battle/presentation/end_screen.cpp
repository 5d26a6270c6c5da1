/*
 * Fills in the end screen once the result is known, then reveals it in timed steps. ShowEndScreen
 * shrinks the animated parts to zero scale, writes the score, cards and outcome text, and starts
 * the Reveal coroutine, which pops the parts back to size. Teams pass through CameraFlipped before
 * they choose a side of the screen, so team1Display is the left panel and not a fixed team.
 * EndScreen is separate and holds the actions for leaving the match.
 */
#include "battle/presentation/end_screen.h"

#include "battle/entities/team.h"
#include "battle/entities/team_id.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/game_mode.h"
#include "battle/match/map/map_data.h"
#include "battle/match/star_manager.h"
#include "battle/presentation/end_screen_spoils.h"
#include "battle/presentation/pop.h"
#include "battle/presentation/star_count_display.h"
#include "engine/animation/tween.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/graphics/texture.h"
#include "engine/net/net_manager.h"
#include "localization/localization_ids.h"
#include "localization/localization_manager.h"
#include "localization/localized_text_setter.h"

namespace tarnex {

void TeamDisplay::Describe(Type<TeamDisplay>& type) {
    type.Field<&TeamDisplay::outcomeTextSetter>("outcomeTextSetter")
        .Field<&TeamDisplay::HeaderFrame>("HeaderFrame")
        .Field<&TeamDisplay::BodyFrame>("BodyFrame")
        .Field<&TeamDisplay::OutcomeObject>("OutcomeObject")
        .Field<&TeamDisplay::PlayerName>("PlayerName")
        .Field<&TeamDisplay::EndSreenStars>("EndSreenStars");
}

void EndReasonTexts::Describe(Type<EndReasonTexts>& type) {
    type.Field<&EndReasonTexts::endReason>("endReason")
        .Field<&EndReasonTexts::winContentId>("winContentId")
        .Field<&EndReasonTexts::loseContentId>("loseContentId")
        .Field<&EndReasonTexts::drawContentId>("drawContentId");
}

// Sets the text only; OutcomeObject keeps its zero scale until Reveal pops it.
void TeamDisplay::DisplayOutCome(const Ref<ContentId>& contentId) const { outcomeTextSetter->SetContentId(contentId); }

TARNEX_REGISTER(EndScreenDisplay);

void EndScreenDisplay::Describe(Type<EndScreenDisplay>& type) {
    type.Field<&EndScreenDisplay::endScreen>("endScreen")
        .Field<&EndScreenDisplay::team1Display>("team1Display")
        .Field<&EndScreenDisplay::team2Display>("team2Display")
        .Field<&EndScreenDisplay::drawContentId>("drawContentId")
        .Field<&EndScreenDisplay::winContentId>("winContentId")
        .Field<&EndScreenDisplay::loseContentId>("loseContentId")
        .Field<&EndScreenDisplay::endReasonTexts>("endReasonTexts")
        .Field<&EndScreenDisplay::headerSprite>("headerSprite")
        .Field<&EndScreenDisplay::bodySprite>("bodySprite")
        .Field<&EndScreenDisplay::objectsToDisableOnTraining>("objectsToDisableOnTraining")
        .Field<&EndScreenDisplay::outcomeScaleUpScale>("outcomeScaleUpScale")
        .Field<&EndScreenDisplay::outcomeTimeToReachScaleUpScale>("outcomeTimeToReachScaleUpScale")
        .Field<&EndScreenDisplay::outcomeTimeToReachNormalScale>("outcomeTimeToReachNormalScale")
        .Field<&EndScreenDisplay::timeBeforeShowingOutcome>("timeBeforeShowingOutcome")
        .Field<&EndScreenDisplay::continueButton>("continueButton")
        .Field<&EndScreenDisplay::delayBeforeShowingContinueButton>("delayBeforeShowingContinueButton")
        .Field<&EndScreenDisplay::continueButtonScaleUpScale>("continueButtonScaleUpScale")
        .Field<&EndScreenDisplay::continueButtonTimeToReachScaleUpScale>("continueButtonTimeToReachScaleUpScale")
        .Field<&EndScreenDisplay::continueButtonTimeToReachNormalScale>("continueButtonTimeToReachNormalScale")
        .Field<&EndScreenDisplay::vsContainer>("vsContainer")
        .Field<&EndScreenDisplay::vsContainerScaleUpScale>("vsContainerScaleUpScale")
        .Field<&EndScreenDisplay::vsContainerTimeToReachScaleUpScale>("vsContainerTimeToReachScaleUpScale")
        .Field<&EndScreenDisplay::vsContainertimeToReachNormalScale>("vsContainertimeToReachNormalScale")
        .Field<&EndScreenDisplay::headerScaleUpScale>("headerScaleUpScale")
        .Field<&EndScreenDisplay::headerTimeToReachScaleUpScale>("headerTimeToReachScaleUpScale")
        .Field<&EndScreenDisplay::headerTimeToReachNormalScale>("headerTimeToReachNormalScale")
        .Field<&EndScreenDisplay::cardsBroughtScaleUpScale>("cardsBroughtScaleUpScale")
        .Field<&EndScreenDisplay::cardsBroughtTimeToReachScaleUpScale>("cardsBroughtTimeToReachScaleUpScale")
        .Field<&EndScreenDisplay::cardsBroughtTimeToReachNormalScale>("cardsBroughtTimeToReachNormalScale")
        .Field<&EndScreenDisplay::initialWait>("initialWait")
        .Field<&EndScreenDisplay::waitBeforeShowingHeader>("waitBeforeShowingHeader")
        .Field<&EndScreenDisplay::waitBeforeShowingCrate>("waitBeforeShowingCrate")
        .Field<&EndScreenDisplay::waitBeforeShowingStars>("waitBeforeShowingStars")
        .Field<&EndScreenDisplay::timeBeforeShowingNames>("timeBeforeShowingNames")
        .Field<&EndScreenDisplay::matchRewards>("matchRewards")
        .ComponentRef<&EndScreenDisplay::endScreenScore>("endScreenScore")
        .ComponentRef<&EndScreenDisplay::turretCardDisplay>("turretCardDisplay")
        .SingletonRef<&EndScreenDisplay::gameMode>("gameMode");
}

void EndScreenDisplay::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

// `winner` and `myTeam` are match teams, not screen sides, and TeamID::None as winner means a
// draw. Only the local player's panel gets the special sprites and an outcome text.
void EndScreenDisplay::ShowEndScreen(TeamID winner, TeamID myTeam) {
    // Must come before SetActive, or the parts would show at full size until Reveal reached them.
    ZeroOut();
    const TeamID mySide = TeamExtensions::CameraFlipped(myTeam);
    // A missing gameMode counts as a normal match. The tutorial gets no turret cards and hides the
    // listed objects instead.
    if (gameMode && gameMode->IsTutorial()) {
        for (const Ref<Object>& object : objectsToDisableOnTraining) object->SetActive(false);
    } else {
        turretCardDisplay->GenerateTurretCards(mySide);
    }
    endScreen->SetActive(true);
    Tweens::Fade(endScreen->GetComponent<CanvasGroup>(), 1, 1);
    endScreenScore->FormatScore();

    const TeamDisplay& mine = mySide == TeamID::TeamOne ? team1Display : team2Display;
    mine.HeaderFrame->SetSprite(headerSprite);
    mine.BodyFrame->SetSprite(bodySprite);
    mine.DisplayOutCome(ResultText(winner, myTeam));
    // Reveal takes the Ref by value: the coroutine goes on after this method has returned, so it
    // needs its own copy.
    StartSequence(Reveal(mine.OutcomeObject));
}

// Looks for a text that fits the reason the match ended, and falls back to the plain win, lose or
// draw text. The first entry that has both a matching prefix and a text for this outcome is used,
// so a longer prefix must be listed ahead of a shorter one that it starts with.
Ref<ContentId> EndScreenDisplay::ResultText(TeamID winner, TeamID myTeam) const {
    // Both choices below test the draw before the win, since a match without a winner normally
    // leaves `won` false too and would otherwise read as a loss.
    const bool drawn = winner == TeamID::None;
    const bool won = winner == myTeam;
    const auto match = Singletons().TryGet<GameLifeCycle>();
    // The event keeps its value after firing, so the reason can be read here without a
    // subscription.
    if (match && match->OnMatchEndDetailed.Fired()) {
        const std::string& reason = match->OnMatchEndDetailed.SavedValue().EndReason;
        for (const EndReasonTexts& texts : endReasonTexts) {
            // starts_with is true for an empty prefix, so an entry without a reason would match
            // everything if it were not skipped.
            if (texts.endReason.empty() || !reason.starts_with(texts.endReason)) continue;
            const Ref<ContentId>& text = drawn ? texts.drawContentId : won ? texts.winContentId : texts.loseContentId;
            // An entry with no text for this outcome does not end the search; later entries are
            // still tried.
            if (text) return text;
        }
    }
    return drawn ? drawContentId : won ? winContentId : loseContentId;
}

// Changes scale and not the active state. The outcome objects of both panels shrink, but Reveal
// pops only the one it is given, so the opponent's stays hidden.
void EndScreenDisplay::ZeroOut() {
    matchRewards->ZeroOut();
    vsContainer->SetLocalScale(Vec3::Zero());
    continueButton->SetLocalScale(Vec3::Zero());
    for (const TeamDisplay* panel : {&team1Display, &team2Display}) {
        panel->BodyFrame->GetObject().SetLocalScale(Vec3::Zero());
        panel->HeaderFrame->GetObject().SetLocalScale(Vec3::Zero());
        panel->OutcomeObject->SetLocalScale(Vec3::Zero());
        panel->EndSreenStars->ZeroOutStars();
    }
}

// Parts popped without a co_await between them move together. With the default times the bodies
// start after 0.5 s and the headers 0.1 + 0.35 = 0.45 s after that.
Sequence EndScreenDisplay::Reveal(Ref<Object> outcome) {
    const std::array panels{&team1Display, &team2Display};
    co_await Seconds(initialWait);
    for (const TeamDisplay* panel : panels) {
        Pop(panel->BodyFrame->GetObject(), cardsBroughtScaleUpScale, cardsBroughtTimeToReachScaleUpScale,
            cardsBroughtTimeToReachNormalScale);
    }
    Pop(vsContainer, vsContainerScaleUpScale, vsContainerTimeToReachScaleUpScale, vsContainertimeToReachNormalScale);
    co_await Seconds(timeBeforeShowingNames + waitBeforeShowingHeader);

    // Both headers use the same scale and times, so waiting for the last tween covers the pair.
    Tween headers;
    for (const TeamDisplay* panel : panels) {
        headers = Pop(panel->HeaderFrame->GetObject(), headerScaleUpScale, headerTimeToReachScaleUpScale,
                      headerTimeToReachNormalScale);
    }
    co_await headers;
    co_await Seconds(waitBeforeShowingStars);

    // The left stars run as their own sequence while the right ones are awaited here, so both
    // sides play at once. The second await holds the outcome back until the slower side is done.
    // Awaiting both directly would play them in turn.
    SequenceHandle leftStars = StartSequence(team1Display.EndSreenStars->StartStarAnimationSequnece());
    co_await team2Display.EndSreenStars->StartStarAnimationSequnece();
    co_await leftStars;
    co_await Seconds(timeBeforeShowingOutcome);

    Pop(outcome, outcomeScaleUpScale, outcomeTimeToReachScaleUpScale, outcomeTimeToReachNormalScale);
    matchRewards->AnimateElo();
    co_await Seconds(waitBeforeShowingCrate);
    matchRewards->AnimateCrateReward();
    co_await Seconds(delayBeforeShowingContinueButton);
    Pop(continueButton, continueButtonScaleUpScale, continueButtonTimeToReachScaleUpScale,
        continueButtonTimeToReachNormalScale);
}

TARNEX_REGISTER(EndScreenScore);

void EndScreenScore::Describe(Type<EndScreenScore>& type) {
    type.Field<&EndScreenScore::leftScore>("leftScore")
        .Field<&EndScreenScore::rightScore>("rightScore")
        .Field<&EndScreenScore::scoreSetter>("scoreSetter");
}

// Works from screen side to team, the reverse of ShowEndScreen: for the left score it asks which
// team the camera shows there, then takes that team's stars. This keeps the scores in line with
// the panels.
void EndScreenScore::FormatScore() {
    const auto starsOn = [stars = Singletons().Get<StarManager>()](TeamID side) {
        return LocalizationManager::GetLocalizedStringFromNumber(
            stars->GetStarCount(TeamExtensions::CameraFlipped(side)), "N0");
    };
    scoreSetter->SetValue(leftScore, starsOn(TeamID::TeamOne));
    scoreSetter->SetValue(rightScore, starsOn(TeamID::TeamTwo));
}

TARNEX_REGISTER(EndScreen);

void EndScreen::Describe(Type<EndScreen>& type) {
    type.ComponentRef<&EndScreen::loader>("loader")
        .Method<&EndScreen::StartLoadingMetagame>("StartLoadingMetagame")
        .Method<&EndScreen::DestroyMap>("DestroyMap");
}

void EndScreen::StartLoadingMetagame() {
    // The network client is stopped before the scene load begins, so it does not run on into the
    // next scene.
    NetClient::Stop();
    loader->Load();
}

void EndScreen::DestroyMap() {
    if (const auto map = Singletons().TryGet<MapData>()) Destroy(map->GetObject());
}

}  // namespace tarnex
