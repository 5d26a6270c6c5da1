/*
 * Packs a bitmap's colours into a tight RGB buffer and has libpng write that as a PNG file.
 */
#include "engine/graphics/png_file.h"

#include <png.h>

#include "base/error.h"

namespace tarnex {

void SavePng(const Bitmap& bitmap, const std::filesystem::path& file) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(bitmap.bytes.size());
    // PNG rows run from the top down while the bitmap's start at the bottom, so y counts
    // backwards. The `- 1` leaves out each pixel's last byte, its alpha.
    for (int y = bitmap.height - 1; y >= 0; --y) {
        for (int x = 0; x < bitmap.width; ++x)
            rgb.insert(rgb.end(), bitmap.Pixel(x, y).begin(), bitmap.Pixel(x, y).end() - 1);
    }
    png_image image{.version = PNG_IMAGE_VERSION,
                    .width = static_cast<png_uint_32>(bitmap.width),
                    .height = static_cast<png_uint_32>(bitmap.height),
                    .format = PNG_FORMAT_RGB,
                    .flags = PNG_IMAGE_FLAG_FAST};
    if (!png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), 0, nullptr)) {
        Fail("could not write " + file.string() + ": " + image.message);
    }
}

}  // namespace tarnex
