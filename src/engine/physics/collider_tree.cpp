#include "engine/physics/collider_tree.h"

#include <box2d/b2_dynamic_tree.h>

#include <algorithm>

namespace tarnex {
namespace {

/// Box2D's tree breaks on boxes whose perimeter isn't finite.
constexpr float kWorldLimit = 1e9f;

b2AABB ToBox2d(const Extent& box) { return {{box.min.x, box.min.y}, {box.max.x, box.max.y}}; }

bool IsUsable(const Extent& box) {
    return !box.Empty() && box.min.Length() < kWorldLimit && box.max.Length() < kWorldLimit;
}

}  // namespace

/// The tree's boxes have a margin, so each leaf is checked against the exact box before it counts.
struct ColliderTree::Collector {
    const std::vector<Leaf>& leaves;
    const Extent& area;
    int layer;
    std::vector<Candidate>& found;

    bool QueryCallback(int id) {
        const Leaf& leaf = leaves[static_cast<std::size_t>(id)];
        if (leaf.box.Touches(area)) found.push_back({leaf.collider, &leaf.collider->shape, layer, leaf.id});
        return true;
    }
};

ColliderTree::ColliderTree() = default;
ColliderTree::~ColliderTree() = default;

ColliderTree& ColliderTree::Main() {
    // Never destroyed, since colliders may still leave it while the process ends.
    static auto* const main = new ColliderTree();
    return *main;
}

void ColliderTree::Queue(Collider& collider) {
    if (!std::exchange(collider.queued, true)) queue.push_back(&collider);
}

void ColliderTree::Remove(Collider& collider) {
    if (std::exchange(collider.queued, false)) std::erase(queue, &collider);
    if (const auto leaf = std::exchange(collider.treeLeaf, std::nullopt)) {
        Layer& layer = LayerOf(collider.treeLayer);
        layer.tree->DestroyProxy(*leaf);
        layer.leaves[static_cast<std::size_t>(*leaf)] = {};
    }
}

ColliderTree::Layer& ColliderTree::LayerOf(int index) {
    Layer& layer = layers.at(static_cast<std::size_t>(index));
    if (!layer.tree) layer.tree = std::make_unique<b2DynamicTree>();
    return layer;
}

void ColliderTree::Place(Collider& collider) {
    collider.queued = false;
    const Extent& box = collider.WorldShape().Box();
    const int layer = collider.GetObject().Layer();
    if (!IsUsable(box) || (collider.treeLeaf && collider.treeLayer != layer)) Remove(collider);
    if (!IsUsable(box)) return;
    Layer& tree = LayerOf(layer);
    if (collider.treeLeaf) {
        tree.tree->MoveProxy(*collider.treeLeaf, ToBox2d(box), {0, 0});
    } else {
        collider.treeLeaf = tree.tree->CreateProxy(ToBox2d(box), &collider);
        collider.treeLayer = layer;
    }
    const auto id = static_cast<std::size_t>(*collider.treeLeaf);
    if (id >= tree.leaves.size()) tree.leaves.resize(std::max(id + 1, tree.leaves.size() * 2));
    tree.leaves[id] = {box, &collider, collider.InstanceId()};
}

std::span<const ColliderTree::Candidate> ColliderTree::Near(const Extent& area, LayerMask mask) {
    for (Collider* collider : queue) Place(*collider);
    queue.clear();
    found.clear();
    if (area.Empty()) return found;
    for (std::size_t index = 0; index < layers.size(); ++index) {
        const Layer& layer = layers[index];
        if (!layer.tree || !mask.Contains(static_cast<int>(index))) continue;
        Collector collector{layer.leaves, area, static_cast<int>(index), found};
        layer.tree->Query(&collector, ToBox2d(area));
    }
    return found;
}

}  // namespace tarnex
