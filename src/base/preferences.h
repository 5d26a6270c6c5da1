#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarnex {

/// Small values kept on this device between runs. For the main thread.
/// Until Open is called, as in tests and on the game server, they live in memory only.
class Preferences {
public:
    /// Replaces all values with the file's. A damaged file is set aside as "<name>.damaged", with a warning.
    static void Open(const std::filesystem::path& file);
    /// Saves, then forgets the file and all values.
    static void Close();
    /// Writes the file if anything changed. A failure is logged once, until a save succeeds, and tried again by the
    /// next call.
    static void Save();

    static bool HasKey(std::string_view key);
    // A value of another kind counts as absent.
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
};

}  // namespace tarnex
