/*
 * Reads a font through FreeType and bakes its glyphs into signed distance fields. Glyphs are
 * loaded in unscaled font units, and `emsPerUnit` turns them into ems. To bake, `FlatOutline`
 * breaks the contours into straight pieces, and `EdgeSamples` measures every texel against them
 * and encodes the result as bytes. Every load overwrites the face's single glyph slot, so a method
 * must take what it needs before the next load.
 */
#include "engine/text/font_face.h"

#include <freetype/freetype.h>
#include <freetype/ftoutln.h>

#include <algorithm>
#include <cmath>

#include "base/files.h"
#include "base/math.h"

namespace tarnex {
namespace {

/// A glyph's contours as straight pieces, in texels.
struct FlatOutline {
    struct Segment {
        Vec2 from;
        Vec2 to;
    };
    static constexpr int kCurveSteps = 6;

    // Texels per font unit, to be set before `Trace`. With 1000 units per em it is 80 / 1000 =
    // 0.08, so 500 units become 40 texels.
    float scale = 1;
    Vec2 pen{};
    std::vector<Segment> segments{};

    Vec2 Point(const FT_Vector* point) const {
        return Vec2{static_cast<float>(point->x), static_cast<float>(point->y)} * scale;
    }

    void LineTo(Vec2 to) {
        // Pieces without length are dropped, because `EdgeSamples::Add` divides by the squared
        // length.
        if (to.x != pen.x || to.y != pen.y) segments.push_back({pen, to});
        pen = to;
    }

    void CubicTo(Vec2 first, Vec2 second, Vec2 to) {
        // `LineTo` moves the pen, so the curve's start has to be kept aside.
        const Vec2 from = pen;
        for (int step = 1; step < kCurveSteps; ++step) {
            const float t = static_cast<float>(step) / kCurveSteps;
            const float u = 1 - t;
            LineTo(from * (u * u * u) + first * (3 * u * u * t) + second * (3 * u * t * t) + to * (t * t * t));
        }
        // The end is used as given rather than computed, so rounding opens no gap before the next
        // piece.
        LineTo(to);
    }

    // FreeType takes plain function pointers, so the lambdas capture nothing and get this object
    // through the user pointer. It closes each contour with a line back to its start, and a return
    // of 0 tells it to go on.
    void Trace(FT_Outline& outline) {
        FT_Outline_Funcs steps{};
        steps.move_to = [](const FT_Vector* to, void* self) {
            auto& flat = *static_cast<FlatOutline*>(self);
            flat.pen = flat.Point(to);
            return 0;
        };
        steps.line_to = [](const FT_Vector* to, void* self) {
            auto& flat = *static_cast<FlatOutline*>(self);
            flat.LineTo(flat.Point(to));
            return 0;
        };
        steps.conic_to = [](const FT_Vector* control, const FT_Vector* to, void* self) {
            auto& flat = *static_cast<FlatOutline*>(self);
            // Raises the quadratic curve to the same curve as a cubic, each control point being
            // (end + 2 * control) / 3. From 0 over 3 to 6, the controls are 2 and 4.
            const Vec2 pull = flat.Point(control) * 2.0f;
            flat.CubicTo((flat.pen + pull) / 3.0f, (flat.Point(to) + pull) / 3.0f, flat.Point(to));
            return 0;
        };
        steps.cubic_to = [](const FT_Vector* first, const FT_Vector* second, const FT_Vector* to, void* self) {
            auto& flat = *static_cast<FlatOutline*>(self);
            flat.CubicTo(flat.Point(first), flat.Point(second), flat.Point(to));
            return 0;
        };
        FT_Outline_Decompose(&outline, &steps, this);
    }
};

/// Gathers, for every texel centre of a field, the nearest edge and the edges crossed on the way from the left.
class EdgeSamples {
public:
    // Distances start at the full spread squared, 16 * 16 = 256, so texels that no edge comes near
    // encode as fully outside or inside.
    EdgeSamples(int width, int height)
        : width(width), height(height), squaredDistance(width * height, kSpread * kSpread), crossings(width * height) {}

    /// Coordinates are such that texel centres are whole numbers.
    void Add(Vec2 from, Vec2 to) {
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        const float inverseLength = 1 / (dx * dx + dy * dy);
        // Texels farther than the spread from the piece's box can't get a smaller distance, so
        // they are skipped.
        const int firstX = std::max(0, static_cast<int>(std::min(from.x, to.x) - kSpread));
        const int lastX = std::min(width - 1, static_cast<int>(std::max(from.x, to.x) + kSpread));
        const int firstY = std::max(0, static_cast<int>(std::min(from.y, to.y) - kSpread));
        const int lastY = std::min(height - 1, static_cast<int>(std::max(from.y, to.y) + kSpread));

        for (int y = firstY; y <= lastY; ++y) {
            const auto rowY = static_cast<float>(y);
            const float py = rowY - from.y;
            float* row = &squaredDistance[y * width];
            for (int x = firstX; x <= lastX; ++x) {
                const float px = static_cast<float>(x) - from.x;
                // The nearest point on the endless line, held between the piece's two ends.
                const float along = std::clamp((px * dx + py * dy) * inverseLength, 0.0f, 1.0f);
                const float ex = px - along * dx;
                const float ey = py - along * dy;
                row[x] = std::min(row[x], ex * ex + ey * ey);
            }
            // One end counts as inclusive, so a corner on a row is counted once: a piece from y 2
            // to 5 crosses rows 2, 3 and 4, and the piece going on upward takes row 5. A level
            // piece never crosses, which keeps `dy` from being zero in the division.
            if ((from.y <= rowY) != (to.y <= rowY)) {
                // Books the crossing at the first texel centre not left of the edge: an edge at
                // 3.2 counts from texel 4. The clamp keeps crossings inside their own row, so that
                // the row still sums to zero.
                const int x = std::clamp(static_cast<int>(std::ceil(from.x + py / dy * dx)), 0, width - 1);
                crossings[y * width + x] += dy > 0 ? 1 : -1;
            }
        }
    }

    std::vector<std::uint8_t> Encode() const {
        std::vector<std::uint8_t> texels(crossings.size());
        // Contours are closed, so the winding is back at zero at the end of every row.
        int winding = 0;
        for (size_t i = 0; i < texels.size(); ++i) {
            winding += crossings[i];
            const float distance = std::sqrt(squaredDistance[i]) / kSpread;
            // The edge itself encodes as 128. A distance of 4 texels is 0.25 of the spread, giving
            // 159 inside and 96 outside. Any winding but zero is inside, so contours may run
            // either way round.
            texels[i] = static_cast<std::uint8_t>(std::lround(127.5f * (winding != 0 ? 1 + distance : 1 - distance)));
        }
        return texels;
    }

private:
    static constexpr float kSpread = DistanceField::kSpreadTexels;

    int width;
    int height;
    std::vector<float> squaredDistance;
    std::vector<int> crossings;
};

}  // namespace

std::unique_ptr<FontFace> FontFace::Open(const std::string& path) {
    std::unique_ptr<FontFace> font(new FontFace);
    NoteFileRead(path);
    if (FT_Init_FreeType(&font->library) != 0 || FT_New_Face(font->library, path.c_str(), 0, &font->face) != 0 ||
        !FT_IS_SCALABLE(font->face)) {
        // Destroying the half-made font also releases whatever FreeType had opened.
        return nullptr;
    }
    font->emsPerUnit = 1.0f / static_cast<float>(font->face->units_per_EM);
    font->lineHeight = static_cast<float>(font->face->height) * font->emsPerUnit;
    // The top of the "H" serves as the height of capitals. In a font without one, FreeType loads
    // glyph 0 instead.
    if (FT_Load_Char(font->face, 'H', FT_LOAD_NO_SCALE) != 0) return nullptr;
    font->capHeight = static_cast<float>(font->face->glyph->metrics.horiBearingY) * font->emsPerUnit;
    return font;
}

FontFace::~FontFace() {
    // This frees the face too, as FreeType's library owns the faces opened from it.
    if (library) FT_Done_FreeType(library);
}

FontFace::Glyph FontFace::Find(char32_t code) const {
    const auto [entry, isNew] = glyphs.try_emplace(code);
    Glyph& glyph = entry->second;
    if (isNew) {
        // Number formats group digits with spaces of widths that few fonts have.
        const bool isFixedSpace = code == U'\u00a0' || code == U'\u2009' || code == U'\u202f';
        glyph.index = FT_Get_Char_Index(face, isFixedSpace ? U' ' : code);
        // If the load fails, the advance stays 0 and is cached that way.
        if (FT_Load_Glyph(face, glyph.index, FT_LOAD_NO_SCALE) == 0) {
            glyph.advance = static_cast<float>(face->glyph->metrics.horiAdvance) * emsPerUnit;
        }
    }
    return glyph;
}

float FontFace::Kerning(unsigned left, unsigned right) const {
    // Takes glyph indices, as `Find` gives them, not characters. The vector starts at zero, so a
    // failed lookup means no kerning.
    FT_Vector kerning{};
    FT_Get_Kerning(face, left, right, FT_KERNING_UNSCALED, &kerning);
    return static_cast<float>(kerning.x) * emsPerUnit;
}

DistanceField FontFace::Bake(unsigned index) const {
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0) return {};
    FlatOutline outline{.scale = emsPerUnit * DistanceField::kTexelsPerEm};
    outline.Trace(face->glyph->outline);
    if (outline.segments.empty()) return {};

    FT_BBox box;
    // The control box also covers the curves' control points, so it may be larger than the outline
    // but never cuts into it.
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    const auto texel = [&](FT_Pos units) {
        return static_cast<int>(std::lround(static_cast<float>(units) * outline.scale));
    };
    constexpr int kMargin = DistanceField::kSpreadTexels;
    DistanceField field;
    // The margin gives the distances room to fall to 0. A glyph from 0 to 40 texels gets left -16
    // and width 56 + 16 = 72.
    field.left = texel(box.xMin) - kMargin;
    field.bottom = texel(box.yMin) - kMargin;
    field.width = texel(box.xMax) + kMargin - field.left;
    field.height = texel(box.yMax) + kMargin - field.bottom;

    // Texel centres lie at halves, so subtracting the first one puts them on the whole numbers
    // that `EdgeSamples::Add` expects.
    const Vec2 firstCentre{static_cast<float>(field.left) + 0.5f, static_cast<float>(field.bottom) + 0.5f};
    EdgeSamples samples(field.width, field.height);
    for (const auto& [from, to] : outline.segments) samples.Add(from - firstCentre, to - firstCentre);
    field.texels = samples.Encode();
    return field;
}

}  // namespace tarnex
