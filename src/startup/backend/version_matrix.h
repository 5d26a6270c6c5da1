#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"

namespace tarnex {

/// Two to four numbers with dots between. A missing one counts as less than 0, so 1.2 is below 1.2.0.
class VersionNumber {
public:
    /// Throws for any other text.
    explicit VersionNumber(std::string_view text);

    auto operator<=>(const VersionNumber&) const = default;

private:
    std::vector<int> parts;
};

/// What the backend offers to one version of the client.
struct VersionEntry {
    [[nodiscard]] VersionNumber Version() const { return VersionNumber(version); }
    [[nodiscard]] VersionNumber CompatibleServer() const { return VersionNumber(compatibleServer); }

    std::string platform;
    std::string version;
    std::string compatibleServer;
    int assets = 0;
    int catalog = 0;
    int cloudScript = 0;
    std::string notes;
    bool downForMaintenance = false;
    bool announceAvailable = false;

    void Fields(auto&& field) {
        field("platform", platform)("version", version)("compatibleServer", compatibleServer)("assets", assets);
        field("catalog", catalog)("cloudScript", cloudScript)("notes", notes);
        field("downForMaintenance", downForMaintenance)("announceAvailable", announceAvailable);
    }
};

/// The table of client versions that the backend serves, and this client's place in it.
class VersionMatrix {
public:
    enum class LoadState { UNINITIALIZED, LOADING, ERROR, SUCCESS };
    static constexpr const char* VersionMatrixKey = "Versions";

    [[nodiscard]] static std::string MyPlatform();
    /// This platform's rows, lowest version first.
    [[nodiscard]] static std::vector<VersionEntry> FindPlatformVersions(std::vector<VersionEntry> entries);

    /// From the title data that came with the login. A game server has none, and stays `LOADING`.
    void InitiateLoadFromPlayFab();
    void LoadData(const OrderedMap<std::string, std::string>& titleData);

    [[nodiscard]] LoadState Status() const { return state; }
    [[nodiscard]] const std::string& ErrorMessage() const { return errorMsg; }

    /// None when this client is older than every row.
    std::optional<VersionEntry> Current;
    bool NewVersionAvailable = false;
    bool RequiresUpgrade = false;

private:
    void Select(const std::vector<VersionEntry>& entries);

    LoadState state = LoadState::UNINITIALIZED;
    std::string errorMsg;
};

}  // namespace tarnex
