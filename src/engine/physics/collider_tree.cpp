#include "engine/physics/collider_tree.h"

#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace tarnex {
namespace {

/// Box2D's tree breaks on boxes whose perimeter isn't finite.
constexpr float kWorldLimit = 1e9f;
/// How far rounding may move a box across the band of a sweep, as a share of the lengths involved.
constexpr float kBandSlack = 1e-5f;
/// Box2D keeps its trees balanced, so no walk comes near this depth.
constexpr int kDeepestTree = 128;
/// Packing a tree costs about what walking its copy saves over Box2D's walk in one query for each this many leaves.
constexpr int kLeavesPerQuerySaved = 8;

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

/// What a query keeps: the leaves whose exact boxes touch `area` and reach into the band around the line through
/// `origin` across `across`. A zero `across` keeps every box that touches the area.
struct ColliderTree::Walk {
    const std::vector<Leaf>& leaves;
    int layer;
    std::vector<Candidate>& found;
    Extent area;
    Vec2 origin;
    Vec2 across;
    float halfWidth = 0;

    /// Box2D's own walk calls this for each leaf whose tree box touches the area. The tree's boxes have room to move
    /// in, so the exact box decides.
    bool QueryCallback(int id) {
        const Leaf& leaf = leaves[static_cast<std::size_t>(id)];
        const Vec2 half = (leaf.box.max - leaf.box.min) * 0.5f;
        const float reach = Dot(Abs(across), half) + halfWidth + (half.x + half.y) * kBandSlack;
        if (leaf.box.Touches(area) && std::abs(Dot(across, leaf.box.min + half - origin)) <= reach) {
            found.push_back({leaf.collider, &leaf.collider->shape, layer, leaf.id});
        }
        return true;
    }

    /// The places of `node` whose boxes touch the area, one bit each.
    [[nodiscard]] unsigned Touching(const Packed& node) const {
        using Lanes = float __attribute__((vector_size(16)));
        using Masks = std::int32_t __attribute__((vector_size(16)));
        constexpr std::size_t kLanes = sizeof(Lanes) / sizeof(float);
        static_assert(kPackedWidth % kLanes == 0);
        unsigned touching = 0;
        for (std::size_t first = 0; first < kPackedWidth; first += kLanes) {
            const auto lanes = [&](const std::array<float, kPackedWidth>& values) {
                Lanes lanes;
                std::memcpy(&lanes, &values[first], sizeof(lanes));
                return lanes;
            };
            const Masks touches = (lanes(node.minX) <= area.max.x) & (area.min.x <= lanes(node.maxX)) &
                                  (lanes(node.minY) <= area.max.y) & (area.min.y <= lanes(node.maxY));
            const Masks bits = touches & Masks{1, 2, 4, 8};
            touching |= static_cast<unsigned>(bits[0] | bits[1] | bits[2] | bits[3]) << first;
        }
        return touching;
    }

    void Through(const std::vector<Packed>& packed) {
        std::array<int, kPackedWidth * kDeepestTree> stack;
        std::size_t count = 0;
        stack[count++] = 0;
        while (count > 0) {
            const Packed& node = packed[static_cast<std::size_t>(stack[--count])];
            for (unsigned touching = Touching(node); touching != 0; touching &= touching - 1) {
                const int next = node.next[static_cast<std::size_t>(std::countr_zero(touching))];
                if (next < 0) {
                    QueryCallback(~next);
                } else {
                    stack[count++] = next;
                }
            }
        }
    }
};

/// Lays a tree out anew for walking. Each packed node holds as many of a tree node's descendants as fit, a level at a
/// time, so that a walk reads about a third as many nodes, each in one piece, and tests their boxes side by side.
struct ColliderTree::Packing {
    static constexpr std::size_t kWidth = kPackedWidth;

    std::vector<Packed>& packed;
    Extent& bounds;

    void Bound(const b2AABB& box) {
        bounds = {{box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}};
    }

    int Open() {
        std::array<float, kPackedWidth> nothing;
        nothing.fill(std::numeric_limits<float>::quiet_NaN());
        packed.push_back({nothing, nothing, nothing, nothing, {}});
        return static_cast<int>(packed.size()) - 1;
    }

    void Fill(int node, std::size_t place, const b2AABB& box, int next) {
        Packed& target = packed[static_cast<std::size_t>(node)];
        target.minX[place] = box.lowerBound.x;
        target.minY[place] = box.lowerBound.y;
        target.maxX[place] = box.upperBound.x;
        target.maxY[place] = box.upperBound.y;
        target.next[place] = next;
    }
};

}  // namespace tarnex

/// Box2D keeps a tree's nodes to itself. A specialisation of its query template is one of its members, and so may read
/// them; this one reads them to fill the packed layout.
template <>
void b2DynamicTree::Query<tarnex::ColliderTree::Packing>(tarnex::ColliderTree::Packing* packing, const b2AABB&) const {
    packing->packed.clear();
    if (m_root == b2_nullNode) return;
    packing->Bound(m_nodes[m_root].aabb);
    tarnex::Check(m_nodes[m_root].height < tarnex::kDeepestTree, "The collider tree is out of balance.");
    const auto pack = [&](const auto& self, int32 id) -> int {
        // The node's descendants, a level at a time, as many as fit.
        std::array<int32, std::remove_pointer_t<decltype(packing)>::kWidth> places{id};
        std::size_t count = 1;
        for (bool deeper = true; deeper;) {
            deeper = false;
            for (std::size_t i = 0, level = count; i < level && count < places.size(); ++i) {
                const b2TreeNode& place = m_nodes[places[i]];
                if (place.IsLeaf()) continue;
                places[i] = place.child1;
                places[count++] = place.child2;
                deeper = true;
            }
        }
        const int packed = packing->Open();
        for (std::size_t i = 0; i < count; ++i) {
            const b2TreeNode& place = m_nodes[places[i]];
            packing->Fill(packed, i, place.aabb, place.IsLeaf() ? ~places[i] : self(self, places[i]));
        }
        return packed;
    };
    pack(pack, m_root);
}

namespace tarnex {

ColliderTree::ColliderTree() = default;
ColliderTree::~ColliderTree() = default;

ColliderTree& ColliderTree::Main() {
    // Never destroyed, since colliders may still leave it while the process ends.
    static auto* const main = new ColliderTree();
    return *main;
}

void ColliderTree::Layer::Changed() {
    packed.clear();
    queriesUnchanged = 0;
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
        --layer.leafCount;
        layer.Changed();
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
            if (tree.tree->MoveProxy(*collider.treeLeaf, ToBox2d(room), {0, 0})) tree.Changed();
        }
    } else {
        collider.treeLeaf = tree.tree->CreateProxy(ToBox2d(room), &collider);
        collider.treeLayer = layer;
        ++tree.leafCount;
        tree.Changed();
    }
    const auto id = static_cast<std::size_t>(*collider.treeLeaf);
    if (id >= tree.leaves.size()) tree.leaves.resize(std::max(id + 1, tree.leaves.size() * 2));
    tree.leaves[id] = {box, room, &collider, collider.InstanceId()};
}

std::span<const ColliderTree::Candidate> ColliderTree::Near(const Extent& area, LayerMask mask) {
    return Find(area, {}, {}, 0, mask);
}

std::span<const ColliderTree::Candidate> ColliderTree::Along(const CircleSweep& sweep, LayerMask mask) {
    // An outline counts as met a hair beyond the circle's edge.
    const float halfWidth = sweep.radius + kOnOutline + (sweep.length + sweep.radius) * kBandSlack;
    return Find(sweep.Area(), sweep.origin, sweep.direction.Perpendicular(), halfWidth, mask);
}

std::span<const ColliderTree::Candidate> ColliderTree::Find(const Extent& area, Vec2 origin, Vec2 across,
                                                            float halfWidth, LayerMask mask) {
    for (Collider* collider : queue) Place(*collider);
    queue.clear();
    found.clear();
    if (area.Empty()) return found;
    for (std::size_t index = 0; index < layers.size(); ++index) {
        Layer& layer = layers[index];
        if (!layer.tree || !mask.Contains(static_cast<int>(index))) continue;
        if (layer.leafCount == 0) continue;
        Walk walk{layer.leaves, static_cast<int>(index), found, area, origin, across, halfWidth};
        // A layer that changes between most queries (when things move and look around in turn) is walked as it is.
        if (layer.packed.empty() && ++layer.queriesUnchanged > layer.leafCount / kLeavesPerQuerySaved) {
            Packing packing{layer.packed, layer.packedBounds};
            layer.tree->Query(&packing, {});
        }
        if (layer.packed.empty()) {
            layer.tree->Query(&walk, ToBox2d(area));
        } else if (layer.packedBounds.Touches(area)) {
            walk.Through(layer.packed);
        }
    }
    return found;
}

}  // namespace tarnex
