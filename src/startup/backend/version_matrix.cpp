/*
 * Reads the version table from the login's title data and finds this client's place in it.
 * LoadData parses the text, FindPlatformVersions filters and sorts the rows, and Select compares
 * them with Device::AppVersion to fill `Current` and the two upgrade flags. LoadData turns a
 * Failure from these steps into the ERROR state and a message, so callers look at Status instead
 * of catching.
 */
#include "startup/backend/version_matrix.h"

#include "base/json_record.h"
#include "battle/match/app.h"
#include "foundation/extensions.h"
#include "platform/device.h"
#include "startup/login/player_login.h"

namespace tarnex {
namespace {

struct VersionMatrixContainer {
    std::vector<VersionEntry> entries;

    void Fields(auto&& field) { field("entries", entries); }
};

// Malformed JSON becomes an empty list, which LoadData reports together with the raw text.
std::vector<VersionEntry> ParseEntries(const std::string& text) {
    try {
        return json_record::Read<VersionMatrixContainer>(Json::Parse(text)).entries;
    } catch (const JsonError&) {
        return {};
    }
}

}  // namespace

VersionNumber::VersionNumber(std::string_view text) {
    // A piece that isn't a number becomes -1 and fails the check below: "1.x" gives 1 and -1. "7"
    // fails by its count, which is tested first so that min doesn't see an empty list.
    for (const std::string& piece : Split(text, '.')) parts.push_back(ParseInt(piece).value_or(-1));
    Check(parts.size() >= 2 && parts.size() <= 4 && std::ranges::min(parts) >= 0,
          "\"" + std::string(text) + "\" is not a version");
}

std::string VersionMatrix::MyPlatform() { return std::string(Device::kPlatformName) + "-Client"; }

std::vector<VersionEntry> VersionMatrix::FindPlatformVersions(std::vector<VersionEntry> entries) {
    std::erase_if(entries, [](const VersionEntry& entry) { return entry.platform != MyPlatform(); });
    // Compares numbers, not text, so 1.10.0 comes after 1.9.0. Select relies on this order when it
    // takes the front row as the oldest version served.
    std::ranges::stable_sort(entries, {}, &VersionEntry::Version);
    return entries;
}

void VersionMatrix::InitiateLoadFromPlayFab() {
    state = LoadState::LOADING;
    if (!App::IsServer()) LoadData(Singletons::MainInstance().Get<PlayerLogin>()->PlayerInfo.TitleData);
}

void VersionMatrix::LoadData(const OrderedMap<std::string, std::string>& titleData) {
    try {
        Check(titleData.Contains(VersionMatrixKey), "TitleData missing expected data key: Versions");
        const std::string& text = titleData.At(VersionMatrixKey);
        const std::vector<VersionEntry> entries = ParseEntries(text);
        Check(!entries.empty(), "Unable to parse version entries from TitleData: " + text);
        Select(FindPlatformVersions(entries));
        state = LoadState::SUCCESS;
    } catch (const Failure& failure) {
        errorMsg = failure.what();
        state = LoadState::ERROR;
    }
}

void VersionMatrix::Select(const std::vector<VersionEntry>& entries) {
    Check(!entries.empty(), "No versions found for this platform " + MyPlatform());
    const VersionNumber myVersion(Device::AppVersion);
    // With rows 1.2.0 and 1.3.0, a 1.1.0 client must upgrade, and `Current` stays empty.
    if (myVersion < entries.front().Version()) {
        NewVersionAvailable = RequiresUpgrade = true;
        ZBLog::LogInfo("Upgrade required. Yours %, required %", Device::AppVersion, entries.front().version);
        return;
    }

    const auto mine = std::ranges::find(entries, myVersion, &VersionEntry::Version);
    // With the same rows, a 1.2.5 client isn't too old but has no row, which is a load error and
    // not an upgrade. Fail has to throw, as `mine` is dereferenced next.
    if (mine == entries.end()) {
        Fail("No version data found for this build " + MyPlatform() + ":" + Device::AppVersion +
             ". Available version for this platform are " +
             StringSeparate(entries, [](const VersionEntry& entry) { return entry.version; }, ", "));
    }
    Current = *mine;
    // A newer row without announceAvailable doesn't count, so a version can be in the table before
    // players are told of it.
    NewVersionAvailable = std::ranges::any_of(
        entries, [&](const VersionEntry& entry) { return entry.announceAvailable && entry.Version() > myVersion; });
    if (NewVersionAvailable) ZBLog::LogInfo("New version available!");
}

}  // namespace tarnex
