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
    LayerMask layers;
    std::vector<Collider*>& found;

    bool QueryCallback(int leaf) {
        auto* collider = static_cast<Collider*>(tree.GetUserData(leaf));
        if (layers.Contains(collider->GetObject().Layer()) && collider->WorldShape().Box().Touches(area)) {
            found.push_back(collider);
        }
        return true;
    }
};

}  // namespace

ColliderTree::ColliderTree() : tree(std::make_unique<b2DynamicTree>()) {}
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
    if (const auto leaf = std::exchange(collider.treeLeaf, std::nullopt)) tree->DestroyProxy(*leaf);
}

void ColliderTree::Place(Collider& collider) {
    collider.queued = false;
    const Extent& box = collider.WorldShape().Box();
    if (!IsUsable(box)) {
        Remove(collider);
    } else if (collider.treeLeaf) {
        tree->MoveProxy(*collider.treeLeaf, ToBox2d(box), {0, 0});
    } else {
        collider.treeLeaf = tree->CreateProxy(ToBox2d(box), &collider);
    }
}

std::span<Collider* const> ColliderTree::Near(const Extent& area, LayerMask layers) {
    for (Collider* collider : queue) Place(*collider);
    queue.clear();
    found.clear();
    Collector collector{*tree, area, layers, found};
    if (!area.Empty()) tree->Query(&collector, ToBox2d(area));
    return found;
}

}  // namespace tarnex
