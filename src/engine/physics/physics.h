#pragma once

#include <span>
#include <vector>

#include "engine/physics/collider.h"

namespace tarnex {

struct CastHit {
    /// The centre of the cast circle at the contact.
    Vec2 centroid;
    Vec2 point;
    /// Out of the collider.
    Vec2 normal;
    float distance = 0;
    float fraction = 0;
    Ref<Collider> collider;
};

/// Queries over the enabled colliders. Those with a `results` buffer fill it from the front, give the count and
/// allocate nothing. Results come nearest first, so a full buffer loses the farthest; the order depends only on where
/// things are, and is therefore the same on every peer. Main thread only.
class Physics {
public:
    using Colliders = std::span<Ref<Collider>>;
    using Hits = std::span<CastHit>;

    static int OverlapPoint(Vec2 point, LayerMask layers, Colliders results);
    static int OverlapCircle(Vec2 centre, float radius, LayerMask layers, Colliders results);
    static int OverlapBox(Vec2 centre, Vec2 size, float degrees, LayerMask layers, Colliders results);
    /// The axis-aligned box between any two opposite corners.
    static int OverlapArea(Vec2 cornerA, Vec2 cornerB, LayerMask layers, Colliders results);
    /// What overlaps `collider`, each with the point where the two meet.
    static int OverlapCollider(const Collider& collider, LayerMask layers, Hits results);

    [[nodiscard]] static bool AnyInCircle(Vec2 centre, float radius, LayerMask layers);
    [[nodiscard]] static std::vector<Ref<Collider>> AllInCircle(Vec2 centre, float radius, LayerMask layers);

    /// The first contact with every collider on the way; one that is touched from the start is hit at distance 0.
    /// `direction` need not be of length 1, and `distance` may be 0 or infinite.
    static int CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, LayerMask layers, Hits results);
    static int RayCast(Vec2 origin, Vec2 direction, float distance, LayerMask layers, Hits results);
    static int LineCast(Vec2 from, Vec2 to, LayerMask layers, Hits results);
};

}  // namespace tarnex
