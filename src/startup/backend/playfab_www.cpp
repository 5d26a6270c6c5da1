/*
 * Sends backend calls over HTTP and decides from each reply whether to deliver it, repeat the call
 * or give up. Post sends one attempt, OnReply sorts the answer, and Retry waits before it posts
 * the same container under the next attempt number. Success ends in PlayFabHttp::OnResponse and
 * failure in PlayFabHttp::OnError. A call marked Critical that ends in GiveUp also opens the
 * restart dialog, and CriticalShutdown keeps a second one from opening.
 */
#include "startup/backend/playfab_www.h"

#include "startup/game_restart_manager.h"
#include "ui/popups/information_modal.h"

namespace tarnex {
namespace {

// Counts the first send too: attempts run from 0 to 4. The last log line in Retry spells the
// number out as text, so change both together.
constexpr int kAttempts = 5;

bool IsSafeToRetry(PlayFabErrorCode code) {
    using enum PlayFabErrorCode;
    constexpr std::array kSafeToRetryCodes{APIClientRequestRateLimitExceeded,
                                           APIConcurrentRequestLimitExceeded,
                                           ConcurrentEditError,
                                           DataUpdateRateExceeded,
                                           DownstreamServiceUnavailable,
                                           InvalidAPIEndpoint,
                                           OverLimit,
                                           Unknown,
                                           UnknownError,
                                           ServiceUnavailable,
                                           InternalServerError};
    return std::ranges::find(kSafeToRetryCodes, code) != kSafeToRetryCodes.end();
}

class WwwTransport final : public PlayFabTransport {
public:
    explicit WwwTransport(Ref<PlayFabWww> www) : www(std::move(www)) {}
    void MakeApiCall(std::shared_ptr<CallRequestContainer> container) override { www->MakeApiCall(container); }

private:
    Ref<PlayFabWww> www;
};

// The flag is static and outlives the component. Were it not cleared, a later run would take its
// first critical failure for a repeat and show no dialog.
const FrameTask kForget(Phase::Reset, [] { PlayFabWww::CriticalShutdown = false; });

}  // namespace

TARNEX_REGISTER(PlayFabWww);

void PlayFabWww::OnCreate() {
    ZBBehaviour::OnCreate();
    PlayFabHttp::SetTransport(std::make_shared<WwwTransport>(this));
}

void PlayFabWww::OnDestroy() {
    PlayFabHttp::SetTransport(nullptr);
    PlayFabHttp::ForgetSession();
}

// The reply comes by callback, not to a sequence, so that a quitting game can still hear it by pumping the client.
void PlayFabWww::Post(const Call& call, int attempt) {
    // `call` is a reference, but [=] copies the shared_ptr behind it, so the container lives until
    // the reply arrives.
    const Callback<const HttpReply&> onReply(this,
                                             [=, this](const HttpReply& reply) { OnReply(call, attempt, reply); });
    HttpClient::Shared().Send(PlayFabHttp::MakeHttpCall(*call), onReply);
}

void PlayFabWww::OnReply(const Call& call, int attempt, const HttpReply& reply) {
    const std::string raw = reply.Succeeded() ? reply.body : reply.FailureText();
    const PlayFabError error = PlayFabHttp::GeneratePlayFabError(raw);
    if (reply.Succeeded() && error.HttpCode == 200) {
        PlayFabHttp::OnResponse(*call, raw);
    } else if (error.Error == PlayFabErrorCode::NameNotAvailable) {
        // Bypasses GiveUp, so even a Critical call that gets this code opens no restart dialog.
        PlayFabHttp::OnError(*call, raw);
    } else if (IsSafeToRetry(error.Error)) {
        // Retry takes its arguments by value because the coroutine outlives this method; a
        // reference to `raw` would dangle after the first wait.
        StartSequence(Retry(call, attempt, error.Error, raw));
    } else {
        GiveUp(*call, raw);
    }
}

// Only the call's name is logged: its payload may hold a login credential.
Sequence PlayFabWww::Retry(Call call, int attempt, PlayFabErrorCode code, std::string raw) {
    // Attempts 0 to 4 wait 1, 2, 4, 8 and 16 seconds. The last wait comes before giving up, so a
    // call that keeps failing spends 31 seconds in waits alone.
    const auto retryDelay = static_cast<float>(1 << attempt);
    LogWarning("Error on playfab call % attempt %, trying again after a % second wait. PF Error: % Raw: %",
               call->ApiEndpoint, attempt, retryDelay, code, raw);
    co_await RealSeconds(retryDelay);
    if (attempt + 1 < kAttempts) {
        Post(call, attempt + 1);
    } else {
        LogError("Error on playfab call % after 5 attempts. PF Error: % Raw: %", call->ApiEndpoint, code, raw);
        GiveUp(*call, raw);
    }
}

void PlayFabWww::GiveUp(const CallRequestContainer& call, const std::string& raw) {
    try {
        // Whatever this throws is logged and stops here, so the critical check below still runs.
        PlayFabHttp::OnError(call, raw);
    } catch (...) {
        LogCurrentException(call.ApiEndpoint);
    }
    if (!call.ApiRequest.Critical) return;

    LogError("This was a critical error! Shutting everything down.");
    if (std::exchange(CriticalShutdown, true)) {
        LogWarning("Recieved another critical error while already shutting down. Ignoring.");
        return;
    }
    ShowInformationModal(InformationModalType::CriticalError, {{this, &PlayFabWww::RestartGame}});
}

void PlayFabWww::RestartGame() { Singletons().Get<GameRestartManager>()->InitiateGameRestart(RestartCause::GameError); }

}  // namespace tarnex
