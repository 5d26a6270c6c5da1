#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/physics/collider.h"

class b2DynamicTree;

namespace tarnex {

/// The enabled colliders, by where they are. Changes are queued and worked in at the next query.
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

    std::unique_ptr<b2DynamicTree> tree;
    std::vector<Collider*> queue;
    std::vector<Collider*> found;
};

}  // namespace tarnex
