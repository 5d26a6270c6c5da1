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
    /// Whether the last frame put anything on the device.
    static bool DrewFrame();

    /// Hands over the picture when the cameras have next drawn. Throws without a device.
    static void CaptureNextFrame(std::function<void(const Bitmap&)> receive);
    static void SaveNextFrame(std::filesystem::path pngFile);

    /// In the last frame that was drawn.
    static int DrawCalls();
};

}  // namespace tarnex
