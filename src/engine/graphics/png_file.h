#pragma once

#include <filesystem>

#include "base/baked_art.h"

namespace tarnex {

/// Writes the colours without their alpha, as a screenshot wants. Throws if it can't.
void SavePng(const Bitmap& bitmap, const std::filesystem::path& file);

}  // namespace tarnex
