#pragma once

#include "battle/match/terrain/carve_destructible.h"

namespace tarnex {

/// Breaks the surface on the same object into pieces when its damage is high enough.
class CarveFracturer : public Component {
public:
    static void Describe(Type<CarveFracturer>& type);

    int RemainingFractures = 1;
    float RequiredDamage = 100;
    float RequiredDamageMultiplier = 2;
    int FractureCount = 6;
    float FractureCountMultiplier = 0.5f;

protected:
    [[nodiscard]] virtual std::vector<CarveSplitGroup> MakePieces(const AlphaMask& mask) const = 0;

private:
    void OnCreate() override;
    void OnDamageChanged(float oldDamage, float newDamage);
};

/// Makes four-sided pieces, by halving the largest again and again.
class CarveQuadFracturer : public CarveFracturer {
public:
    static void Describe(Type<CarveQuadFracturer>& type);

    /// How far from the middle of a side a break may start, as a share of the side.
    float Irregularity = 0.25f;

private:
    [[nodiscard]] std::vector<CarveSplitGroup> MakePieces(const AlphaMask& mask) const override;
};

}  // namespace tarnex
