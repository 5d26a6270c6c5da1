#pragma once

#include "engine/graphics/drawing.h"
#include "engine/graphics/graphics_device.h"

namespace tarnex {

/// While this lives, frames are sorted and batched in full but reach no driver.
class BlindDevice : public GraphicsDevice {
public:
    BlindDevice() { Drawing::SetDevice(this); }
    ~BlindDevice() override { Drawing::SetDevice(nullptr); }

    void Draw(const DrawList&, const DrawPass&) override {}
    Bitmap ReadPixels() override { return {}; }
    bool Animates(const DrawList::Batch&) override { return false; }
    void Forget(const Texture&) override {}
    void Forget(const Shader&) override {}
    void ForgetUnused(std::int64_t) override {}
};

}  // namespace tarnex
