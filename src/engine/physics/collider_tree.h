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

    struct Candidate {
        Collider* collider;
        /// The collider's world shape, already up to date.
        const ColliderShape* shape;
        int layer;
        std::uint64_t id;
    };

    void Queue(Collider& collider);
    void Remove(Collider& collider);
    /// The colliders on these layers whose boxes touch the area, in no particular order. Valid until the next call.
    [[nodiscard]] std::span<const Candidate> Near(const Extent& area, LayerMask mask);

private:
    /// What a query needs of a leaf before it looks at the collider itself, by the leaf's id in its layer's tree.
    struct Leaf {
        Extent box;
        /// What the tree holds: the box, with room to move on in a moving collider's direction.
        Extent room;
        Collider* collider = nullptr;
        std::uint64_t id = 0;
    };
    struct Layer {
        std::unique_ptr<b2DynamicTree> tree;
        std::vector<Leaf> leaves;
    };

    struct Collector;

    ColliderTree();
    ~ColliderTree();

    void Place(Collider& collider);
    Layer& LayerOf(int layer);

    std::array<Layer, 32> layers;
    std::vector<Collider*> queue;
    std::vector<Candidate> found;
};

}  // namespace tarnex
