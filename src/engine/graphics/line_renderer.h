#pragma once

#include <optional>
#include <vector>

#include "base/curve.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/texture.h"

namespace tarnex {

/// What lines and trails share: a band along points. The curves run from its first point (0) to its last (1).
class RibbonRenderer : public Renderer {
public:
    static void Describe(Type<RibbonRenderer>& type);

    /// Its left edge lies at the first point. Without a sprite or a material's texture the band is plain.
    Ref<Sprite> sprite;
    /// Repeats the picture every so many world units, which takes a repeating texture. 0 stretches it once.
    float tileLength = 0;
    /// In world units, whatever the object's scale.
    float width = 0.1f;
    std::optional<Curve> widthOverLength;
    Color color = Color::White();
    Gradient colorOverLength;
    /// 0 covers what is behind, 1 adds to it like light.
    float glow = 0;

protected:
    void DrawRibbon(DrawList& list, std::span<const Vec2> worldPoints) const;
};

class LineRenderer : public RibbonRenderer {
public:
    static void Describe(Type<LineRenderer>& type);

    void Draw(DrawList& list, const Camera& camera) override;

    std::vector<Vec2> points;
    /// Otherwise the points are local to the object.
    bool worldSpace = true;
};

/// A ribbon from its object back along the way that it came.
class TrailRenderer : public RibbonRenderer {
public:
    static void Describe(Type<TrailRenderer>& type);

    /// Forgets the way so far, for an object that jumps.
    void Clear() { samples.clear(); }
    /// Leaves the parent, staying in place, and destroys the object once the trail has faded.
    void Detach();

    void Draw(DrawList& list, const Camera& camera) override;

    /// How long a place stays part of the trail.
    float seconds = 0.5f;
    /// The least distance between two kept places.
    float spacing = 0.1f;

private:
    struct Sample {
        Vec2 position;
        float time;
    };

    void OnEnable() override;
    void OnLateFrame() override;

    /// Oldest first. The first may have expired: the trail then ends between it and the second.
    std::vector<Sample> samples;
};

}  // namespace tarnex
