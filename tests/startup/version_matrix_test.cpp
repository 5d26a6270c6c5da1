/*
 * Checks how a client finds its row in the version table. Each case installs a version, loads a
 * table from title data and reduces the resulting matrix to one line of text, so that errors,
 * forced upgrades and matches can be compared alike.
 */
#include "startup/backend/version_matrix.h"

#include "platform/device.h"
#include "support/scene_test.h"

namespace tarnex {
namespace {

using VersionMatrixTest = SceneTest;

std::string Outcome(const VersionMatrix& matrix) {
    // The order matters: Current is only dereferenced once an error and a forced upgrade are ruled
    // out.
    if (matrix.Status() == VersionMatrix::LoadState::ERROR) return matrix.ErrorMessage();
    if (matrix.RequiresUpgrade) return "must upgrade";
    return matrix.Current->notes + (matrix.NewVersionAvailable ? ", may upgrade" : "");
}

TEST_F(VersionMatrixTest, FindsThisClientsRowOrSaysWhyNot) {
    // 1.10.0 stands first but must be listed last, which holds only if versions compare by number
    // and not as text.
    const std::string rows = R"({"entries": [
        {"platform": "Linux-Client", "version": "1.10.0", "notes": "unannounced"},
        {"platform": "Linux-Client", "version": "1.2.0", "notes": "first"},
        {"platform": "Linux-Client", "version": "1.2.0", "notes": "repeat"},
        {"platform": "Linux-Client", "version": "1.3.0", "notes": "announced", "announceAvailable": true},
        {"platform": "Other-Client", "version": "0.1"}]})";
    // 1.2 is below the platform's lowest row and must upgrade, while 1.2.5 lies between rows and
    // is an error. 1.3.0 hears nothing of 1.10.0, which isn't announced.
    const struct {
        std::string mine, table, outcome;
    } cases[] = {
        {"1.2.0", rows, "first, may upgrade"},
        {"1.3.0", rows, "announced"},
        {"1.2", rows, "must upgrade"},
        {"1.2.5", rows,
         "No version data found for this build Linux-Client:1.2.5. Available version for this platform are 1.2.0, "
         "1.2.0, 1.3.0, 1.10.0"},
        {"beta", rows, "\"beta\" is not a version"},
        {"1.0", R"({"entries": [{"platform": "Linux-Client", "version": "1.x"}]})", "\"1.x\" is not a version"},
        {"1.0", R"({"entries": [{"platform": "Other"}]})", "No versions found for this platform Linux-Client"},
        {"1.0", "{", "Unable to parse version entries from TitleData: {"},
    };
    // The version is global, so it is put back after the loop.
    const std::string installed = Device::AppVersion;
    for (const auto& [mine, table, outcome] : cases) {
        Device::AppVersion = mine;
        VersionMatrix matrix;
        matrix.LoadData({{"Versions", table}});
        EXPECT_EQ(Outcome(matrix), outcome);
    }
    Device::AppVersion = installed;
}

}  // namespace
}  // namespace tarnex
