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

bool Contains(const Extent& outer, const Extent& inner) {
    return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
}

/// A moving collider gets a box with room for the next few steps of the same motion, so that the tree takes it out
/// and puts it back in only every few steps, rather than on every one.
Extent RoomAhead(const Extent& box, Vec2 moved) {
    constexpr float kMargin = 0.25f;
    constexpr float kStepsAhead = 4;
    // A jump, such as through a portal, says nothing of the next step.
    constexpr float kLongestRoom = 4;
    if (moved == Vec2{}) return box;
    Extent room = box.Grown(kMargin);
    Vec2 ahead = moved * kStepsAhead;
    if (ahead.Length() > kLongestRoom) ahead = {};
    (ahead.x < 0 ? room.min.x : room.max.x) += ahead.x;
    (ahead.y < 0 ? room.min.y : room.max.y) += ahead.y;
    return room;
}

}  // namespace

/// The tree's boxes have room to move in, so each leaf is checked against the exact box before it counts.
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
    Extent room = box;
    if (collider.treeLeaf) {
        const Leaf& was = tree.leaves[static_cast<std::size_t>(*collider.treeLeaf)];
        room = was.room;
        if (!Contains(room, box)) {
            room = RoomAhead(box, box.Centre() - was.box.Centre());
            tree.tree->MoveProxy(*collider.treeLeaf, ToBox2d(room), {0, 0});
        }
    } else {
        collider.treeLeaf = tree.tree->CreateProxy(ToBox2d(room), &collider);
        collider.treeLayer = layer;
    }
    const auto id = static_cast<std::size_t>(*collider.treeLeaf);
    if (id >= tree.leaves.size()) tree.leaves.resize(std::max(id + 1, tree.leaves.size() * 2));
    tree.leaves[id] = {box, room, &collider, collider.InstanceId()};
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
