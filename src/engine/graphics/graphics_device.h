#pragma once

#include <cstdint>
#include <optional>

#include "base/baked_art.h"
#include "engine/graphics/vertex.h"

namespace tarnex {

class DrawList;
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

/// What turns triangles into pixels. It makes its own copies of textures and shaders when it first meets them.
class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;

    /// Each batch is one draw call.
    virtual void Draw(const DrawList& list, const DrawPass& pass) = 0;
    /// What was drawn in this frame.
    virtual Bitmap ReadPixels() = 0;
    /// Whether a shader of the list reads the time, so that its picture changes in every frame.
    virtual bool Animates(const DrawList& list) = 0;

    virtual void Forget(const Texture& texture) = 0;
    virtual void Forget(const Shader& shader) = 0;
    /// Lets go of the copies of the textures that no frame has drawn since `firstFrame`, a `Time::FrameCount()`, but
    /// for interface art. They are made again when next drawn.
    virtual void ForgetUnused(std::int64_t firstFrame) = 0;
};

}  // namespace tarnex
