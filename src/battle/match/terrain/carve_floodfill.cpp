/*
 * Finds the connected groups of solid texels in a window of a mask and turns them into the pieces
 * of a split. The constructor first floods inwards from the sides where the mask goes on, then
 * collects what is left as islands. Both passes take texels through `Claim`, which marks each one,
 * so none lands in two groups. `TakeGroups` empties the list of islands, so a second call returns
 * nothing.
 */
#include "battle/match/terrain/carve_floodfill.h"

#include <ranges>

namespace tarnex {

void CarveSplitGroup::Add(CarveFloodfillPixel pixel) {
    Pixels.push_back(pixel);
    Rect.Add(pixel.X, pixel.Y);
}

AlphaMask CarveSplitGroup::CutFrom(const AlphaMask& source) const {
    AlphaMask piece = AlphaMask::Filled(Rect.SizeX(), Rect.SizeY());
    for (const auto [x, y] : Pixels) piece.At(x - Rect.MinX, y - Rect.MinY) = source.At(x, y);
    return piece;
}

CarveFloodfill::CarveFloodfill(const AlphaMask& mask, const CarveRect& wanted)
    : window(mask.Whole().Overlap(wanted)), cells(mask.Copy(window)) {
    // From here on the copy holds `Cell` values instead of alpha.
    for (std::uint8_t& cell : cells.data) cell = cell >= AlphaMask::kSolid ? kSolid : kEmpty;

    for (int y = window.MinY; y < window.MaxY; ++y) {
        // A side on the mask's own edge is not flooded, as no ground lies beyond it. In a mask 100
        // wide, a window from 0 to 60 floods only its right side, at x = 59.
        if (window.MinX > 0) Fill(window.MinX, y, border);
        if (window.MaxX < mask.width) Fill(window.MaxX - 1, y, border);
    }
    for (int x = window.MinX; x < window.MaxX; ++x) {
        if (window.MinY > 0) Fill(x, window.MinY, border);
        if (window.MaxY < mask.height) Fill(x, window.MaxY - 1, border);
    }
    for (int y = 0; y < cells.height; ++y) {
        for (int x = 0; x < cells.width; ++x) {
            if (cells.At(x, y) == kSolid) Fill(window.MinX + x, window.MinY + y, islands.emplace_back());
        }
    }
}

std::vector<CarveSplitGroup> CarveFloodfill::TakeGroups(int minPixels, bool feather) {
    std::vector<CarveSplitGroup> groups;
    for (Island& island : islands | std::views::reverse) {
        if (std::ssize(island) <= minPixels) continue;
        const std::size_t solidCount = island.size();
        // The count is fixed before the loop, so that the texels it appends do not spread further.
        // A soft texel between two islands goes to the one handled first.
        for (std::size_t i = 0; feather && i < solidCount; ++i) ClaimNeighbours(island[i], kEmpty, island);

        CarveSplitGroup& group = groups.emplace_back();
        for (const CarveFloodfillPixel pixel : island) group.Add(pixel);
        // Leaves an empty margin around the piece. The rectangle may reach past the mask, but
        // `CutFrom` reads the source only at `Pixels`.
        if (!feather) group.Rect = group.Rect.Grown(1);
    }
    islands.clear();
    return groups;
}

void CarveFloodfill::Claim(int x, int y, Cell wanted, Island& island) {
    if (!window.Contains(x, y)) return;
    std::uint8_t& cell = cells.At(x - window.MinX, y - window.MinY);
    if (cell != wanted) return;
    cell = kClaimed;
    island.push_back({x, y});
}

void CarveFloodfill::ClaimNeighbours(CarveFloodfillPixel pixel, Cell wanted, Island& island) {
    Claim(pixel.X - 1, pixel.Y, wanted, island);
    Claim(pixel.X + 1, pixel.Y, wanted, island);
    Claim(pixel.X, pixel.Y - 1, wanted, island);
    Claim(pixel.X, pixel.Y + 1, wanted, island);
}

void CarveFloodfill::Fill(int x, int y, Island& island) {
    // The island's own tail is the list of texels whose neighbours are still to be seen.
    std::size_t next = island.size();
    Claim(x, y, kSolid, island);
    while (next < island.size()) ClaimNeighbours(island[next++], kSolid, island);
}

}  // namespace tarnex
