#pragma once

#include <array>

#include "battle/entities/bootstrapper.h"
#include "engine/physics/physics.h"
#include "utilities/component_filters.h"

namespace tarnex {

class GameLifeCycle;
class Movement;
class PolygonCollider;
class TerrainManager;

/// Where an entity's ground is. The number is the sign of the entity's up.
enum class GroundDirection { Up = -1, Down = 1 };
TARNEX_ENUM(GroundDirection, Up, Down);

/// A fan under an entity that feels for the ground: whenever something nearby changes, and on every step of a fall.
class GroundChecker : public ZBBehaviour, public IBootstrappable {
    using Filters = ComponentFilters<MotionTag>;

public:
    static void Describe(Type<GroundChecker>& type);

    [[nodiscard]] GroundDirection Direction() const { return direction; }
    /// The unit vector towards the ground.
    [[nodiscard]] Vec2 TowardsGround() const { return Vec2::Down() * static_cast<float>(direction); }
    [[nodiscard]] float ColliderRadius() const { return colliderRadius; }
    [[nodiscard]] Vec2 ColliderRadiusVector() const { return {0, colliderRadius}; }
    [[nodiscard]] float ColliderAngle() const { return colliderAngle; }
    [[nodiscard]] float RadianColliderAngle() const { return colliderAngle * kDegToRad; }
    /// Since the last ground test found no ground.
    [[nodiscard]] bool Falling() const { return falling; }

    /// Does nothing before the match has started.
    void CheckForGround();
    void Bootstrap(Bootstrapper& boot) override;

    Signal<> OnFallStarted;
    Signal<> OnFallEnded;
    /// With a point in the world that the base should lean away from.
    Signal<Vec2> OnRotationUpdate;

private:
    static constexpr int kNonAllocSize = 10;

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnValidate() override;
    void GenerateCollider();
    void TerrainChanged(Vec2 position, float radius);
    void OnBeforeTranslate(Vec2 moveDirection);

    LayerMask groundMask;
    GroundDirection direction = GroundDirection::Down;
    /// With the centre.
    int colliderPointCount = 6;
    float colliderAngle = 90;
    float colliderRadius = 1;
    Ref<Object> groundColliderPrefab;
    Ref<BootstrapId> groundColliderId;
    Ref<Movement> movement;
    Ref<GameLifeCycle> lifeCycle;
    Ref<PolygonCollider> groundCollider;
    Ref<TerrainManager> manager;
    bool falling = false;
    std::array<CastHit, kNonAllocSize> collisions;
    Vec2 rotationCache;
};

}  // namespace tarnex
