#pragma once

#include <optional>
#include <span>
#include <vector>

#include "base/math.h"

namespace tarnex {

/// Closer to an outline than this, a point is on it: the direction to it is rounding noise.
constexpr float kOnOutline = 1e-4f;

/// An axis-aligned 2-D box. The default one is empty and grows with `Include`.
struct Extent {
    Vec2 min{kMaxFloat, kMaxFloat};
    Vec2 max{-kMaxFloat, -kMaxFloat};

    void Include(Vec2 point);
    [[nodiscard]] Extent Grown(float margin) const;
    [[nodiscard]] Vec2 Centre() const { return (min + max) / 2; }
    [[nodiscard]] bool Empty() const { return !(min.x <= max.x && min.y <= max.y); }
    [[nodiscard]] bool Touches(const Extent& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y;
    }
};

/// A circle that moves along a straight line; a ray when its radius is 0.
struct CircleSweep {
    Vec2 origin;
    Vec2 direction;  ///< Of length 1, or zero together with `length`.
    float length = 0;
    float radius = 0;

    [[nodiscard]] Extent Area() const;
};

/// Where something meets a shape.
struct ShapeContact {
    Vec2 point;
    Vec2 normal;  ///< Out of the shape's solid part.
    float distance = 0;
};

/// A solid area in world space: a circle, or whatever an odd number of closed paths enclose, whichever way they wind.
class ColliderShape {
public:
    void SetCircle(Vec2 centre, float radius);
    /// Empties the shape and keeps its memory.
    void Clear();
    /// Paths of fewer than three points enclose nothing and are ignored.
    void AddPath(std::span<const Vec2> points, const Mat4& toWorld);
    void AddBox(Vec2 size, const Mat4& toWorld);

    [[nodiscard]] const Extent& Box() const { return box; }
    [[nodiscard]] bool Contains(Vec2 point) const;
    [[nodiscard]] bool TouchesCircle(Vec2 otherCentre, float otherRadius) const;
    /// Where two overlapping shapes meet: the mean of their outlines' crossings, or else a point inside both.
    [[nodiscard]] std::optional<Vec2> MeetingPoint(const ColliderShape& other) const;
    /// The first contact of the sweep: at distance 0 when it already touches at its origin.
    [[nodiscard]] std::optional<ShapeContact> Cast(const CircleSweep& sweep) const;
    /// The point of the outline that is nearest to `point`. The shape must not be empty.
    [[nodiscard]] ShapeContact Nearest(Vec2 point) const;

private:
    struct Edge {
        Vec2 from;
        Vec2 to;
    };

    /// Calls `visit` with at least every edge that passes through `area`.
    template <class Visit>
    void ForEdgesNear(const Extent& area, Visit visit) const;
    [[nodiscard]] std::optional<ShapeContact> CastOutline(const CircleSweep& sweep) const;
    [[nodiscard]] std::optional<Vec2> MeanCrossing(const ColliderShape& other) const;
    [[nodiscard]] std::optional<Vec2> CornerInside(const ColliderShape& other) const;

    Extent box;
    bool round = false;
    Vec2 centre;
    float radius = 0;
    std::vector<Edge> edges;
    /// The box of each run of a few neighbouring edges, so that a long outline is mostly skipped.
    std::vector<Extent> runs;
};

}  // namespace tarnex
