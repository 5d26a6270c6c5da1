/*
 * Turns the fall events of GroundChecker into damage for the entity that fell and death for what
 * lies under it. FallDamage measures the time between the start and the end of a fall, while
 * FallCrush casts a ray on each frame between the two. Both leave their work to the side where
 * NetServer::Active() is true. DestructionCleanUp reports a terrain change when its entity goes,
 * so that the ground checkers nearby test their footing again.
 */
#include "battle/towers/ground/falling.h"

#include "battle/entities/health.h"
#include "battle/match/app.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/match/terrain/terrain_manager.h"
#include "battle/towers/building/building_offset.h"
#include "battle/towers/ground/gravity.h"
#include "battle/towers/ground/ground_checker.h"
#include "engine/net/net_server.h"
#include "engine/physics/collider.h"
#include "utilities/activator.h"

namespace tarnex {

TARNEX_REGISTER(FallDamage);
TARNEX_REGISTER(FallCrush);
TARNEX_REGISTER(DestructionCleanUp);

void FallDamage::Describe(Type<FallDamage>& type) {
    type.Field<&FallDamage::damageFactorStat>("damageFactorStat")
        .Field<&FallDamage::falseFallThreshold>("falseFallThreshold")
        .ComponentRef<&FallDamage::groundChecker>("groundChecker")
        .ComponentRef<&FallDamage::health>("health")
        .ComponentRef<&FallDamage::stats>("stats")
        .ComponentRef<&FallDamage::gravity>("gravity");
}

void FallDamage::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    // A fall that starts with gravity off leaves timeFallOccured empty, and the landing would then
    // do no damage. Hence the clock is started here for an entity already falling.
    gravity->OnEnabled += {this, [this] {
                               SetEnabled(NetServer::Active());
                               // A tower that waited for its drone off the ground begins to fall only now.
                               if (groundChecker->Falling()) timeFallOccured = Time::Now();
                           }};
}

void FallDamage::OnStart() { SetEnabled(NetServer::Active()); }

void FallDamage::OnEnable() {
    groundChecker->OnFallStarted += {this, &FallDamage::OnFallStarted};
    groundChecker->OnFallEnded += {this, &FallDamage::OnFallEnded};
}

void FallDamage::OnDisable() {
    groundChecker->OnFallStarted -= {this, &FallDamage::OnFallStarted};
    groundChecker->OnFallEnded -= {this, &FallDamage::OnFallEnded};
}

// Without gravity nothing falls, however long the ground is missing.
void FallDamage::OnFallStarted() { timeFallOccured = gravity->Enabled() ? std::optional(Time::Now()) : std::nullopt; }

void FallDamage::OnFallEnded() {
    // Empty when gravity was off at the start of the fall and has not been enabled since.
    if (!timeFallOccured) return;
    const float duration = Time::Now() - *timeFallOccured;
    if (duration < falseFallThreshold) return;
    // Damage grows with time, not distance. With a factor of 50 and a threshold of 0.1, a fall of
    // 1.2 s does 60, and one of 0.05 s has already returned above.
    const float damage = duration * stats->GetValue(damageFactorStat);
    // Force() is what gravity subtracts from the velocity, so its negative points the way the
    // entity was pulled.
    if (damage > 0) health->TakeDamage(damage, -gravity->Force(), true);
}

void FallCrush::Describe(Type<FallCrush>& type) {
    type.Field<&FallCrush::buildingMask>("buildingMask")
        .ComponentRef<&FallCrush::groundChecker>("groundChecker")
        .ComponentRef<&FallCrush::coll>("coll");
}

void FallCrush::OnCreate() {
    ZBBehaviour::OnCreate();
    GetComponent<HealthProxy>()->Origin()->OnDeathEvt += {this, [this] { Activator::Request(this, this, false); }};
}

void FallCrush::OnEnable() {
    // Without the subscription doCrush stays false, and OnFrame returns at once on clients.
    if (!NetServer::Active()) return;
    groundChecker->OnFallStarted += {this, &FallCrush::OnFallStarted};
    groundChecker->OnFallEnded += {this, &FallCrush::OnFallEnded};
}

void FallCrush::OnDisable() {
    groundChecker->OnFallStarted -= {this, &FallCrush::OnFallStarted};
    groundChecker->OnFallEnded -= {this, &FallCrush::OnFallEnded};
}

void FallCrush::OnFrame() {
    if (!doCrush) return;
    // The ray reaches half the height of the collider's bounds from the object's position. The
    // array is reused between frames, so only the first count entries belong to this cast.
    const int count = Physics::RayCast(GetObject().Position().XY(), groundChecker->TowardsGround(),
                                       coll->WorldBounds().extents.y, buildingMask, collisions);
    for (const CastHit& hit : std::span(collisions).first(count)) {
        // The ray starts at the object itself, whose own collider can be among the hits.
        if (&hit.collider->GetObject() == &GetObject()) continue;
        const auto victim = hit.collider->GetComponent<HealthProxy>();
        // The cast is repeated during the fall and can meet the same victim again, so the dead are
        // passed over.
        if (victim && victim->Origin()->Alive()) victim->Origin()->Kill();
    }
}

void DestructionCleanUp::Describe(Type<DestructionCleanUp>& type) {
    type.ComponentRef<&DestructionCleanUp::offset>("offset").SingletonRef<&DestructionCleanUp::lifeCycle>("lifeCycle");
}

void DestructionCleanUp::OnDestroy() {
    // When the application closes or the match is over, nothing needs to look for new ground.
    if (App::Closing() || !lifeCycle || lifeCycle->OnMatchEnd.Fired()) return;
    if (const auto terrain = Singletons().TryGet<TerrainManager>()) {
        terrain->RaiseOnTerrainChanged(GetObject().Position().XY(), offset->ColliderRadius());
    }
}

}  // namespace tarnex
