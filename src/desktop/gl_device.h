#pragma once

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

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
    bool Animates(const DrawList::Batch& batch) override;
    bool KeepsPicture() const override { return softwareRasteriser; }
    void DrawOnlyIn(std::span<const PixelBox> boxes) override;
    void Forget(const Texture& texture) override;
    void Forget(const Shader& shader) override;
    void ForgetUnused(std::int64_t firstFrame) override;

    /// Before the frame is presented: a picture that the device keeps is copied onto the window's.
    void ShowPicture();
    /// After the frame has been presented. The next frame waits until this one is rasterised, so that the driver
    /// never holds more than one frame: a software rasteriser keeps a large record of each frame that it is behind on.
    void EndFrame();

private:
    void WaitForLastFrame();
    void UsePicture();
    void DrawWithin(const DrawList& list, const DrawPass& pass, const PixelBox* within);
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
    /// A software rasteriser draws into a framebuffer of its own, which keeps its picture from frame to frame, so that
    /// a frame need only draw again where it differs from the last: drawing every pixel costs it the most.
    unsigned picture = 0;
    /// Its colour and its stencil.
    std::array<unsigned, 2> pictureStores{};
    int pictureWidth = 0, pictureHeight = 0;
    std::vector<PixelBox> drawOnly;
};

}  // namespace tarnex
