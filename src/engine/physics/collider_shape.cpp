/*
 * Holds the geometry behind collider queries: a shape is either a circle or a list of directed
 * edges from closed paths, already in world space. Edges are stored in the order they are added,
 * and each run of them has a box that lets `ForEdgesNear` skip distant parts. Overlap tests rest
 * on `Contains` and the distance to edges. `Cast` first settles a sweep that touches at its start,
 * because the helpers that find later contacts assume a start outside the solid.
 */
#include "engine/physics/collider_shape.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarnex {
namespace {

constexpr std::size_t kEdgesPerRun = 8;
// Stands in where two points coincide and give no direction, so that a normal still has length 1.
constexpr Vec2 kAnyNormal{0, 1};

Vec2 UnitOr(Vec2 v, Vec2 fallback) {
    const float length = v.Length();
    return length > 0 ? v / length : fallback;
}

Extent Around(Vec2 point, float margin) { return Extent{point, point}.Grown(margin); }

// The ends must differ, or this divides by zero; `AddPath` stores no edge without length. From (0,
// 0) to (4, 0), the point (6, 3) gives 24 / 16 = 1.5, clamped to 1, so the end (4, 0) is nearest.
Vec2 NearestOnSegment(Vec2 from, Vec2 to, Vec2 point) {
    const Vec2 along = to - from;
    return from + along * std::clamp(Dot(point - from, along) / along.LengthSquared(), 0.0f, 1.0f);
}

/// How far a sweep that starts outside a disc travels until its centre enters it.
std::optional<float> EnterDisc(const CircleSweep& sweep, Vec2 centre, float radius) {
    const Vec2 offset = centre - sweep.origin;
    const float ahead = Dot(offset, sweep.direction);
    const float aside = Cross(sweep.direction, offset);
    if (ahead <= 0 || std::abs(aside) > radius) return std::nullopt;
    // With the centre 10 ahead and 3 aside and a radius of 5, the disc is entered after 10 - 4 =
    // 6. The clamp absorbs rounding when the start is all but touching.
    return std::max(0.0f, ahead - std::sqrt(radius * radius - aside * aside));
}

/// The contact of a sweep with the flat side of a segment, leaving out its ends.
std::optional<ShapeContact> CastSide(const CircleSweep& sweep, Vec2 from, Vec2 to) {
    Vec2 normal = UnitOr({to.y - from.y, from.x - to.x}, kAnyNormal);
    float height = Dot(sweep.origin - from, normal);
    // A sweep that starts outside meets the outline first from outside, so the side it is on is the outward one.
    if (height < 0) {
        normal = -normal;
        height = -height;
    }
    // How much height is lost per unit of travel. At zero or below, the sweep runs along the edge
    // or away from it.
    const float approach = -Dot(sweep.direction, normal);
    if (approach <= 0) return std::nullopt;

    // The line that the touching point of the circle travels must pass between the ends. Two edges compute the same
    // number for the corner they share, so a ray cannot slip between them.
    const Vec2 start = sweep.origin - normal * sweep.radius;
    const float sideOfFrom = Cross(sweep.direction, from - start);
    const float sideOfTo = Cross(sweep.direction, to - start);
    // Zero counts as between the ends, so a ray straight through a corner isn't turned down by
    // both edges.
    if ((sideOfFrom > 0 && sideOfTo > 0) || (sideOfFrom < 0 && sideOfTo < 0)) return std::nullopt;

    // From height 5 with radius 1 and an approach of 0.5, the circle touches after 4 / 0.5 = 8.
    const float distance = (height - sweep.radius) / approach;
    if (distance >= 0) return ShapeContact{start + sweep.direction * distance, normal, distance};
    // Rounding can leave a circle that was just found clear a hair inside the edge it rests on.
    const Vec2 nearest = NearestOnSegment(from, to, sweep.origin);
    if (Distance(nearest, sweep.origin) > sweep.radius + kOnOutline) return std::nullopt;
    return ShapeContact{nearest, normal, 0};
}

}  // namespace

void Extent::Include(Vec2 point) {
    min = Min(min, point);
    max = Max(max, point);
}

Extent Extent::Grown(float margin) const {
    return {{min.x - margin, min.y - margin}, {max.x + margin, max.y + margin}};
}

Extent CircleSweep::Area() const {
    Extent area{origin, origin};
    area.Include(origin + direction * length);
    return area.Grown(radius);
}

// `Clear` comes first so that no edges are left beside the circle. `AddPath` doesn't reset
// `round`, so going from a circle to paths needs a `Clear` too.
void ColliderShape::SetCircle(Vec2 newCentre, float newRadius) {
    Clear();
    round = true;
    centre = newCentre;
    radius = newRadius;
    box = Around(centre, radius);
}

void ColliderShape::Clear() {
    box = {};
    round = false;
    edges.clear();
    runs.clear();
}

void ColliderShape::AddPath(std::span<const Vec2> points, const Mat4& toWorld) {
    if (points.size() < 3) return;
    // Starting at the last point makes the first edge the one that closes the path.
    Vec2 from = toWorld.TransformPoint(points.back()).XY();
    for (const Vec2 point : points) {
        const Vec2 to = toWorld.TransformPoint(point).XY();
        // Skips repeated points, and NaNs too, since no comparison with one holds. `from` stays
        // put, so the next edge joins on to the last one kept.
        if (!((to - from).LengthSquared() > 0)) continue;
        // Edge `i` belongs to run `i / 8`, even across paths; `ForEdgesNear` finds a run's edges
        // by this rule alone.
        if (edges.size() % kEdgesPerRun == 0) runs.emplace_back();
        edges.push_back({from, to});
        runs.back().Include(from);
        runs.back().Include(to);
        // The path is closed, so each `from` is covered as the `to` of another edge.
        box.Include(to);
        from = to;
    }
}

void ColliderShape::AddBox(Vec2 size, const Mat4& toWorld) {
    const Vec2 half = size / 2;
    // The corners must go round in turn, or the outline would cross itself. A size of 2 by 4 gives
    // (-1, -2), (1, -2), (1, 2), (-1, 2).
    AddPath(std::array{-half, half.WithY(-half.y), half, half.WithX(-half.x)}, toWorld);
}

// A touched run is visited whole, so `visit` also gets edges outside the area and has to test each
// one itself.
template <class Visit>
void ColliderShape::ForEdgesNear(const Extent& area, Visit visit) const {
    for (std::size_t run = 0; run < runs.size(); ++run) {
        if (!runs[run].Touches(area)) continue;
        const std::size_t end = std::min(edges.size(), (run + 1) * kEdgesPerRun);
        for (std::size_t i = run * kEdgesPerRun; i < end; ++i) visit(edges[i]);
    }
}

bool ColliderShape::Contains(Vec2 point) const {
    if (!box.Touches({point, point})) return false;
    if (round) return (point - centre).LengthSquared() <= radius * radius;
    bool inside = false;
    // Counts the edges crossed on the way from the point towards greater x; an odd number means
    // inside. From the middle of a box only the right side counts, so the result flips once.
    ForEdgesNear({point, {kMaxFloat, point.y}}, [&](const Edge& edge) {
        // An end level with the point counts as below it. A corner between a lower and a higher
        // edge is thus counted once, and level edges not at all.
        const bool rising = edge.to.y > point.y;
        if (rising == (edge.from.y > point.y)) return;
        // Taken from the lower end, so that two shapes which share this edge agree on who has the points on it.
        const Vec2 low = rising ? edge.from : edge.to;
        const Vec2 high = rising ? edge.to : edge.from;
        if (Cross(high - low, point - low) > 0) inside = !inside;
    });
    return inside;
}

bool ColliderShape::TouchesCircle(Vec2 otherCentre, float otherRadius) const {
    const Extent area = Around(otherCentre, otherRadius);
    if (!box.Touches(area)) return false;
    if (round) return (otherCentre - centre).LengthSquared() <= (radius + otherRadius) * (radius + otherRadius);
    bool touches = false;
    ForEdgesNear(area, [&](const Edge& edge) {
        touches = touches || (NearestOnSegment(edge.from, edge.to, otherCentre) - otherCentre).LengthSquared() <=
                                 otherRadius * otherRadius;
    });
    // A circle deep inside the solid reaches no edge, so its centre decides.
    return touches || Contains(otherCentre);
}

ShapeContact ColliderShape::Nearest(Vec2 point) const {
    if (round) {
        const Vec2 normal = UnitOr(point - centre, kAnyNormal);
        return {centre + normal * radius, normal};
    }
    const Edge* nearestEdge = &edges.front();
    Vec2 nearest = nearestEdge->from;
    for (const Edge& edge : edges) {
        const Vec2 candidate = NearestOnSegment(edge.from, edge.to, point);
        if ((candidate - point).LengthSquared() < (nearest - point).LengthSquared()) {
            nearest = candidate;
            nearestEdge = &edge;
        }
    }
    if ((nearest - point).LengthSquared() > kOnOutline * kOnOutline) {
        // From inside, the way out leads towards the outline; from outside, it leads from the
        // outline to the point.
        return {nearest, UnitOr(Contains(point) ? nearest - point : point - nearest, kAnyNormal)};
    }
    // On the outline itself: the outside is the side of the edge where a probe finds no solid.
    const Vec2 along = nearestEdge->to - nearestEdge->from;
    const Vec2 side = UnitOr({along.y, -along.x}, kAnyNormal);
    // Probes from the middle of the edge, since `nearest` may be a corner, where a neighbouring
    // edge could sway the answer.
    const Vec2 probe = nearestEdge->from + along * 0.5f + side * kOnOutline;
    return {nearest, Contains(probe) ? -side : side};
}

std::optional<ShapeContact> ColliderShape::Cast(const CircleSweep& sweep) const {
    if (TouchesCircle(sweep.origin, sweep.radius)) {
        ShapeContact contact = Nearest(sweep.origin);
        // With the origin inside the solid, the contact is the origin itself, while the normal
        // still points to the nearest way out.
        if (Contains(sweep.origin)) contact.point = sweep.origin;
        return contact;
    }
    if (!round) return CastOutline(sweep);

    // Growing the disc by the sweep's radius turns the moving circle into a ray. Radii 2 and 1
    // with the centre 10 straight ahead give a distance of 7.
    const std::optional<float> distance = EnterDisc(sweep, centre, radius + sweep.radius);
    if (!distance || *distance > sweep.length) return std::nullopt;
    ShapeContact contact = Nearest(sweep.origin + sweep.direction * *distance);
    contact.distance = *distance;
    return contact;
}

std::optional<ShapeContact> ColliderShape::CastOutline(const CircleSweep& sweep) const {
    std::optional<ShapeContact> first;
    // The first contact must lie within the sweep's length, and later ones must be strictly
    // nearer, so on a tie the earlier one stays.
    const auto isFirst = [&](float distance) { return first ? distance < first->distance : distance <= sweep.length; };
    const float width = sweep.radius + kOnOutline;
    ForEdgesNear(sweep.Area().Grown(kOnOutline), [&](const Edge& edge) {
        const float fromAside = Cross(sweep.direction, edge.from - sweep.origin);
        const float toAside = Cross(sweep.direction, edge.to - sweep.origin);
        // Both ends lie beyond the same side of the swept band, so the edge can't be met.
        if (std::min(fromAside, toAside) > width || std::max(fromAside, toAside) < -width) return;

        if (const auto side = CastSide(sweep, edge.from, edge.to); side && isFirst(side->distance)) first = side;
        // A ray needs no test against corners, as `CastSide` accepts the ends of an edge.
        if (sweep.radius <= 0) return;
        // Every corner is the start of exactly one edge.
        if (const auto distance = EnterDisc(sweep, edge.from, sweep.radius); distance && isFirst(*distance)) {
            const Vec2 centreThen = sweep.origin + sweep.direction * *distance;
            first = ShapeContact{edge.from, UnitOr(centreThen - edge.from, kAnyNormal), *distance};
        }
    });
    return first;
}

std::optional<Vec2> ColliderShape::MeetingPoint(const ColliderShape& other) const {
    if (!box.Touches(other.box)) return std::nullopt;
    if (other.round) {
        if (!TouchesCircle(other.centre, other.radius)) return std::nullopt;
        return Contains(other.centre) ? other.centre : Nearest(other.centre).point;
    }
    // `other` has no round outline here, so the swapped call ends in the branch above and doesn't
    // swap again.
    if (round) return other.MeetingPoint(*this);
    if (const auto crossing = MeanCrossing(other)) return crossing;
    // Without crossings, one outline may lie wholly inside the other, so corners are tried both
    // ways.
    if (const auto corner = CornerInside(other)) return corner;
    return other.CornerInside(*this);
}

std::optional<Vec2> ColliderShape::MeanCrossing(const ColliderShape& other) const {
    Vec2 sum;
    float count = 0;
    ForEdgesNear(other.box, [&](const Edge& mine) {
        Extent area{mine.from, mine.from};
        area.Include(mine.to);
        const Vec2 along = mine.to - mine.from;
        other.ForEdgesNear(area, [&](const Edge& theirs) {
            const Vec2 across = theirs.to - theirs.from;
            const float turn = Cross(along, across);
            // Parallel edges have no single crossing, and the divisions below would be by zero.
            if (turn == 0) return;
            // Both results are shares of an edge's length. For (0, 0) to (4, 0) against (1, -1) to
            // (1, 1), `turn` is 8 and the shares are 0.25 and 0.5, which puts the crossing at (1,
            // 0).
            const float onMine = Cross(theirs.from - mine.from, across) / turn;
            const float onTheirs = Cross(theirs.from - mine.from, along) / turn;
            if (onMine < 0 || onMine > 1 || onTheirs < 0 || onTheirs > 1) return;
            sum += mine.from + along * onMine;
            ++count;
        });
    });
    if (count == 0) return std::nullopt;
    // Boxes from (0, 0) to (1, 1) and from (0.5, 0.5) to (1.5, 1.5) cross at (1, 0.5) and (0.5,
    // 1), so they meet at (0.75, 0.75).
    return sum / count;
}

std::optional<Vec2> ColliderShape::CornerInside(const ColliderShape& other) const {
    std::optional<Vec2> corner;
    // A corner outside the other's box can't be inside its solid, so the runs away from that box
    // are skipped.
    ForEdgesNear(other.box, [&](const Edge& edge) {
        if (!corner && other.Contains(edge.from)) corner = edge.from;
    });
    return corner;
}

}  // namespace tarnex
