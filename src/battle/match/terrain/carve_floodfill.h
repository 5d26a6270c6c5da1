#pragma once

#include <vector>

#include "battle/match/terrain/alpha_mask.h"

namespace tarnex {

struct CarveFloodfillPixel {
    int X = 0, Y = 0;
};

/// The texels that go into one piece of a split.
struct CarveSplitGroup {
    void Add(CarveFloodfillPixel pixel);
    /// As large as `Rect`: the source's values at the group's texels, and empty elsewhere.
    [[nodiscard]] AlphaMask CutFrom(const AlphaMask& source) const;

    std::vector<CarveFloodfillPixel> Pixels;
    CarveRect Rect;
};

/// The islands of solid texels in a window of a mask. Texels connect sideways and upwards, not diagonally.
class CarveFloodfill {
public:
    using Island = std::vector<CarveFloodfillPixel>;

    CarveFloodfill(const AlphaMask& mask, const CarveRect& window);

    /// Those that end inside the window or at the mask's own edge.
    [[nodiscard]] const std::vector<Island>& Islands() const { return islands; }
    /// Everything that may go on beyond the window, over the whole window. It can be empty.
    [[nodiscard]] CarveSplitGroup BorderGroup() const { return {border, window}; }
    /// A group for each island of more than `minPixels`, last found first. `feather` keeps a texel of their soft edge.
    [[nodiscard]] std::vector<CarveSplitGroup> TakeGroups(int minPixels, bool feather);

private:
    enum Cell : std::uint8_t { kEmpty, kSolid, kClaimed };

    void Claim(int x, int y, Cell wanted, Island& island);
    void ClaimNeighbours(CarveFloodfillPixel pixel, Cell wanted, Island& island);
    void Fill(int x, int y, Island& island);

    CarveRect window;
    AlphaMask cells;
    Island border;
    std::vector<Island> islands;
};

}  // namespace tarnex
