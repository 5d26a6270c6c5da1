#pragma once

#include <filesystem>
#include <string>

namespace tarnex {

/// The machine that the game is installed on. Each profile folder counts as one.
class Device {
public:
    static constexpr const char* kPlatformName = "Linux";
    static constexpr const char* kModel = "Linux PC";
    /// The address by which other machines reach this one; empty without a network.
    [[nodiscard]] static std::string NetworkAddress();
    /// The version of the installed game.
    static inline std::string AppVersion = "1.0.0";

    /// Opens the preferences and the device id that are kept in this folder, making them on first use.
    static void OpenProfile(const std::filesystem::path& folder);
    /// Random, and the account's login credential: never log it. Without a profile it lasts as long as the process.
    [[nodiscard]] static const std::string& UniqueIdentifier();
};

}  // namespace tarnex
