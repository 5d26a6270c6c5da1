/*
 * Blows missiles along a cone that each activation turns to the tower's aim and that then stays
 * on. Two cones share the range stat for their size: the preview follows the aim every late frame,
 * while the active one keeps the direction of the last activation. TryPush reads the active cone's
 * direction for both its range test and its push. Everything that needs the stats waits for
 * OnStatsLoaded to set ready.
 */
#include "battle/towers/abilities/fan_ability.h"

#include "battle/entities/movement.h"
#include "battle/entities/visuals/spine_sequencer.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/towers/aiming/aimer.h"
#include "engine/animation/world_skeleton.h"
#include "services/animation/spine_components.h"
#include "services/framerate_manager.h"

namespace tarnex {

TARNEX_REGISTER(FanAbility);

void FanAbility::Describe(Type<FanAbility>& type) {
    type.Field<&FanAbility::idleState>("idleState")
        .Field<&FanAbility::activeIdleState>("activeIdleState")
        .Field<&FanAbility::fanConeSkeleton>("fanConeSkeleton")
        .Field<&FanAbility::previewSpineColor>("previewSpineColor")
        .Field<&FanAbility::previewFanConeObj>("previewFanConeObj")
        .Field<&FanAbility::fanConeObj>("fanConeObj")
        .Field<&FanAbility::velocityStat>("velocityStat")
        .Field<&FanAbility::rangeStat>("rangeStat")
        .Field<&FanAbility::angleStat>("angleStat")
        .ComponentRef<&FanAbility::spine>("spine")
        .ComponentRef<&FanAbility::sequencer>("sequencer")
        .ComponentRef<&FanAbility::aimer>("aimer")
        .ComponentRef<&FanAbility::stats>("stats")
        .Method<&FanAbility::OnAbilityActivate>("OnAbilityActivate");
}

void FanAbility::OnCreate() {
    ZBBehaviour::OnCreate();
    spine->CustomIdleHandler = {this, &FanAbility::SpineIdleHandler};
    aimer->OnPressed += {this, &FanAbility::OnPressed};
    stats->MultiDepend({this, &FanAbility::OnStatsLoaded}, {velocityStat, rangeStat, angleStat});
}

void FanAbility::OnStatsLoaded() {
    velocity = stats->Get(velocityStat);
    range = stats->Get(rangeStat);
    angle = stats->Get(angleStat);
    ready = true;
}

// The axis comes from the active cone, so aiming anew does not move the wind until the next
// activation. A cosine falls as its angle grows, so being inside means a larger dot product: an
// angle of 60 asks for more than cos 30, about 0.87. A point exactly at the range counts, one
// exactly on the side does not.
bool FanAbility::IsInRange(Vec2 position) const {
    const Vec2 axis = fanConeObj->Up().XY();
    const Vec2 way = position - aimer->GetStartingPosition(axis);
    return way.LengthSquared() <= range->Value() * range->Value() &&
           Dot(axis, way.Normalized()) > std::cos(angle->Value() / 2 * kDegToRad);
}

void FanAbility::TryPush(Vec2 position, Movement& movement) const {
    if (!ready || !IsInRange(position)) return;
    // Multiplied by the step's length so that the push adds up per second: 5 at a step of 0.02
    // adds 0.1.
    movement.MoveDirection += fanConeObj->Up().XY() * velocity->Value() * FramerateManager::CurrentFixedDt();
}

void FanAbility::OnAbilityActivate() {
    Assert(ready, "The fan was activated before its stats had loaded.");
    fanConeObj->SetActive(true);
    fanIsActive = true;
    // The active cone is turned nowhere else, which is what holds its direction between
    // activations.
    TurnToAim(*fanConeObj);
    fanConeSkeleton->SetAnimation("Setup", false);
    fanConeSkeleton->AddAnimation("IdleLoop", true);
}

void FanAbility::OnLateFrame() {
    if (!ready) return;
    TurnToAim(*previewFanConeObj);
    // The cones are 1 long, so the range itself is the scale. Read each frame, it follows a change
    // of the stat, and the width grows along with the length.
    const Vec3 scale = Vec3::One() * range->Value();
    previewFanConeObj->SetLocalScale(scale);
    fanConeObj->SetLocalScale(scale);
}

// An absolute angle, so that peers agree to the last bit whichever way the cone pointed before.
void FanAbility::TurnToAim(Object& cone) const { cone.SetEulerAngles({0, 0, aimer->Direction().Angle() - 90}); }

// The flag is never reset, so the active idle stays from the first activation on.
void FanAbility::SpineIdleHandler() { sequencer->SetState(fanIsActive ? activeIdleState : idleState); }

}  // namespace tarnex
