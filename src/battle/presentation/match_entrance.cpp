#include "battle/presentation/match_entrance.h"

#include "battle/match/game_life_cycle.h"
#include "battle/match/game_mode.h"
#include "battle/match/map/map_data.h"
#include "battle/match/match_startup.h"
#include "battle/match/round_timer.h"
#include "battle/presentation/camera_manager.h"
#include "battle/presentation/star_count_display.h"
#include "engine/animation/animator.h"
#include "engine/animation/tween.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/net/net_connection.h"
#include "engine/net/net_manager.h"
#include "engine/net/networked.h"
#include "startup/connection/matchmaking.h"
#include "ui/overlays/loading_screen.h"
#include "utilities/coroutine_utils.h"

namespace tarnex {
namespace {

constexpr float kFadeSeconds = 1;
constexpr float kServerHoldSeconds = 3;
constexpr float kNamesHoldSeconds = 1.5f;
constexpr float kSecondsBeforeWaitingMessage = 2;
constexpr float kSecondsBeforeNormalZoom = 2;
/// How long a client's camera takes to come to rest at the entrance zoom, from when the entrance sets it.
constexpr float kCameraSettleSeconds = 1;
/// The cover's words go while it still hides nearly all of the field.
constexpr float kCoverWordsFadeSeconds = 0.15f;
/// The longest that the cover waits for the search panel to go: on a slow machine its fade takes that many frames.
constexpr float kSearchPanelWaitSeconds = 3;

Ref<CameraZoom> Zoom() { return Singletons::MainInstance().Get<CameraManager>()->CameraZoom; }

/// The menu's search panel, or the loading screen of a rejoin, still lies over the battle.
bool SearchPanelShows() {
    const Ref<LoadingScreen> screen = Singletons::MainInstance().TryGet<LoadingScreen>();
    return screen && (screen->IsOpen() || screen->Shows());
}

}  // namespace

TARNEX_REGISTER(MatchEntranceReference);

void MatchEntranceReference::Describe(Type<MatchEntranceReference>& type) {
    type.Field<&MatchEntranceReference::fadeInImage>("fadeInImage")
        .Field<&MatchEntranceReference::waitingMessageGroup>("waitingMessageGroup")
        .Field<&MatchEntranceReference::nameDisplay>("nameDisplay");
}

void MatchEntranceReference::OnCreate() {
    ZBBehaviour::OnCreate();
    fadeInImage->SetAlpha(1);
    Singletons().Register(this);
}

Tween MatchEntranceReference::FadeIn() {
    // A cover with a group takes what is written on it along.
    const Ref<CanvasGroup> group = fadeInImage->GetObject().GetComponent<CanvasGroup>();
    Tween fade = group ? Tweens::Fade(group, 0, kFadeSeconds) : Tweens::Fade(fadeInImage, 0, kFadeSeconds);
    // What the cover says, such as "Searching for an opponent", is over once the battle shows: it must not hang over
    // the field while the cover fades.
    if (const Ref<GameLoadingMessage> message = GetComponent<GameLoadingMessage>(Reach::Children)) {
        if (const Ref<CanvasGroup> words = message->GetComponent<CanvasGroup>()) {
            Tweens::Fade(words, 0, kCoverWordsFadeSeconds);
        }
    }
    // Even a clear cover costs a pass over the whole screen.
    return fade.SetEase(Ease::InOutSine).OnComplete({this, [this] { fadeInImage->SetEnabled(false); }});
}

TARNEX_REGISTER(EntranceBottomBarSlideIn);

void EntranceBottomBarSlideIn::Describe(Type<EntranceBottomBarSlideIn>& type) {
    type.Field<&EntranceBottomBarSlideIn::tweenDuration>("tweenDuration")
        .Field<&EntranceBottomBarSlideIn::bottomBar>("bottomBar")
        .Field<&EntranceBottomBarSlideIn::bottomBarCanvasGroup>("bottomBarCanvasGroup");
}

void EntranceBottomBarSlideIn::OnCreate() {
    ZBBehaviour::OnCreate();
    Instance = this;
    HideBottomBar(true);
}

void EntranceBottomBarSlideIn::Slide(bool shown, bool immediate) {
    const float pivot = shown ? 0 : 1;
    const float alpha = shown ? 1 : 0;
    bottomBarCanvasGroup->SetBlocksRaycasts(shown);
    Tweens::Kill(bottomBar);
    Tweens::Kill(bottomBarCanvasGroup);
    if (immediate) {
        bottomBar->SetPivot(bottomBar->Pivot().WithY(pivot));
        bottomBarCanvasGroup->SetAlpha(alpha);
    } else {
        Tweens::PivotY(bottomBar, pivot, tweenDuration).SetEase(Ease::OutBack);
        Tweens::Fade(bottomBarCanvasGroup, alpha, tweenDuration);
    }
}

TARNEX_REGISTER(MatchEntrance);

void MatchEntrance::Describe(Type<MatchEntrance>& type) {
    type.SingletonRef<&MatchEntrance::gameLifeCycle>("gameLifeCycle")
        .SingletonRef<&MatchEntrance::entrance>("entrance");
    Networked(type)
        .Rpc<&MatchEntrance::RpcDoNameAnimation>("RpcDoNameAnimation")
        .Rpc<&MatchEntrance::RpcHideWaitingMessageAndStartMatch>("RpcHideWaitingMessageAndStartMatch");
}

void MatchEntrance::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    Singletons().Register(this);
}

Sequence MatchEntrance::ServerEntranceCoroutine(bool fast) {
    begun = true;
    co_await DoEntranceAnimation(fast);
    // The clients' fade comes on top of the names, and their camera comes to rest while it fades and after it. Ship
    // placement, and with it each ship's countdown, opens only once the whole field is in view and readable.
    co_await Seconds(kFadeSeconds + kCameraSettleSeconds);
    co_await DoPlaceShipsAndStartMatch();
}

void MatchEntrance::SendStateTo(const ConnectionPtr& connection) {
    if (begun) SendTo<&MatchEntrance::RpcDoNameAnimation>(connection, true);
    if (gameLifeCycle->OnAllowPlacingShips.Fired())
        SendTo<&MatchEntrance::RpcHideWaitingMessageAndStartMatch>(connection);
}

void MatchEntrance::RpcDoNameAnimation(bool fast) {
    showWaitingMessage = true;
    LogInfo("[TIME] Starting matchmaking -> entrance animation took %",
            Time::Now() - PlayFabMatchmaking::TotalStartTime);
    LogInfo("[TIME] Scene load -> entrance animation took %", Time::Now() - GameLifeCycle::GameplayeSceneLoadedTime);
    StartSequence(DoEntranceAnimation(fast));
}

void MatchEntrance::RpcHideWaitingMessageAndStartMatch() {
    HideWaitingMessage();
    StartSequence(DoPlaceShipsAndStartMatch());
}

Sequence MatchEntrance::DoEntranceAnimation(bool fast) {
    if (NetServer::Active()) {
        Singletons().Get<RoundTimer>()->DecideIfWeShouldShowTimer();
        Send<&MatchEntrance::RpcDoNameAnimation>(fast);
        if (!fast) co_await Seconds(kServerHoldSeconds);
        co_return;
    }
    Assert(NetClient::Active(), "Wasn't a client but servers should have returned by now.");
    co_await Until([this] { return Singletons().IsRegistered<MapData>(); });
    Zoom()->SetToEntranceZoom();
    // The search panel fades out over the cover, which says the same in the same place, so that the two read as one;
    // lifted together, the panel would hang faded over the field.
    co_await CoroutineTimeout(kSearchPanelWaitSeconds, [] { return !SearchPanelShows(); });
    co_await entrance->FadeIn();
    if (!fast) {
        const Ref<Animator> names = entrance->nameDisplay;
        names->SetTrigger("Slide In");
        co_await WaitForAnimation(names, "NamesSlideIn");
        // On a client that lags, the names make way for the ships.
        co_await CoroutineTimeout(kNamesHoldSeconds, [this] { return !showWaitingMessage; });
        names->SetTrigger("Slide Out");
        co_await WaitForAnimation(names, "NamesSlideOut");
    }
    if (!NetClient::Active()) co_return;
    co_await Seconds(kSecondsBeforeWaitingMessage);
    if (showWaitingMessage) Tweens::Fade(entrance->waitingMessageGroup, 1, 0.5f);
}

Sequence MatchEntrance::DoPlaceShipsAndStartMatch() {
    if (NetServer::Active()) {
        Send<&MatchEntrance::RpcHideWaitingMessageAndStartMatch>();
    } else {
        EntranceBottomBarSlideIn::Instance->ShowBottomBar();
        StarCountDisplay::Instance->ShowUI();
    }
    gameLifeCycle->RaiseOnAllowPlacingShips();
    co_await Until([this] { return gameLifeCycle->OnMatchStart.Fired(); });
    // The server deals the hands at its own end of the entrance. In a training it ends with the match start, so that a
    // newcomer whose ship has landed waits only the start's pause with an empty hand; the camera still takes its time.
    const Ref<GameModeSync> mode = Singletons().TryGet<GameModeSync>();
    if (!NetServer::Active() || !mode || !mode->IsTutorial()) co_await Seconds(kSecondsBeforeNormalZoom);
    if (NetClient::Active() && !gameLifeCycle->OnMatchEnd.Fired()) Zoom()->SetToNormalZoom();
    gameLifeCycle->RaiseOnMatchEntranceEnd();
}

void MatchEntrance::HideWaitingMessage() {
    showWaitingMessage = false;
    Tweens::Kill(entrance->waitingMessageGroup);
    Tweens::Fade(entrance->waitingMessageGroup, 0, 0.25f);
}

}  // namespace tarnex
