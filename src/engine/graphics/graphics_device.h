#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "base/baked_art.h"
#include "engine/graphics/draw_list.h"
#include "engine/graphics/vertex.h"

namespace tarnex {

class Shader;
class Texture;

/// How one camera's triangles get onto the screen.
struct DrawPass {
    /// Maps the visible world onto -1 to 1 on both axes.
    Affine2 worldToClip;
    std::optional<Color> clearColor;
    /// The shaders' `uTime`, in seconds.
    float time = 0;
};

/// Pixels of the screen, counted from its bottom left corner; the right and top edges are outside.
struct PixelBox {
    int left = 0, bottom = 0, right = 0, top = 0;

    bool Empty() const { return right <= left || top <= bottom; }
    std::int64_t Area() const { return Empty() ? 0 : std::int64_t{right - left} * (top - bottom); }
    bool operator==(const PixelBox&) const = default;
};

/// What turns triangles into pixels. It makes its own copies of textures and shaders when it first meets them.
class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;

    /// Each batch is one draw call.
    virtual void Draw(const DrawList& list, const DrawPass& pass) = 0;
    /// What was drawn in this frame.
    virtual Bitmap ReadPixels() = 0;
    /// Whether the batch's shader reads the time, so that its picture changes in every frame.
    virtual bool Animates(const DrawList::Batch& batch) = 0;
    /// Whether the picture drawn stays as it is until drawn over, so that a frame can draw again only what changed.
    virtual bool KeepsPicture() const { return false; }
    /// The draws that follow touch only these boxes of a picture that the device keeps; none: the whole screen.
    virtual void DrawOnlyIn(std::span<const PixelBox> boxes) {}

    virtual void Forget(const Texture& texture) = 0;
    virtual void Forget(const Shader& shader) = 0;
    /// Lets go of the copies of the textures that no frame has drawn since `firstFrame`, a `Time::FrameCount()`, but
    /// for interface art. They are made again when next drawn.
    virtual void ForgetUnused(std::int64_t firstFrame) = 0;
};

}  // namespace tarnex
