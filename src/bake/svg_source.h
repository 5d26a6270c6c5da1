#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/baked_art.h"

namespace tarnex {

/// One sprite to be baked: an SVG file, or one variant of it, with the shared definitions filled in.
struct SvgSprite {
    enum class Storage { Atlas, Clamped, Repeating };

    std::filesystem::path file;
    /// Name, pivot, pixels per unit and border. The place is left to the packer.
    AtlasIndex::Entry entry;
    Storage storage = Storage::Atlas;
    std::string svg;
    std::string hash;
};

/// The sprites of `file`, which lies in an atlas folder of `artFolder`. Throws with the reason if the file is unsound.
std::vector<SvgSprite> ReadSvgSprites(const std::filesystem::path& artFolder, const std::filesystem::path& file);

/// Draws `svg` at its own size.
Bitmap RenderSvg(const std::string& svg);

}  // namespace tarnex
