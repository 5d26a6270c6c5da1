/*
 * Runs the asset manager's whole download against a real HTTP listener on the local machine. Serve
 * answers on the server's side with a manifest, bundles, errors or a deliberate stall, while
 * Download steps the game and moves its time on only when a request is being held. The two sides
 * meet in atomic counters and a future that ends the stalls. The tests then look at the cache
 * folder, the logged errors and the dialog.
 */
#include <future>
#include <thread>

#include "base/files.h"
#include "base/http_listener.h"
#include "battle/entities/asset_manager.h"
#include "foundation/logging/developer_option.h"
#include "support/player_test.h"
#include "ui/popups/information_modal.h"

namespace tarnex {
namespace {

using testing::HasSubstr;

class AssetBundles : public PlayerTest {
protected:
    // The server is a member and so already listens here; its port goes into the manager's
    // address, and the cache moves into a temporary folder, before a test can start a download.
    AssetBundles() {
        Engine::Flags().development = true;
        DeveloperOption::GetOption("UseLocalBundleServer")->SetValue(true);
        RunFrames();
        manager = Service<AssetManager>();
        manager->debugAssetBundleServerPath = HttpOrigin("127.0.0.1", server.Port()) + "/";
        manager->cacheFolder = cache.Path() / "bundles";
    }
    // Handlers may still be waiting on the future. They must be released here, before the members,
    // the server first among them, are destroyed.
    ~AssetBundles() override {
        release.set_value();
        DeveloperOption::GetOption("UseLocalBundleServer")->SetValue(false);
    }

    /// Game time stands still, except while the server holds a request back.
    void Download(std::initializer_list<Json> names) {
        // Written before the sequence starts, as the server reads it while answering.
        manifest = Json::Object({{"assetbundlemanifest", Json::Array(names)}}).Dump();
        const SequenceHandle road = manager->StartSequence(manager->ClientDownloadAssetBundles());
        for (int timedOut = 0; road.IsRunning(); std::this_thread::yield()) {
            // Each held request adds one to held, and each is answered once with 5.1 seconds of
            // game time, enough to run into the time limit. Otherwise frames take no time, so a
            // slow machine can't cause a timeout.
            const bool stalling = held > timedOut;
            stalling ? RunFor(5.1) : RunFrames(1, 0);
            timedOut += stalling ? 1 : 0;
        }
    }

    ServedReply Serve(const ServedRequest& request) {
        if (request.path == "/Linux/Linux") return {200, manifest};
        // The counter rises only for this path: attempts one to four get a 500, and the fifth
        // falls through to the bundle below.
        if (request.path == "/Linux/shared_0a" && ++sharedRequests < 5) return {500};
        if (request.path != "/Linux/slow_01" && request.path != "/Linux/common_02") {
            return {200, R"({"laser-building": {"position": [3, 0]}})"};
        }
        ++held;
        released.wait();
        return {500};
    }

    TempDir cache;
    Ref<AssetManager> manager;
    std::string manifest;
    std::atomic<int> sharedRequests = 0;
    std::atomic<int> held = 0;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future();
    // Declared last so that everything Serve touches is built before it and destroyed after it.
    HttpListener server{{}, [this](const ServedRequest& request) { return Serve(request); }};
};

TEST_F(AssetBundles, OneThatArrivesOnTheFifthAttemptIsUsedAndUnsafeNamesAreRefused) {
    // An outdated version of "shared", which must be gone once 0a has arrived.
    WriteFileAtomically(manager->cacheFolder / "shared/09", "{}");
    Download({"common_01", "shared_0a", "../escape_01", "dots_.."});
    Ref<Object> prefab;
    manager->StartSequence(
        manager->StartGetEntityPrefab("laser-building", {manager, [&](Ref<Object> got) { prefab = got; }}));

    EXPECT_EQ(prefab->LocalPosition().x, 3);
    EXPECT_THAT(ListFiles(cache.Path()),
                testing::ElementsAre(manager->cacheFolder / "common/01", manager->cacheFolder / "shared/0a"));
    // Four failed attempts at shared_0a, plus one error for each of the two refused names.
    EXPECT_EQ(TakeErrors().size(), 4U + 2U);
}

TEST_F(AssetBundles, AStalledOneFailsWithItsDialog) {
    // With both of these cached, slow_01 is the one bundle left to stall, and its five attempts
    // give the five errors.
    for (const char* cached : {"common/01", "shared/0a"}) WriteFileAtomically(manager->cacheFolder / cached, "{}");
    Download({"common_01", "shared_0a", "slow_01"});
    RunFor(1);

    EXPECT_THAT(TakeErrors(), testing::AllOf(testing::SizeIs(5), testing::Each(HasSubstr("Timed out."))));
    EXPECT_EQ(Scenes::FindFirst<InformationModalUI>()->Config()->ModalType,
              InformationModalType::CantDownloadAssetBundle);
}

TEST_F(AssetBundles, AStalledCommonBundleStopsTheRoadWithoutADialog) {
    WriteFileAtomically(manager->cacheFolder / "shared/0a", "{}");
    Download({"common_02", "shared_0a"});
    RunFor(1);

    const std::vector<std::string> errors = TakeErrors();
    // One more than a stalled bundle gives above; the last reports that the common bundle is
    // missing. An ASSERT, so that back() is not called on an empty list.
    ASSERT_EQ(errors.size(), 6U);
    EXPECT_THAT(errors.back(), HasSubstr("common bundle was null"));
    EXPECT_FALSE(Scenes::FindFirst<InformationModalUI>());
}

}  // namespace
}  // namespace tarnex
