/*
 * Decides whether an entity stands on something by overlapping a fan-shaped collider with the
 * ground mask. A standing entity is tested when terrain changes within its reach, a falling one
 * before each translation. The outcome goes out through the fall events, which FallDamage and
 * FallCrush follow, and through OnRotationUpdate. A landing raises a terrain change of its own, so
 * neighbours test their footing as well.
 */
#include "battle/towers/ground/ground_checker.h"

#include "battle/entities/movement.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/terrain/terrain_manager.h"
#include "engine/physics/collider.h"
#include "foundation/extensions.h"

namespace tarnex {

TARNEX_REGISTER(GroundChecker);

void GroundChecker::Describe(Type<GroundChecker>& type) {
    using Self = GroundChecker;
    type.Field<&Self::groundMask>("groundMask")
        .Field<&Self::direction>("direction")
        .Field<&Self::colliderPointCount>("colliderPointCount")
        .Field<&Self::colliderAngle>("colliderAngle")
        .Field<&Self::colliderRadius>("colliderRadius")
        .Field<&Self::groundColliderPrefab>("groundColliderPrefab")
        .Field<&Self::groundColliderId>("groundColliderId")
        .ComponentRef<&Self::movement>("movement")
        .SingletonRef<&Self::lifeCycle>("lifeCycle");
}

void GroundChecker::OnValidate() {
    ZBBehaviour::OnValidate();
    Assert(colliderPointCount >= 3, "A fan needs at least 3 points.");
}

void GroundChecker::Bootstrap(Bootstrapper& boot) {
    const Ref<Object> fan = Instantiate(groundColliderPrefab, &GetObject());
    groundCollider = fan->GetComponent<PolygonCollider>();
    GenerateCollider();
    boot.Register(groundColliderId, fan);
}

void GroundChecker::GenerateCollider() {
    std::vector<Vec2> points{Vec2::Zero()};
    // One point is the tip of the fan and the others lie on its arc. With 5 points and an angle of
    // 60 the step is 20, which puts them at -30, -10, 10 and 30 around the direction of the
    // ground. With 2 points this would divide by zero.
    const float step = colliderAngle / static_cast<float>(colliderPointCount - 2);
    for (int i = 0; i < colliderPointCount - 1; ++i) {
        points.push_back(TowardsGround().Rotated(step * static_cast<float>(i) - colliderAngle / 2) * colliderRadius);
    }
    groundCollider->SetPath(0, points);
}

void GroundChecker::OnEnable() {
    movement->OnBeforeTranslate += {this, &GroundChecker::OnBeforeTranslate};
    Singletons().Depend<TerrainManager>(this, [this](Ref<TerrainManager> terrain) {
        manager = terrain;
        manager->OnTerrainChanged += {this, &GroundChecker::TerrainChanged};
    });
}

void GroundChecker::OnDisable() {
    movement->OnBeforeTranslate -= {this, &GroundChecker::OnBeforeTranslate};
    // The terrain manager is handed over by a callback and may not have come yet.
    if (manager) manager->OnTerrainChanged -= {this, &GroundChecker::TerrainChanged};
}

void GroundChecker::OnStart() { OnRotationUpdate.Fire(GetObject().Position().XY() + TowardsGround()); }

void GroundChecker::TerrainChanged(Vec2 position, float radius) {
    // The two circles touch if the distance is at most the sum of their radii; squares spare the
    // root. A falling entity is left out because it is tested as it moves.
    if (!falling && SqrDistance(position, GetObject().Position()) <= Sqr(colliderRadius + radius)) CheckForGround();
}

void GroundChecker::OnBeforeTranslate(Vec2 moveDirection) {
    if (falling) {
        CheckForGround();
    } else {
        // Drops the vertical speed that gravity adds on each step, which would otherwise pile up
        // while standing and be released at the next fall.
        movement->MoveDirection = moveDirection.WithY(0);
    }
}

void GroundChecker::CheckForGround() {
    // Until the match starts no fall can begin or end.
    if (!lifeCycle || !lifeCycle->OnMatchStart.Fired()) return;
    const Vec2 position = GetObject().Position().XY();
    const int count = Physics::OverlapCollider(*groundCollider, groundMask, collisions);
    bool grounded = false;
    Vec2 leftmost;
    for (const CastHit& hit : std::span(collisions).first(count)) {
        // Towers stand on each other, so the entity's own layer counts as ground.
        if (hit.collider->GetObject().IsInside(GetObject())) continue;
        grounded = true;
        if (const Vec2 contact = hit.point - position; contact.x < leftmost.x) leftmost = contact;
    }

    if (!grounded) {
        // The test is repeated throughout a fall, but the exchange lets only the first one without
        // ground fire the event.
        if (!std::exchange(falling, true)) OnFallStarted.Fire();
        return;
    }
    // Skips contacts that have barely moved, so listeners aren't told to rotate for nothing.
    if (!FastCompare(leftmost, rotationCache, 0.001f)) {
        rotationCache = leftmost;
        OnRotationUpdate.Fire(position + leftmost);
    }
    if (!falling) return;
    OnFallEnded.Fire();
    manager->RaiseOnTerrainChanged(position, colliderRadius);
    // Cleared last, because TerrainChanged ignores a falling entity and so this one doesn't answer
    // its own announcement with another test.
    falling = false;
}

}  // namespace tarnex
