#include "engine/physics/collider_tree.h"

#include <box2d/b2_dynamic_tree.h>

namespace tarnex {
namespace {

/// Box2D's tree breaks on boxes whose perimeter isn't finite.
constexpr float kWorldLimit = 1e9f;

b2AABB ToBox2d(const Extent& box) { return {{box.min.x, box.min.y}, {box.max.x, box.max.y}}; }

bool IsUsable(const Extent& box) {
    return !box.Empty() && box.min.Length() < kWorldLimit && box.max.Length() < kWorldLimit;
}

struct Collector {
    const b2DynamicTree& tree;
    const Extent& area;
    std::vector<Collider*>& found;

    bool QueryCallback(int leaf) {
        auto* collider = static_cast<Collider*>(tree.GetUserData(leaf));
        if (collider->WorldShape().Box().Touches(area)) found.push_back(collider);
        return true;
    }
};

}  // namespace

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
    if (const auto leaf = std::exchange(collider.treeLeaf, std::nullopt))
        TreeOf(collider.treeLayer).DestroyProxy(*leaf);
}

b2DynamicTree& ColliderTree::TreeOf(int layer) {
    std::unique_ptr<b2DynamicTree>& tree = trees.at(static_cast<std::size_t>(layer));
    if (!tree) tree = std::make_unique<b2DynamicTree>();
    return *tree;
}

void ColliderTree::Place(Collider& collider) {
    collider.queued = false;
    const Extent& box = collider.WorldShape().Box();
    const int layer = collider.GetObject().Layer();
    if (!IsUsable(box) || (collider.treeLeaf && collider.treeLayer != layer)) Remove(collider);
    if (!IsUsable(box)) return;
    if (collider.treeLeaf) {
        TreeOf(layer).MoveProxy(*collider.treeLeaf, ToBox2d(box), {0, 0});
    } else {
        collider.treeLeaf = TreeOf(layer).CreateProxy(ToBox2d(box), &collider);
        collider.treeLayer = layer;
    }
}

std::span<Collider* const> ColliderTree::Near(const Extent& area, LayerMask layers) {
    for (Collider* collider : queue) Place(*collider);
    queue.clear();
    found.clear();
    if (area.Empty()) return found;
    for (std::size_t layer = 0; layer < trees.size(); ++layer) {
        if (!trees[layer] || !layers.Contains(static_cast<int>(layer))) continue;
        Collector collector{*trees[layer], area, found};
        trees[layer]->Query(&collector, ToBox2d(area));
    }
    return found;
}

}  // namespace tarnex
