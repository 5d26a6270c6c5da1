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
/// Each layer is a Box2D dynamic tree, which keeps itself balanced as colliders come, go and move; a layer that has
/// stayed as it is gets a packed copy of that tree, which is quicker to walk.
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
    /// Those that may meet the sweep: of the ones near its area, it leaves out boxes that lie beside its path.
    [[nodiscard]] std::span<const Candidate> Along(const CircleSweep& sweep, LayerMask mask);

private:
    /// What a query needs of a leaf before it looks at the collider itself, by the leaf's id in its layer's tree.
    struct Leaf {
        Extent box;
        /// What the tree holds: the box, with room to move on in a moving collider's direction.
        Extent room;
        Collider* collider = nullptr;
        std::uint64_t id = 0;
    };
    static constexpr std::size_t kPackedWidth = 8;
    /// Neighbouring boxes of the tree, side by side so that a few steps test them all. An unused place has boxes of
    /// NaN, which touch nothing.
    struct Packed {
        std::array<float, kPackedWidth> minX, minY, maxX, maxY;
        /// Another packed node's index, or the complement of a leaf's id.
        std::array<int, kPackedWidth> next;
    };
    struct Layer {
        std::unique_ptr<b2DynamicTree> tree;
        std::vector<Leaf> leaves;
        int leafCount = 0;
        /// The tree laid out anew for walking, a few of its levels to a node, once it has stayed as it is for a while.
        /// Empty until then.
        std::vector<Packed> packed;
        /// The box of the whole tree.
        Extent packedBounds;
        int queriesUnchanged = 0;

        void Changed();
    };

    struct Walk;
    struct Packing;

    ColliderTree();
    ~ColliderTree();

    void Place(Collider& collider);
    Layer& LayerOf(int layer);
    std::span<const Candidate> Find(const Extent& area, Vec2 origin, Vec2 across, float halfWidth, LayerMask mask);

    std::array<Layer, 32> layers;
    std::vector<Collider*> queue;
    std::vector<Candidate> found;
};

}  // namespace tarnex
