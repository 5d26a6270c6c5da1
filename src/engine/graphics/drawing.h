#pragma once

#include <filesystem>
#include <functional>

namespace tarnex {

struct Bitmap;
class GraphicsDevice;

/// Draws the cameras in the frame's drawing phase. Without a device only their after-draw callbacks run.
class Drawing {
public:
    static GraphicsDevice* Device();
    /// The caller owns the device, and takes it away again before destroying it.
    static void SetDevice(GraphicsDevice* device);

    /// While resting, as while the engine is paused, only frames that are to be captured are drawn. For automated play.
    static void SetResting(bool resting);
    /// A frame that looks like the last one drawn is left out, since the device still shows that one. This has the
    /// next frame drawn all the same, for a change that a frame's triangles don't show: new texels, a texture or shader
    /// in the place of one that was freed, or a window that was uncovered.
    static void Invalidate();
    /// Whether the last frame put anything on the device.
    static bool DrewFrame();

    /// Hands over the picture when the cameras have next drawn. Throws without a device.
    static void CaptureNextFrame(std::function<void(const Bitmap&)> receive);
    static void SaveNextFrame(std::filesystem::path pngFile);

    /// In the last frame that was drawn.
    static int DrawCalls();
};

}  // namespace tarnex
