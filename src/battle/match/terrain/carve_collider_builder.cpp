/*
 * Turns the solid texels of one cell into closed outlines by marching squares. Run visits each
 * square of four texels, starts a trace at each crossed edge not yet marked in used, thins the
 * line with Weld and then Optimize, and drops the repeated last point. The empty border of texels
 * keeps a trace from leaving the grid.
 */
#include "battle/match/terrain/carve_collider_builder.h"

#include <array>

namespace tarnex {
namespace {

// The corners of a square: 1 lower left, 2 lower right, 4 upper left, 8 upper right.
constexpr int kLowerLeftAndUpperRight = 9;
constexpr int kLowerRightAndUpperLeft = 6;
/// The two corners of the lower, upper, left and right edge.
constexpr std::array<int, 4> kCornersOfEdge{1 | 2, 4 | 8, 1 | 4, 2 | 8};

constexpr bool IsCrossed(int corners, int edge) {
    const int solid = corners & kCornersOfEdge[edge];
    return solid != 0 && solid != kCornersOfEdge[edge];
}

/// Where an outline that enters a square at `edge` leaves it. Corners that touch only diagonally stay apart.
constexpr int OtherEnd(int corners, int edge) {
    // With lower left and upper right solid, lower (0) pairs with left (2) and upper (1) with
    // right (3); the other diagonal pairs lower with right and upper with left.
    if (corners == kLowerLeftAndUpperRight) return edge ^ 2;
    if (corners == kLowerRightAndUpperLeft) return edge ^ 3;
    int other = 0;
    while (other == edge || !IsCrossed(corners, other)) ++other;
    return other;
}

}  // namespace

// The first Copy drops the neighbours' texels and the second adds the border; growing the cell and
// copying once would let neighbouring ground in.
CarveColliderBuilder::CarveColliderBuilder(const AlphaMask& mask, const CarveRect& cell, float weld, float detail)
    : texels(mask.Copy(cell).Copy({-1, cell.SizeX() + 1, -1, cell.SizeY() + 1})),
      used(AlphaMask::Filled(texels.width, texels.height)),
      area(cell.Grown(1)),
      weld(weld),
      detail(detail) {}

void CarveColliderBuilder::Run() {
    for (int y = 0; y + 1 < texels.height; ++y) {
        for (int x = 0; x + 1 < texels.width; ++x) {
            const int corners = CornersOf(x, y);
            if (corners == 0 || corners == 15) continue;
            for (const Edge edge : {kLower, kUpper, kLeft, kRight}) {
                if (!IsCrossed(corners, edge) || (used.At(x, y) >> edge & 1) != 0) continue;
                Outline line = Trace(x, y, edge);
                Weld(line);
                Optimize(line);
                line.pop_back();  // It repeats the first.
                if (line.size() > 1) outlines.push_back(std::move(line));
            }
        }
    }
}

int CarveColliderBuilder::CornersOf(int x, int y) const {
    const auto solid = [&](int dx, int dy) { return texels.At(x + dx, y + dy) >= AlphaMask::kSolid ? 1 : 0; };
    return solid(0, 0) | solid(1, 0) << 1 | solid(0, 1) << 2 | solid(1, 1) << 3;
}

Vec2 CarveColliderBuilder::Crossing(int x, int y, Edge edge) const {
    const bool horizontal = edge == kLower || edge == kUpper;
    x += edge == kRight ? 1 : 0;
    y += edge == kUpper ? 1 : 0;
    const float from = texels.At(x, y), to = horizontal ? texels.At(x + 1, y) : texels.At(x, y + 1);
    // The point where the alpha passes 128: from 200 to 56 it lies at 72 / 144 = 0.5. Only crossed
    // edges come here, so the two values differ.
    const float along = (from - AlphaMask::kSolid) / (from - to);
    return Vec2(area.MinX + x + 0.5f, area.MinY + y + 0.5f) + (horizontal ? Vec2(along, 0) : Vec2(0, along));
}

CarveColliderBuilder::Outline CarveColliderBuilder::Trace(int x, int y, Edge edge) {
    Outline line{Crossing(x, y, edge)};
    // Returning to the starting edge finds its bit set, and by then the last point repeats the
    // first.
    while ((used.At(x, y) >> edge & 1) == 0) {
        const auto exit = static_cast<Edge>(OtherEnd(CornersOf(x, y), edge));
        line.push_back(Crossing(x, y, exit));
        used.At(x, y) |= 1 << edge | 1 << exit;
        x += (exit == kRight) - (exit == kLeft);
        y += (exit == kUpper) - (exit == kLower);
        // The next square meets the same edge from its other side: right (3) becomes left (2).
        edge = static_cast<Edge>(exit ^ 1);
    }
    return line;
}

// Works in place, with last as the end of what is kept. Points (0, 0), (1, 0), (2, 0), (2, 1)
// become (0, 0), (2, 0), (2, 1), because the second step equals the first.
void CarveColliderBuilder::Weld(Outline& line) const {
    Vec2 step = line[1] - line[0];
    std::size_t last = 1;
    for (std::size_t i = 2; i < line.size(); ++i) {
        const Vec2 next = line[i] - line[last];
        if ((next - step).LengthSquared() >= weld) {
            step = next;
            ++last;
        }
        line[last] = line[i];
    }
    line.resize(last + 1);
}

void CarveColliderBuilder::Optimize(Outline& line) const {
    if (detail >= 1 || line.size() <= 2) return;
    std::size_t last = 1;
    // Leaves out the closing point, which is put back after the loop. At a detail of 0.9 a turn of
    // 45 degrees (cosine 0.71) keeps its corner and one of 10 degrees (0.98) loses it.
    for (std::size_t i = 2; i + 1 < line.size(); ++i) {
        const Vec2 soFar = (line[last] - line[last - 1]).Normalized(), onward = (line[i] - line[last]).Normalized();
        if (Dot(soFar, onward) <= detail) ++last;
        line[last] = line[i];
    }
    line[++last] = line.back();
    line.resize(last + 1);
}

}  // namespace tarnex
