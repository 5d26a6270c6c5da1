#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <thread>

#include "backend/data_folder_lock.h"
#include "backend/matchmaker.h"
#include "backend/service.h"
#include "backend/world.h"

namespace tarnex::backend {

struct BackendSettings {
    std::filesystem::path dataFolder;
    int port = 0;
    /// The backend listens on its `address` too, and fills in its `logFolder` and its own `serverOptions`.
    MatchmakerSettings matchmaker;
    /// For tests: runs on the thread that syncs, before each sync. It may hold that thread, or throw to fail the sync.
    std::function<void()> beforeSync;
};

/// The whole service on one port. The listener's threads hand their requests to one thread that owns the database and
/// the rules; "/match" goes to the matchmaker instead, so that no one waits behind a starting game server. That thread
/// serves the requests that arrived while it was busy together, in one transaction, commits it without waiting for the
/// disk, and goes on to the next group while a thread of its own syncs the write-ahead log. That one answers a group
/// only once a sync that began after its commit is done, so that no answer tells of a change that a crash of the
/// machine could still take back; one sync answers every group committed before it began, in the order committed.
/// After a failed sync nothing that was not answered is answered as a success, and the backend serves no more requests.
class Backend {
public:
    Backend(BackendContent content, const BackendSettings& settings);
    ~Backend();

    [[nodiscard]] int Port() const { return listener->Port(); }
    /// Call it several times a second.
    void Tick() { matchmaker->Tick(); }
    /// Hands a request under /Client/ or /Server/ to the thread that owns the database, as the listener does. The
    /// answer is there once it may be given; `request` must last until then.
    [[nodiscard]] std::future<ServedReply> Submit(const ServedRequest& request);

private:
    struct Job {
        const ServedRequest* request;
        std::promise<ServedReply> reply;
    };
    /// A group whose transaction is committed, with its answers, which wait for the disk.
    struct Committed {
        std::vector<Job> jobs;
        std::vector<Served> answers;
    };

    ServedReply Route(const ServedRequest& request);
    void RunRules(const std::stop_token& stop);
    void SyncCommitted(const std::stop_token& stop);

    DataFolderLock folderLock;
    World world;
    LogSync logSync;
    std::function<void()> beforeSync;
    std::mutex mutex;
    /// For the rules' thread.
    std::condition_variable_any wake;
    std::deque<Job> jobs;
    /// For the thread that syncs.
    std::condition_variable_any committed;
    /// Committed, for the next sync to keep.
    std::vector<Committed> unsynced;
    /// Once a sync has failed, every request still to answer gets this.
    std::exception_ptr brokenBy;
    std::shared_ptr<Matchmaker> matchmaker;
    // Ends after the rules' thread, answering what it committed.
    std::jthread syncThread;
    std::jthread rulesThread;
    std::unique_ptr<HttpListener> listener;
};

}  // namespace tarnex::backend
