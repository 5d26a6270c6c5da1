#pragma once

#include <string>

#include "battle/entities/team_id.h"
#include "battle/match/stats/stat_value.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class BuilderRobotAnimation;
class EntityHandManager;
class HologramBuilder;
class SkeletonData;
class StatLoader;
class WorldSkeleton;

/// One order for a drone.
struct BuildCommand {
    /// None on clients.
    Ref<EntityHandManager> Hand;
    Ref<Object> Entity;
    int HandIndex = 0;
    Vec2 Start;
    Vec2 End;
};

/// A drone: flies from the ship to a dropped card, places it, and flies back.
class EntityBuilder : public ZBBehaviour {
public:
    static void Describe(Type<EntityBuilder>& type);

    /// Ends when the drone is back.
    Sequence StartBuilder(BuildCommand command, TeamID team);

    /// Where its speed is read. Set it before the drone's start.
    Ref<StatLoader> Stats;

private:
    void OnStart() override;
    [[nodiscard]] bool IsAt(Vec2 target) const;
    void Move(Vec2 target);
    void FaceDirection(Vec2 target);
    void ShowArrival();
    void PlayMovementSound();

    float distanceBuffer = 0.1f;
    Vec2 offset;
    float timeToWait = 0;
    Ref<BuilderRobotAnimation> anim;
    Ref<Stat> builderSpeedStat;
    Ref<HologramBuilder> holo;
    StatValuePtr builderSpeed;
};

/// A drone's skeleton.
class BuilderRobotAnimation : public ZBBehaviour {
public:
    static void Describe(Type<BuilderRobotAnimation>& type);

    void SetUp(bool mine);
    void SetUp(TeamID team) { SetUp(team == TeamID::TeamOne); }
    void Stop(bool loop) { Play(stopAnimationState, loop); }
    void Move(bool loop) { Play(moveAnimationState, loop); }
    void OpenCapsule(bool loop) { Play(capsuleOpen, loop); }
    void MoveCapsule(bool loop) { Play(capsuleMove, loop); }
    /// After the current animation.
    void QueueState(std::string_view name, bool loop);
    void Flip(bool flip);

private:
    void InitializeSpine();
    void Play(std::string_view name, bool loop);

    Ref<SkeletonData> builderSpineAsset;
    std::string friendlySkin = "blue";
    std::string enemySkin = "red";
    std::string moveAnimationState = "move_loop";
    std::string stopAnimationState = "stop";
    std::string capsuleMove = "capsule_move_loop";
    std::string capsuleOpen = "capsule_open";
    bool startAnimation = true;
    bool loopAnimation = true;
    std::string sortingLayer = "UI";
    int orderInLayer = 10;
    Ref<WorldSkeleton> skeletonAnimation;
};

}  // namespace tarnex
