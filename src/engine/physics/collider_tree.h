#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "engine/physics/collider.h"

class b2DynamicTree;

namespace tarnex {

/// The enabled colliders, by layer and where they are. Changes are queued and worked in at the next query.
/// A query walks only the layers that it asks for, so a swarm of shots costs nothing to a search for ground.
class ColliderTree {
public:
    static ColliderTree& Main();

    void Queue(Collider& collider);
    void Remove(Collider& collider);
    /// The colliders on these layers whose boxes touch the area, in no particular order. Valid until the next call.
    [[nodiscard]] std::span<Collider* const> Near(const Extent& area, LayerMask layers);

private:
    ColliderTree();
    ~ColliderTree();

    void Place(Collider& collider);
    b2DynamicTree& TreeOf(int layer);

    std::array<std::unique_ptr<b2DynamicTree>, 32> trees;
    std::vector<Collider*> queue;
    std::vector<Collider*> found;
};

}  // namespace tarnex
