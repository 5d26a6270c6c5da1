#include "backend/backend.h"
#include "backend_test.h"
#include "base/http_client.h"
#include "support/program.h"

namespace tarnex::backend {
namespace {

/// Stands in the way of the backend's syncs while a test holds them, or makes them fail.
class SyncGate {
public:
    std::function<void()> Hook() {
        return [this] {
            std::unique_lock lock(mutex);
            ++waiting;
            changed.notify_all();
            changed.wait(lock, [this] { return !held; });
            --waiting;
            if (failing) throw std::runtime_error("The disk failed");
        };
    }

    void Hold() {
        Set([this] { held = true; });
    }
    void Release() {
        Set([this] { held = false; });
    }
    void Fail() {
        Set([this] { failing = true; });
    }
    void Mend() {
        Set([this] { failing = false; });
    }
    /// True once a sync waits at the gate.
    bool WaitForASync() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::duration<double>(kPatienceSeconds), [this] { return waiting > 0; });
    }

private:
    void Set(const std::function<void()>& change) {
        const std::lock_guard lock(mutex);
        change();
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool failing = false;
    int waiting = 0;
};

/// A player of a backend in this process, over HTTP.
struct Player {
    Player(const Backend& backend, const std::string& device) : url(HttpOrigin("127.0.0.1", backend.Port())) {
        const Json login = Json::Object({{"AndroidDeviceId", device}, {"CreateAccount", true}});
        const HttpReply reply = SendAndWait({.url = url + "/Client/LoginWithAndroidDeviceID", .body = login.Dump()});
        Check(reply.Succeeded(), "No login: " + reply.body);
        ticket = Json::Parse(reply.body)["data"].GetString("SessionTicket");
    }

    /// None when the backend answered with trouble of its own.
    [[nodiscard]] std::optional<Json> Function(const std::string& name, const Json& parameter = {}) const {
        const HttpReply reply =
            SendAndWait({.url = url + "/Client/ExecuteCloudScript",
                         .headers = {{"X-Authorization", ticket}},
                         .body = Json::Object({{"FunctionName", name}, {"FunctionParameter", parameter}}).Dump()});
        return reply.Succeeded() ? std::optional(Json::Parse(reply.body)["data"]["FunctionResult"]) : std::nullopt;
    }

    /// Buys 2 gold.
    [[nodiscard]] static Json Conversion(int batch) {
        Json action = R"({"Type": "ConversionAction", "CurrencyCode": "SO", "RequiredNumberOfCurrency": 1})"_json;
        action.Set("TimeStamp", Clock::UtcSeconds());
        return Json::Object({{"ID", batch}, {"Actions", Json::Array({action, action})}});
    }
    [[nodiscard]] std::optional<Json> Convert(int batch) const { return Function("applyActions", Conversion(batch)); }
    /// The request as the listener hands it on.
    [[nodiscard]] ServedRequest Converting(int batch) const {
        const Json body = Json::Object({{"FunctionName", "applyActions"}, {"FunctionParameter", Conversion(batch)}});
        return {.path = "/Client/ExecuteCloudScript", .headers = {{"X-Authorization", ticket}}, .body = body.Dump()};
    }

    [[nodiscard]] int Gold() const {
        return rules::Player::FromWire(Function("getPlayerData").value())->SoftCurrency().Value();
    }

    std::string url, ticket;
};

class Syncs : public testing::Test {
protected:
    void Start() {
        backend.reset();
        backend.emplace(BackendContent::Load(Paths::Content()),
                        BackendSettings{.dataFolder = folder.Path(), .beforeSync = gate.Hook()});
    }

    /// The batches whose answers are committed, as another process reads the file.
    int CommittedBatches() {
        Database file(folder.Path() / World::kDatabaseFile);
        return static_cast<int>(file.FindLong("SELECT count(*) FROM answers WHERE request LIKE 'batch %'").value());
    }

    TempDir folder;
    SyncGate gate;
    std::optional<Backend> backend;
};

TEST_F(Syncs, AnAnswerWaitsForTheSyncOfItsChangeWhileTheNextRequestsAreServed) {
    Start();
    const Player first(*backend, "first");
    const Player second(*backend, "second");
    const int gold = first.Gold();

    gate.Hold();
    const ServedRequest firstBatch = first.Converting(1);
    std::future<ServedReply> firstAnswer = backend->Submit(firstBatch);
    ASSERT_TRUE(gate.WaitForASync());
    const ServedRequest secondBatch = second.Converting(1);
    std::future<ServedReply> secondAnswer = backend->Submit(secondBatch);
    // The second batch is served and committed while the first one's sync, which the gate holds, is under way.
    EXPECT_TRUE(WaitUntil([&] { return CommittedBatches() == 2; }));
    EXPECT_EQ(firstAnswer.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    EXPECT_EQ(secondAnswer.wait_for(std::chrono::seconds(0)), std::future_status::timeout);

    gate.Release();
    EXPECT_EQ(firstAnswer.get().status, 200);
    EXPECT_EQ(secondAnswer.get().status, 200);
    EXPECT_EQ(first.Gold(), gold + 2);
    EXPECT_EQ(second.Gold(), gold + 2);
}

TEST_F(Syncs, AfterAFailedSyncNothingUnsyncedIsASuccessAndNoMoreIsKept) {
    Start();
    Player player(*backend, "player");
    const int gold = player.Gold();

    gate.Fail();
    EXPECT_FALSE(player.Convert(1));
    EXPECT_FALSE(player.Function("getTime"));
    EXPECT_FALSE(player.Convert(2));

    gate.Mend();
    Start();
    player.url = HttpOrigin("127.0.0.1", backend->Port());
    // The first batch may have reached the disk after all; the second was not served.
    EXPECT_THAT(player.Gold() - gold, testing::AnyOf(0, 2));
    ASSERT_TRUE(player.Convert(1));  // each resent on the same login applies once
    ASSERT_TRUE(player.Convert(2));
    EXPECT_EQ(player.Gold(), gold + 4);
}

/// One thread commits one changed row of 5 kB after another, as fast as it can, with checkpoints that copy beside it
/// every 30 pages, restart the log after 100 and hold the writer at 200.
class LogCheckpoints : public testing::Test {
protected:
    static constexpr int kRestartPages = 100;
    static constexpr int kBoundPages = 200;
    static constexpr int kCopyPages = 30;
    // The pages that one commit of a changed row of 5 kB writes, and some to spare.
    static constexpr int kPagesACommit = 4;

    LogCheckpoints() {
        // The checkpoints sync what they copy whatever the writer does; the test needs no durable commits.
        writer.RunScript("PRAGMA synchronous = OFF; CREATE TABLE rows (id INTEGER PRIMARY KEY, value TEXT NOT NULL)");
        for (int id = 0; id < 32; ++id) writer.Run("INSERT INTO rows VALUES (?, '')", std::int64_t{id});
    }

    /// Returns the most pages that the log's file has held.
    int Write(int commits) {
        int most = 0;
        for (int i = 0; i < commits; ++i) {
            const Checkpoints::Writing writing = checkpoints.Write();
            Transaction transaction(writer);
            ++written;
            writer.Run("UPDATE rows SET value = ? WHERE id = ?", std::to_string(written) + std::string(5000, 'x'),
                       std::int64_t{written % 32});
            transaction.Commit();
            most = std::max(most, LogPages());
        }
        return most;
    }

    /// The frames that fit in the log's file; it is written over from its start, never made shorter.
    [[nodiscard]] int LogPages() const {
        constexpr std::uintmax_t kHeader = 32;
        constexpr std::uintmax_t kFrame = 24 + 4096;
        const std::uintmax_t size = std::filesystem::file_size(writer.LogFile());
        return static_cast<int>(size < kHeader ? 0 : (size - kHeader) / kFrame);
    }

    TempDir folder;
    Database writer{folder.Path() / "rows.sqlite"};
    Checkpoints checkpoints{writer,
                            {.restartPages = kRestartPages, .boundPages = kBoundPages, .copyPages = kCopyPages}};
    std::int64_t written = 0;
};

TEST_F(LogCheckpoints, KeepTheLogWithinItsBoundAndWaitForNoReaderThatHoldsAnOldState) {
    // Some 12,000 pages in all: without restarts the log would hold every one of them.
    EXPECT_LE(Write(3000), kBoundPages + kPagesACommit);

    // A reader of another connection keeps reading the state it began with, so the log can't be written over; the
    // writer goes on all the same.
    Database reader(folder.Path() / "rows.sqlite");
    reader.RunScript("BEGIN");
    EXPECT_EQ(reader.FindLong("SELECT count(*) FROM rows"), 32);
    const int held = Write(3 * kBoundPages);
    EXPECT_GT(held, 2 * kBoundPages);

    reader.RunScript("COMMIT");
    EXPECT_LE(Write(3000), held + kPagesACommit);
    EXPECT_EQ(writer.FindLong("SELECT count(*) FROM rows WHERE value LIKE ?", std::to_string(written) + "x%"), 1);
    EXPECT_EQ(writer.FindText("PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace tarnex::backend
