#pragma once

#include <array>
#include <memory>
#include <unordered_map>

#include "engine/graphics/draw_list.h"
#include "engine/graphics/graphics_device.h"

namespace tarnex {

class GlProgram;

/// Draws with OpenGL ES 3 into the context that is current for all its life, at the size of the `Screen`.
class GlDevice : public GraphicsDevice {
public:
    GlDevice();
    ~GlDevice() override;

    void Draw(const DrawList& list, const DrawPass& pass) override;
    Bitmap ReadPixels() override;
    bool Animates(const DrawList& list) override;
    void Forget(const Texture& texture) override;
    void Forget(const Shader& shader) override;
    void ForgetUnused(std::int64_t firstFrame) override;

    /// After the frame has been presented. The next frame waits until this one is rasterised, so that the driver
    /// never holds more than one frame: a software rasteriser keeps a large record of each frame that it is behind on.
    void EndFrame();

private:
    void WaitForLastFrame();
    const GlProgram& ProgramFor(const Shader& shader, bool forMask);
    const GlProgram& ProgramFor(const DrawList::Batch& batch);
    void UsePaint(const DrawList::Batch& batch, const DrawPass& pass);
    void Bind(const Texture* texture);

    struct Copy {
        unsigned name = 0;
        std::int64_t lastDrawn = 0;
        /// Made by `UploadHalved`.
        bool halved = false;
    };

    std::unordered_map<const Texture*, Copy> textures;
    /// Plain and for masks.
    std::unordered_map<const Shader*, std::array<std::unique_ptr<GlProgram>, 2>> programs;
    unsigned vertexArray = 0;
    std::array<unsigned, 2> buffers{};
    unsigned white = 0;
    bool softwareRasteriser = false;
    /// In this frame, and freed since.
    bool decodedTexels = false;
    /// The fence behind the last presented frame, as a `GLsync`.
    void* lastFrame = nullptr;
};

}  // namespace tarnex
