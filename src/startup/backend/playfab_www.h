#pragma once

#include "foundation/zb_behaviour.h"
#include "platform/playfab_http.h"

namespace tarnex {

/// Carries every backend call for as long as it lives. It repeats those that are safe to repeat, and offers a restart
/// when a critical one fails for good. A restart destroys it, and so ends the calls of the old run.
class PlayFabWww : public ZBBehaviour {
public:
    using Call = std::shared_ptr<CallRequestContainer>;

    void MakeApiCall(const Call& call) { Post(call, 0); }

    /// The critical dialog has been shown in this run.
    static inline bool CriticalShutdown = false;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Post(const Call& call, int attempt);
    void OnReply(const Call& call, int attempt, const HttpReply& reply);
    Sequence Retry(Call call, int attempt, PlayFabErrorCode code, std::string raw);
    void GiveUp(const CallRequestContainer& call, const std::string& raw);
    void RestartGame();
};

}  // namespace tarnex
