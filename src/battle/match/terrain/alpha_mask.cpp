/*
 * Cuts holes into byte masks of ground and does the rectangle arithmetic for it. StampCut finds
 * the texels its stamp can reach, copies them into a patch and lowers their alpha in Run; the
 * caller then pastes the patch back at Reach. Ranges are half-open, and Set turns an empty or
 * inverted one into the cleared rectangle, so Overlap gives either a real area or an unset one.
 */
#include "battle/match/terrain/alpha_mask.h"

#include <algorithm>

namespace tarnex {
namespace {

// A range with equal ends holds nothing, so it takes the added range whole: [0, 0) plus [5, 6)
// gives [5, 6), where a plain minimum would give [0, 6).
void GrowRange(int& min, int& max, int addedMin, int addedMax) {
    const bool empty = min == max;
    min = empty ? addedMin : std::min(min, addedMin);
    max = empty ? addedMax : std::max(max, addedMax);
}

CarveRect ReachOf(const Mat4& stampToMask, const AlphaMask& mask) {
    Vec2 min{kInfinity, kInfinity}, max = -min;
    for (const Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
        const Vec2 mapped = stampToMask.TransformPoint(corner).XY();
        min = Min(min, mapped);
        max = Max(max, mapped);
    }
    // Negated so that a NaN, which fails each comparison, also ends as unset.
    if (!(min.x < max.x && min.y < max.y)) return {};
    const Vec2 size(mask.width, mask.height);
    min = min * size;
    max = max * size;
    // Rounds outwards so that partly covered texels count: 2.3 to 5.1 becomes [2, 6).
    return mask.Whole().Overlap({FloorToInt(min.x), CeilToInt(max.x), FloorToInt(min.y), CeilToInt(max.y)});
}

}  // namespace

CarveRect CarveRect::Grown(int margin) const {
    return IsSet() ? CarveRect{MinX - margin, MaxX + margin, MinY - margin, MaxY + margin} : *this;
}

CarveRect CarveRect::Overlap(const CarveRect& other) const {
    CarveRect both;
    both.Set(std::max(MinX, other.MinX), std::min(MaxX, other.MaxX), std::max(MinY, other.MinY),
             std::min(MaxY, other.MaxY));
    return both;
}

void CarveRect::Set(int minX, int maxX, int minY, int maxY) {
    *this = minX < maxX && minY < maxY ? CarveRect{minX, maxX, minY, maxY} : CarveRect{};
}

void CarveRect::Add(int minX, int maxX, int minY, int maxY) {
    GrowRange(MinX, MaxX, minX, maxX);
    GrowRange(MinY, MaxY, minY, maxY);
}

AlphaMask AlphaMask::Filled(int width, int height, std::uint8_t alpha) {
    return {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, alpha)};
}

bool AlphaMask::IsValid() const {
    return width > 0 && height > 0 && data.size() >= static_cast<std::size_t>(width) * height;
}

int AlphaMask::CountSolid() const {
    if (!IsValid()) return 0;
    const auto isSolid = [](std::uint8_t alpha) { return alpha >= kSolid; };
    return static_cast<int>(std::count_if(data.begin(), data.begin() + Whole().Area(), isSolid));
}

AlphaMask AlphaMask::Copy(const CarveRect& rect) const {
    AlphaMask copy = Filled(rect.SizeX(), rect.SizeY());
    // Places the whole mask in the copy's coordinates and lets Paste clip it; with a MinX of -1,
    // the mask's column 0 lands in column 1 and the copy's column 0 stays empty.
    copy.Paste(*this, {-rect.MinX, width - rect.MinX, -rect.MinY, height - rect.MinY});
    return copy;
}

CarveRect AlphaMask::Paste(const AlphaMask& patch, const CarveRect& rect) {
    const CarveRect inside = Whole().Overlap(rect);
    for (int y = inside.MinY; y < inside.MaxY; ++y) {
        const std::size_t from = static_cast<std::size_t>(y - rect.MinY) * patch.width + (inside.MinX - rect.MinX);
        std::copy_n(&patch.data[from], inside.SizeX(), &At(inside.MinX, y));
    }
    return inside;
}

StampCut::StampCut(const AlphaMask& mask, const AlphaMask& stamp, const Mat4& stampToMask, float hardness)
    : stamp(&stamp),
      maskToStamp(stampToMask.Inverse()),
      texelSize(1.0f / mask.width, 1.0f / mask.height),
      hardness(hardness),
      reach(ReachOf(stampToMask, mask)),
      patch(mask.Copy(reach)) {}

void StampCut::Run() {
    for (int y = reach.MinY; y < reach.MaxY; ++y) {
        for (int x = reach.MinX; x < reach.MaxX; ++x) {
            const Vec2 centre = texelSize * 0.5f + texelSize * Vec2(x, y);
            const Vec2 uv = maskToStamp.TransformPoint(centre).XY();
            // Reach is a box, so a turned stamp leaves texels in its corners that it does not
            // cover.
            if (!Rect(0, 0, 1, 1).Contains(uv)) continue;
            std::uint8_t& alpha = patch.At(x - reach.MinX, y - reach.MinY);
            // A full texel under a full stamp at hardness 0.5 becomes 127, just below kSolid.
            alpha = AlphaMask::ToByte(AlphaMask::ToFloat(alpha) - SampleStamp(uv) * hardness);
        }
    }
}

float StampCut::SampleStamp(Vec2 uv) const {
    // A coordinate of exactly 1 would give the column past the end.
    const int column = std::min(static_cast<int>(uv.x * stamp->width), stamp->width - 1);
    const int row = std::min(static_cast<int>(uv.y * stamp->height), stamp->height - 1);
    return stamp->At(column, row) / 255.0f;
}

}  // namespace tarnex
