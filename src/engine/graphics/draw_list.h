#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/graphics/vertex.h"

namespace tarnex {

class Material;
class PropertyBlock;
class Sprite;
class Texture;

/// What triangles are drawn with. Neighbours with equal paint share a draw call. The pointers must stay valid until the
/// camera has drawn, which is before any game code runs again.
struct Paint {
    /// The shader's `_MainTex`. Without one it is the material's, or else white.
    const Texture* texture = nullptr;
    /// Without one the texture is simply multiplied by the vertex colour.
    const Material* material = nullptr;
    /// Overrides the material's properties.
    const PropertyBlock* properties = nullptr;

    bool operator==(const Paint&) const = default;
};

/// How to lay a sprite into a rectangle.
struct SpriteStyle {
    Rgba8 color{255, 255, 255, 255};
    /// See `Vertex::accent`.
    Rgba8 accent;
    /// The size of one border pixel in the rectangle's units. 0 stretches the whole sprite instead of slicing it.
    float borderScale = 0;
};

/// Collects one camera's triangles in drawing order and merges them into as few batches as that order allows.
/// Its storage is kept between frames.
class DrawList {
public:
    enum class MaskOp : std::uint8_t { Draw, Raise, Lower };

    /// Everything about a batch that is not its paint.
    struct State {
        /// In world coordinates.
        std::optional<Rect> clip;
        /// Only pixels that lie inside exactly this many masks are touched; -1 for all pixels.
        int maskDepth = -1;
        MaskOp maskOp = MaskOp::Draw;
        float maskCutoff = 0;

        bool operator==(const State&) const = default;
    };

    struct Batch {
        Paint paint;
        State state;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    /// Room for `count` quads, to be assigned whole before the next call. The corners go round: bottom left, top left,
    /// top right, bottom right.
    std::span<Vertex> AddQuads(const Paint& paint, std::size_t count);
    /// Room for `vertexCount` vertices, joined into triangles by `triangles`, which count from 0.
    std::span<Vertex> AddTriangles(const Paint& paint, std::size_t vertexCount,
                                   std::span<const std::uint32_t> triangles);
    /// Fills the local rectangle `rect` with `sprite`. The paint's texture is ignored.
    void AddSprite(const Sprite& sprite, const Rect& rect, const Affine2& toWorld, const SpriteStyle& style = {},
                   Paint paint = {});

    /// Cuts what follows to an upright world rectangle, within the clips already pushed.
    void PushClip(const Rect& worldRect);
    void PopClip();

    /// What is added between `BeginMask` and `EndMask` is not shown: its pixels with an alpha of at least `alphaCutoff`
    /// form the mask. What follows, up to `PopMask`, shows only inside it (or only outside). Masks nest.
    void BeginMask(float alphaCutoff);
    /// For the shapes that follow, until `EndMask`.
    void SetMaskCutoff(float alphaCutoff) { state.maskCutoff = alphaCutoff; }
    void EndMask(bool showInside = true);
    void PopMask();

    /// Pops every clip and mask.
    void ResetState();
    /// Moves each batch back to an earlier one of the same paint and state when nothing drawn between them overlaps
    /// it, so that the picture stays the same in fewer draw calls. Interleaved pictures that lie apart, such as the
    /// cards of a hand, then share their calls. Call once, when everything is added.
    void JoinApart();
    void Clear();

    std::span<const Vertex> Vertices() const { return {vertices.data(), vertexCount}; }
    std::span<const std::uint32_t> Indices() const { return indices; }
    std::span<const Batch> Batches() const { return batches; }

private:
    struct Mask {
        std::size_t firstBatch = 0;
        std::size_t endBatch = 0;
        int outerDepth = -1;
    };

    std::span<Vertex> Reserve(const Paint& paint, std::size_t newVertices, std::size_t newIndices);

    /// Only grows, so that a frame doesn't pay for constructing vertices that it then overwrites.
    std::vector<Vertex> vertices;
    std::size_t vertexCount = 0;
    std::vector<std::uint32_t> indices;
    std::vector<Batch> batches;
    std::vector<std::optional<Rect>> outerClips;
    std::vector<Mask> masks;
    /// Kept between frames for `JoinApart`.
    struct Joined {
        Batch batch;
        Rect bounds;
        std::size_t firstPart = 0;
        std::size_t partCount = 0;
    };
    std::vector<Joined> joined;
    std::vector<std::size_t> parts;
    std::vector<std::size_t> partOrder;
    std::vector<std::uint32_t> joinedIndices;
    State state;
    bool batchOpen = false;
};

}  // namespace tarnex
