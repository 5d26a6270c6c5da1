#pragma once

#include <vector>

#include "battle/match/terrain/alpha_mask.h"

namespace tarnex {

/// Traces the solid part of one cell of a mask by marching squares. Texels beyond the cell count as empty, so every
/// outline closes inside it. It works on its own copy of the texels, so `Run` may be on any thread.
class CarveColliderBuilder {
public:
    using Outline = std::vector<Vec2>;

    /// Steps that differ by less than `weld` (squared) merge, and so do directions whose cosine is above `detail`.
    CarveColliderBuilder(const AlphaMask& mask, const CarveRect& cell, float weld, float detail);

    void Run();

    /// In texels of the whole mask.
    [[nodiscard]] const std::vector<Outline>& Outlines() const { return outlines; }

private:
    enum Edge : std::uint8_t { kLower, kUpper, kLeft, kRight };

    [[nodiscard]] int CornersOf(int x, int y) const;
    [[nodiscard]] Vec2 Crossing(int x, int y, Edge edge) const;
    [[nodiscard]] Outline Trace(int x, int y, Edge edge);
    void Weld(Outline& line) const;
    void Optimize(Outline& line) const;

    /// The cell with an empty border of one texel. The square (x, y) has the texel (x, y) as its lower left corner.
    AlphaMask texels;
    /// For each square, a bit for each edge whose crossing is already part of an outline.
    AlphaMask used;
    CarveRect area;
    float weld;
    float detail;
    std::vector<Outline> outlines;
};

}  // namespace tarnex
