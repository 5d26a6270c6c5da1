/*
 * Takes a snapshot of the living entities for one team, split into its own and the enemy's pieces.
 * Positions and health are copied, so a new look at the battle needs a new `Battlefield`.
 */
#include "server/ai/battlefield.h"

#include "base/random.h"
#include "battle/entities/entity_db.h"
#include "battle/entities/entity_manager.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/health.h"
#include "battle/entities/team.h"
#include "battle/towers/building/entity_revealer.h"
#include "engine/physics/physics.h"

namespace tarnex {

bool Piece::IsShip() const { return kind == EntityDB::ShipId(); }

bool Piece::IsLantern() const { return kind == EntityDB::LanternId(); }

Battlefield::Battlefield(TeamID team) : team(team) {
    for (const Ref<EntityComponents>& entity : Singletons::MainInstance().Get<EntityManager>()->AllEntities) {
        if (!entity->Health || !entity->Health->Alive()) continue;
        const bool mine = entity->Team->TeamIdentifier() == team;
        const Ref<EntityRevealer> revealer = entity->GetComponent<EntityRevealer>();
        // Only enemies can be hidden, and only while their revealer hasn't fired; an enemy without
        // a revealer is listed.
        if (!mine && revealer && !revealer->OnReveal.Fired()) continue;
        (mine ? own : enemy)
            .push_back({.object = entity->GetObject(),
                        .kind = entity->Reference->UnityID(),
                        .position = entity->GetObject().Position().XY(),
                        .health = entity->Health->CurrentHealth(),
                        .maxHealth = entity->Health->MaxHealth()});
    }
}

bool Battlefield::IsClear(Vec2 from, Vec2 to) {
    std::array<CastHit, 1> ground;
    return Physics::LineCast(from, to, LayerMask::Of({"Terrain"}), ground) == 0;
}

// Rolls afresh on each call: 0.5 to 1.5 for a skill of 0, 0.95 to 1.05 for a skill of 1.
float Misjudgement(float skill) { return 1 + Random::Range(-1.0f, 1.0f) * Lerp(0.5f, 0.05f, skill); }

}  // namespace tarnex
