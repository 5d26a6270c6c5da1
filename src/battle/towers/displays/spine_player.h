#pragma once

#include <memory>
#include <string>

#include "foundation/zb_behaviour.h"

namespace tarnex {

class SpineAnimationState;
class WorldSkeleton;
struct TrackEntry;

/// Plays animations and sets the side's skin on one skeleton. On the server it does nothing, and gives no entries.
class SpinePlayer : public ZBBehaviour {
public:
    static void Describe(Type<SpinePlayer>& type);

    /// Skips the animations that the skeleton lacks.
    void SetAnimation(Ref<SpineAnimationState> state);
    std::shared_ptr<TrackEntry> SetAnimationSequence(std::string_view name, bool loop);
    std::shared_ptr<TrackEntry> QueueAnimationSequence(std::string_view name, bool loop, float delay = 0);
    void SetTeamBasedSkin(bool friendly);

    [[nodiscard]] const Ref<WorldSkeleton>& SkeletonAnimation() const { return skeletonAnimation; }

private:
    void OnCreate() override;

    Ref<WorldSkeleton> skeletonAnimation;
    std::string friendlySkin = "friendly";
    std::string enemySkin = "enemy";
};

}  // namespace tarnex
