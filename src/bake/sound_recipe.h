#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tarnex {

/// A recipe worked out down to what sox must make and where it goes; docs/sound.md has the language.
struct SoundRecipe {
    struct Layer {
        std::string effects;
        double startSeconds = 0;
        float gainDecibels = 0;
        float pan = 0;
    };

    std::vector<Layer> layers;
    std::string master;
    /// 0 for a sound that doesn't loop.
    double loopSeconds = 0;
    float peakDecibels = -3;

    /// Includes are looked for in `folder`. Throws, naming the line, when the text is malformed.
    static SoundRecipe Read(const std::filesystem::path& file, const std::filesystem::path& folder);

    /// Equal for recipes that sound the same.
    [[nodiscard]] std::string Fingerprint() const;
};

}  // namespace tarnex
