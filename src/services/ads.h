/*
 * Gives game code one call for showing an ad, with a result type of its own, and a component that
 * holds the ad service's start-up values.
 */
#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

// ShowAd casts the platform's result straight to this, so reordering changes what callers are
// told.
enum class ZBShowResult { Failed, Skipped, Finished };
TARNEX_ENUM(ZBShowResult, Failed, Skipped, Finished);

class ZBAds {
public:
    /// Reward the player only for `Finished`.
    static void ShowAd(const std::string& placementId, Callback<ZBShowResult> callback = {});
};

class AdSetUp : public ZBBehaviour {
public:
    static void Describe(Type<AdSetUp>& type);

private:
    void OnStart() override;

    std::string gameId;
    bool testMode = false;
};

}  // namespace tarnex
