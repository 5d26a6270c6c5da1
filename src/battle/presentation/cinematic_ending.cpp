/*
 * Plays the end of a match, from the deciding moment to the end screen. OnMatchEnd starts
 * MatchEndCinema, which slows the clock with or without an active client; the sound, the outcome
 * banner and the end screen need one. OutcomeMessage chooses its text by comparing the winner with
 * the local side, and OvertimeVignette recolours sprites on events of the same GameLifeCycle.
 */
#include "battle/presentation/cinematic_ending.h"

#include "battle/entities/team_id.h"
#include "battle/match/app.h"
#include "battle/match/game_life_cycle.h"
#include "battle/presentation/camera_manager.h"
#include "battle/presentation/end_screen.h"
#include "battle/presentation/local_side.h"
#include "battle/presentation/match_entrance.h"
#include "battle/presentation/message_pop_up.h"
#include "battle/presentation/star_count_display.h"
#include "engine/animation/animator.h"
#include "engine/canvas/ui_text.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/net/net_manager.h"
#include "localization/localization_ids.h"
#include "localization/localized_text_setter.h"
#include "services/audio/audio_manager.h"
#include "utilities/activator.h"
#include "utilities/coroutine_utils.h"
#include "utilities/scene_elements.h"

namespace tarnex {
namespace {

// The scale that SlowDown approaches. It is above zero, so battle time never quite stops.
constexpr float kSlowestTimeScale = 0.001f;

std::string_view RoundSound(TeamID winner, TeamID myTeam) {
    // A draw has to be tested first, because the comparison below would report it as a loss to a
    // player who has a team.
    if (winner == TeamID::None) return "Play_trx_ui_round_tie";
    return winner == myTeam ? "Play_trx_ui_round_win" : "Play_trx_ui_round_loss";
}

}  // namespace

TARNEX_REGISTER(CinematicEnding);

void CinematicEnding::Describe(Type<CinematicEnding>& type) {
    type.Field<&CinematicEnding::cutsceneTime>("cutsceneTime")
        .Field<&CinematicEnding::immediateTimeScaleOnStart>("immediateTimeScaleOnStart")
        .Field<&CinematicEnding::timeDeceleration>("timeDeceleration")
        .Field<&CinematicEnding::timeToShowOutcome>("timeToShowOutcome")
        .Field<&CinematicEnding::uiBlockerRef>("uiBlockerRef");
}

void CinematicEnding::OnStart() {
    Singletons().Get<GameLifeCycle>()->OnMatchEnd.Add(this,
                                                      [this](TeamID winner) { StartSequence(MatchEndCinema(winner)); });
}

void CinematicEnding::OnDestroy() {
    // The time scale is global and outlives this component. MatchEndCinema leaves it low, so
    // without this reset whatever comes next would run in slow motion.
    if (!App::Closing()) Time::SetScale(1);
}

Sequence CinematicEnding::MatchEndCinema(TeamID winner) {
    const TeamID myTeam = LocalSide();
    if (NetClient::Active()) {
        AudioManager::PostEvent(RoundSound(winner, myTeam), GetObject());
        EntranceBottomBarSlideIn::Instance->HideBottomBar(false);
        // A banner counts on the battle's slowed clock, and would stand through the outcome and the end screen.
        if (const auto popUp = Singletons().TryGet<MessagePopUp>()) popUp->Clear();
        Activator::Request(this, SceneElements::Get(uiBlockerRef), true);
        // The aim that the end cuts short resets the zoom in this frame.
        co_await NextFrame();
        Singletons().Get<CameraManager>()->CameraZoom->DoEndGameZoom();
    }
    co_await SlowDown();
    // Asked again after the wait, because the client may have stopped during the slow-down.
    // Without a client the sequence ends here, with only the time scale changed.
    if (!NetClient::Active()) co_return;

    const Ref<OutcomeMessage> outcome = Singletons().Get<OutcomeMessage>();
    outcome->ShowOutcome(winner);
    co_await WaitForAnimation(outcome->outComeAnimator, "ShowOutcome");
    // Measured in real time because the clock is still slowed. With the default values the scale
    // ends near 0.06, at which two seconds of battle time would take over half a minute.
    co_await RealSeconds(timeToShowOutcome);
    outcome->HideOutcome();
    co_await WaitForAnimation(outcome->outComeAnimator, "HideOutcome");
    // The object is switched off only after the hiding clip has been waited for, otherwise the
    // banner would vanish in the middle of it.
    outcome->GetObject().SetActive(false);
    StarCountDisplay::Instance->HideUI(false);
    Singletons().Get<EndScreenDisplay>()->ShowEndScreen(winner, myTeam);
}

// Drops at once to the starting scale, then closes a share of the gap to the slowest one in each
// frame. From 0.75, with a deceleration of 0.5 and a real delta of 0.02, the next scale is about
// 0.7425. Both the loop and the step count real time; counted in battle time, the loop would
// stretch as the scale falls.
Sequence CinematicEnding::SlowDown() {
    Time::SetScale(immediateTimeScaleOnStart);
    for (float runtime = 0; runtime <= cutsceneTime; runtime += Time::RealDelta()) {
        Time::SetScale(Lerp(Time::Scale(), kSlowestTimeScale, timeDeceleration * Time::RealDelta()));
        co_await NextFrame();
    }
}

TARNEX_REGISTER(OutcomeMessage);

void OutcomeMessage::Describe(Type<OutcomeMessage>& type) {
    type.Field<&OutcomeMessage::victoryColor>("victoryColor")
        .Field<&OutcomeMessage::defeatColor>("defeatColor")
        .Field<&OutcomeMessage::textSetter>("textSetter")
        .Field<&OutcomeMessage::winContentId>("winContentId")
        .Field<&OutcomeMessage::lossContentId>("lossContentId")
        .Field<&OutcomeMessage::drawContentId>("drawContentId")
        .Field<&OutcomeMessage::outComeAnimator>("outComeAnimator");
}

void OutcomeMessage::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void OutcomeMessage::ShowOutcome(TeamID winner) {
    // The banner is for players to see, so an active server leaves before touching the label or
    // the animator.
    if (NetServer::Active()) return;
    textSetter->GetObject().SetActive(true);
    if (winner == TeamID::None) {
        // A draw sets only the text; the label keeps the colour it had.
        textSetter->SetContentId(drawContentId);
    } else {
        const bool won = winner == LocalSide();
        textSetter->SetContentId(won ? winContentId : lossContentId);
        textSetter->Text()->SetColor(won ? victoryColor : defeatColor);
    }
    outComeAnimator->SetBool("show", true);
}

void OutcomeMessage::HideOutcome() { outComeAnimator->SetBool("show", false); }

TARNEX_REGISTER(OvertimeVignette);

void OvertimeVignette::Describe(Type<OvertimeVignette>& type) {
    type.Field<&OvertimeVignette::overtimeColor>("overtimeColor")
        .Field<&OvertimeVignette::defaultColor>("defaultColor");
}

void OvertimeVignette::OnStart() {
    Singletons().Depend<GameLifeCycle>(this, [this](const Ref<GameLifeCycle>& match) {
        match->OnMatchOvertime += {this, &OvertimeVignette::OnOvertime};
        match->OnMatchEnd += {this, &OvertimeVignette::OnMatchEnd};
    });
}

void OvertimeVignette::Tint(Color color) {
    GetObject().ForEachComponent<SpriteRenderer>(
        [color](SpriteRenderer& sprite) {
            sprite.SetColor(color);
            // A colour with alpha 0 switches the renderer off instead of drawing an invisible
            // sprite, and a later tint with a higher alpha switches it on again.
            sprite.SetEnabled(color.a > 0);
        },
        Reach::Children);
}

}  // namespace tarnex
