/*
 * Breaks a surface into pieces when its damage reaches a threshold. The base class listens to the
 * damage event of the `CarveDestructible` that must sit on the same object, counts the breaks
 * left, and passes the result of `MakePieces` to `Split`. The quad version divides the mask's
 * rectangle into convex quads and then gives each texel that is not empty to one of them.
 */
#include "battle/match/terrain/carve_fracturer.h"

#include <algorithm>

#include "base/random.h"

namespace tarnex {
namespace {

/// Convex, counter-clockwise.
using Quad = std::array<Vec2, 4>;

// Half the cross product of the diagonals. For a quad 4 by 2 they are (4, 2) and (-4, 2), which
// gives 16 / 2 = 8.
float AreaOf(const Quad& quad) { return Cross(quad[2] - quad[0], quad[3] - quad[1]) / 2; }

// A point on a side counts as held, so neighbours can both hold it.
bool Holds(const Quad& quad, Vec2 point) {
    for (std::size_t i = 0; i < quad.size(); ++i) {
        if (Cross(quad[(i + 1) % quad.size()] - quad[i], point - quad[i]) < 0) return false;
    }
    return true;
}

}  // namespace

TARNEX_REGISTER(CarveFracturer);

void CarveFracturer::Describe(Type<CarveFracturer>& type) {
    type.Field<&CarveFracturer::RemainingFractures>("RemainingFractures")
        .Field<&CarveFracturer::RequiredDamage>("RequiredDamage")
        .Field<&CarveFracturer::RequiredDamageMultiplier>("RequiredDamageMultiplier")
        .Field<&CarveFracturer::FractureCount>("FractureCount")
        .Field<&CarveFracturer::FractureCountMultiplier>("FractureCountMultiplier");
}

void CarveFracturer::OnCreate() {
    GetComponent<CarveDestructible>()->OnDamageChanged += {this, &CarveFracturer::OnDamageChanged};
}

// One event causes at most one break, however high the damage. The numbers change before the
// split, so with the defaults the first break already makes 3 pieces, not 6, and the next
// threshold is 200.
void CarveFracturer::OnDamageChanged(float, float newDamage) {
    if (!Enabled() || RemainingFractures < 1 || newDamage < RequiredDamage) return;
    --RemainingFractures;
    RequiredDamage *= RequiredDamageMultiplier;
    FractureCount = CeilToInt(FractureCount * FractureCountMultiplier);
    const Ref<CarveDestructible> surface = GetComponent<CarveDestructible>();
    surface->Split(std::nullopt, MakePieces(surface->Mask()));
}

TARNEX_REGISTER(CarveQuadFracturer);

void CarveQuadFracturer::Describe(Type<CarveQuadFracturer>& type) {
    type.Field<&CarveQuadFracturer::Irregularity>("Irregularity");
}

std::vector<CarveSplitGroup> CarveQuadFracturer::MakePieces(const AlphaMask& mask) const {
    // Seeded by the ground itself, so that every peer breaks it alike.
    RandomSource random(mask.CountSolid());
    const auto breakPoint = [&](Vec2 from, Vec2 to) {
        return Lerp(from, to, 0.5f + random.Range(-Irregularity, Irregularity));
    };
    const Vec2 size(mask.width, mask.height);
    std::vector<Quad> quads{{Vec2(), size.WithY(0), size, size.WithX(0)}};
    while (std::ssize(quads) < FractureCount) {
        Quad& largest = *std::ranges::max_element(quads, {}, &AreaOf);
        // Turns the corners so that the cut runs across the longer of the two sides compared. The
        // order stays counter-clockwise, which `AreaOf` and `Holds` rely on.
        if (Distance(largest[0], largest[1]) < Distance(largest[1], largest[2])) {
            std::ranges::rotate(largest, largest.begin() + 1);
        }
        // Copies the corners, since `largest` is overwritten below. That has to happen before
        // `push_back`, which can move the quads and leave the reference dangling.
        const auto [a, b, c, d] = largest;
        const Vec2 from = breakPoint(a, b), to = breakPoint(d, c);
        largest = {a, from, to, d};
        quads.push_back({from, b, c, to});
    }

    std::vector<CarveSplitGroup> pieces(quads.size());
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            if (mask.At(x, y) == 0) continue;
            // The search stops short of the last quad, which therefore takes whatever no other
            // holds. Rounding along a cut cannot lose a texel.
            const auto holder = std::find_if(quads.begin(), quads.end() - 1,
                                             [&](const Quad& quad) { return Holds(quad, {x + 0.5f, y + 0.5f}); });
            pieces[holder - quads.begin()].Add({x, y});
        }
    }
    std::erase_if(pieces, [](const CarveSplitGroup& piece) { return piece.Pixels.empty(); });
    return pieces;
}

}  // namespace tarnex
