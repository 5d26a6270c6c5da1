#pragma once

#include <vector>

#include "battle/entities/entity_id.h"
#include "battle/entities/team_id.h"
#include "engine/scene/scene.h"

namespace tarnex {

/// Something that stands in the battle, as it was when the computer last looked.
struct Piece {
    [[nodiscard]] bool IsShip() const;
    [[nodiscard]] bool IsLantern() const;
    [[nodiscard]] bool IsTurret() const { return !IsShip() && !IsLantern(); }
    [[nodiscard]] bool IsTurret(EntityClassification role) const {
        return IsTurret() && kind->Classification() == role;
    }
    [[nodiscard]] bool IsGun() const { return IsTurret(EntityClassification::Offensive); }
    [[nodiscard]] float Wounds() const { return maxHealth - health; }

    Ref<Object> object;
    Ref<EntityId> kind;
    Vec2 position;
    float health = 0;
    float maxHealth = 0;
};

using Pieces = std::vector<Piece>;

/// What one side can see. Every decision starts from this, so none rests on an enemy that isn't revealed yet.
struct Battlefield {
    explicit Battlefield(TeamID team);

    /// Along x: 1 or -1.
    [[nodiscard]] float Forward() const { return team == TeamID::TeamOne ? 1.0f : -1.0f; }
    /// Whether no ground lies on the line.
    [[nodiscard]] static bool IsClear(Vec2 from, Vec2 to);

    TeamID team;
    Pieces own;
    Pieces enemy;
};

/// The nearest of the pieces that fit, or none.
template <class Predicate>
[[nodiscard]] const Piece* Nearest(const Pieces& pieces, Vec2 to, Predicate fits) {
    const Piece* nearest = nullptr;
    for (const Piece& piece : pieces) {
        if (!fits(piece)) continue;
        if (!nearest || Distance(piece.position, to) < Distance(nearest->position, to)) nearest = &piece;
    }
    return nearest;
}

/// A factor around 1 that blurs a judgement: hardly at all for a skill of 1, by up to a half for 0.
[[nodiscard]] float Misjudgement(float skill);

}  // namespace tarnex
