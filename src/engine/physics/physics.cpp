/*
 * Answers overlap and cast queries in two stages. The collider tree first narrows the chosen
 * layers to candidates by their boxes, then a test against each candidate's exact shape keeps
 * those that give a contact. The matches are sorted and copied into the caller's buffer, as many
 * as fit. They sit in static storage that a later query overwrites, so each entry point copies out
 * what it needs before it returns.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <tuple>

#include "engine/physics/collider_tree.h"

namespace tarnex {
namespace {

// Keeps an infinite cast finite: a direction component of 0 times infinity would be NaN, and a
// hit's fraction would lose its meaning.
constexpr float kLongestCast = 1e6f;

struct Match {
    Collider* collider;
    ShapeContact contact;
    /// From the query's centre to that of the collider's box, squared.
    float remoteness;
    Extent box;
    int layer;
    std::uint64_t id;
};

/// Peers create their colliders in different orders, so identity decides only between twins. Everything that decides
/// is copied into the match, so that sorting touches no collider.
bool Precedes(const Match& a, const Match& b) {
    // Compares field by field, and a later one counts only when all before it are equal. Two
    // overlaps at the same distance with remoteness 4 and 9 are settled by the 4.
    return std::tie(a.contact.distance, a.remoteness, a.box.min.x, a.box.min.y, a.box.max.x, a.box.max.y, a.layer,
                    a.id) < std::tie(b.contact.distance, b.remoteness, b.box.min.x, b.box.min.y, b.box.max.x,
                                     b.box.max.y, b.layer, b.id);
}

/// The colliders for whose shape `test` gives a contact, in order. Valid until the next query.
template <class Test>
std::span<const Match> Search(std::span<const ColliderTree::Candidate> candidates, Vec2 centre, Test test) {
    // Static so that its capacity is kept from query to query. Each type of test has its own
    // vector, as this is a template.
    static std::vector<Match> matches;
    matches.clear();
    for (const ColliderTree::Candidate& candidate : candidates) {
        if (const std::optional<ShapeContact> contact = test(*candidate.shape)) {
            const Extent& box = candidate.shape->Box();
            matches.push_back({candidate.collider, *contact, (box.Centre() - centre).LengthSquared(), box,
                               candidate.layer, candidate.id});
        }
    }
    // Sorting comes before any cut to the buffer's size, so a buffer of one gets the first match
    // in order.
    std::ranges::sort(matches, Precedes);
    return matches;
}

template <class Test>
std::span<const Match> Search(const Extent& area, Vec2 centre, LayerMask layers, Test test) {
    return Search(ColliderTree::Main().Near(area, layers), centre, test);
}

// An overlap has no distance to tell, so its matches all carry the same blank contact and are
// ordered by remoteness.
std::optional<ShapeContact> ContactIf(bool touching) { return touching ? std::optional(ShapeContact{}) : std::nullopt; }

std::span<const Match> SearchCircle(Vec2 centre, float radius, LayerMask layers) {
    // A negative radius counts as 0. The search box and the shape test must use the same radius,
    // or the box could miss colliders that the circle touches.
    radius = std::max(radius, 0.0f);
    return Search(Extent{centre, centre}.Grown(radius), centre, layers,
                  [&](const ColliderShape& shape) { return ContactIf(shape.TouchesCircle(centre, radius)); });
}

int Fill(std::span<const Match> matches, Physics::Colliders results) {
    // Five matches and a buffer of two give 2, not 5. Entries past the count keep what they held.
    const std::size_t count = std::min(matches.size(), results.size());
    for (std::size_t i = 0; i < count; ++i) results[i] = matches[i].collider;
    return static_cast<int>(count);
}

int Fill(std::span<const Match> matches, const CircleSweep& sweep, Physics::Hits results) {
    const std::size_t count = std::min(matches.size(), results.size());
    for (std::size_t i = 0; i < count; ++i) {
        const auto& [point, normal, distance] = matches[i].contact;
        // For a sweep from (0, 0) along (1, 0) with length 12, a contact at distance 3 has its
        // centroid at (3, 0) and the fraction 0.25.
        results[i] = {.centroid = sweep.origin + sweep.direction * distance,
                      .point = point,
                      .normal = normal,
                      .distance = distance,
                      .fraction = DivideOrZero(distance, sweep.length),
                      .collider = matches[i].collider};
    }
    return static_cast<int>(count);
}

}  // namespace

int Physics::OverlapPoint(Vec2 point, LayerMask layers, Colliders results) {
    const auto test = [&](const ColliderShape& shape) { return ContactIf(shape.Contains(point)); };
    return Fill(Search({point, point}, point, layers, test), results);
}

int Physics::OverlapCircle(Vec2 centre, float radius, LayerMask layers, Colliders results) {
    return Fill(SearchCircle(centre, radius, layers), results);
}

int Physics::OverlapBox(Vec2 centre, Vec2 size, float degrees, LayerMask layers, Colliders results) {
    static ColliderShape box;
    // The shape is reused between calls, so the box of the last call must go before this one is
    // added.
    box.Clear();
    box.AddBox(size, Mat4::Trs(centre, Quat::Euler(0, 0, degrees), Vec3::One()));
    // A box that comes out empty is asked about as the point at its centre.
    if (box.Box().Empty()) return OverlapPoint(centre, layers, results);
    const auto test = [&](const ColliderShape& shape) { return ContactIf(box.MeetingPoint(shape).has_value()); };
    return Fill(Search(box.Box(), centre, layers, test), results);
}

int Physics::OverlapArea(Vec2 cornerA, Vec2 cornerB, LayerMask layers, Colliders results) {
    // Corners (4, 1) and (0, 3) give the centre (2, 2) and the size (4, 2). Abs is what lets the
    // corners come in either order.
    return OverlapBox((cornerA + cornerB) / 2, Abs(cornerB - cornerA), 0, layers, results);
}

int Physics::OverlapCollider(const Collider& collider, LayerMask layers, Hits results) {
    const ColliderShape& own = collider.WorldShape();
    const auto test = [&](const ColliderShape& shape) -> std::optional<ShapeContact> {
        // The collider would meet itself, so its own shape is told by its address and left out.
        const std::optional<Vec2> point = &shape == &own ? std::nullopt : shape.MeetingPoint(own);
        if (!point) return std::nullopt;
        // The normal is the other shape's, taken where the two meet. No distance is given, so
        // remoteness from this collider's position sets the order.
        return ShapeContact{*point, shape.Nearest(*point).normal};
    };
    const Vec2 position = collider.GetObject().Position().XY();
    // A sweep without direction or length puts every hit's centroid at the collider's position.
    return Fill(Search(own.Box(), position, layers, test), CircleSweep{position, {}}, results);
}

bool Physics::AnyInCircle(Vec2 centre, float radius, LayerMask layers) {
    return !SearchCircle(centre, radius, layers).empty();
}

std::vector<Ref<Collider>> Physics::AllInCircle(Vec2 centre, float radius, LayerMask layers) {
    const std::span<const Match> matches = SearchCircle(centre, radius, layers);
    // Sized to the matches, so that none is cut off, and the references outlive the shared match
    // storage.
    std::vector<Ref<Collider>> colliders(matches.size());
    Fill(matches, colliders);
    return colliders;
}

int Physics::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, LayerMask layers, Hits results) {
    // Begins as a circle that stands still, and stays so when the direction has no length or the
    // distance isn't positive. Otherwise direction (3, 4) with distance 10 becomes (0.6, 0.8) with
    // length 10.
    CircleSweep sweep{origin, {}, 0, std::max(radius, 0.0f)};
    if (const float size = direction.Length(); size > 0 && distance > 0) {
        sweep.direction = direction / size;
        sweep.length = std::min(distance, kLongestCast);
    }
    const auto test = [&](const ColliderShape& shape) { return shape.Cast(sweep); };
    return Fill(Search(ColliderTree::Main().Along(sweep, layers), origin, test), sweep, results);
}

int Physics::RayCast(Vec2 origin, Vec2 direction, float distance, LayerMask layers, Hits results) {
    return CircleCast(origin, 0, direction, distance, layers, results);
}

int Physics::LineCast(Vec2 from, Vec2 to, LayerMask layers, Hits results) {
    // The direction goes in at full length, since CircleCast scales it. Equal ends make a cast
    // that stands still at that point.
    return RayCast(from, to - from, Distance(from, to), layers, results);
}

}  // namespace tarnex
