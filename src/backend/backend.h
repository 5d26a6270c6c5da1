#pragma once

#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <thread>
#include <variant>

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
    KeptPlayers kept;
    /// For tests: runs on the worker that syncs, before each sync. It may hold that worker, or throw to fail the sync.
    std::function<void()> beforeSync;
};

/// The whole service on one port. The listener's network thread hands each request that it has read straight to the
/// database's two workers, or a handler thread does once it has unpacked one whose body is packed; "/match" goes to the
/// matchmaker on a handler thread instead, so that no one waits behind a starting game server. One worker at a time
/// serves the requests that arrived while it was busy together, in one transaction, and commits it without waiting for
/// the disk. When no sync is under way it then syncs the write-ahead log itself, and the other worker serves the
/// requests that come meanwhile; otherwise it leaves the group to the sync after the running one and goes on. A group
/// is answered only once a sync that began after its commit is done, so that no answer tells of a change that a crash
/// of the machine could still take back; one sync answers every group committed before it began, in the order
/// committed, and the worker that synced sends the replies itself as far as their sockets take them at once. After a
/// failed sync nothing that was not answered is answered as a success, and the backend serves no more requests. The
/// write-ahead log is copied into the database file beside all this, by `Checkpoints`, which holds a worker back only
/// between two groups, while it copies the last few pages each time the log is brought back to its start.
class Backend {
public:
    Backend(BackendContent content, const BackendSettings& settings);
    ~Backend();

    [[nodiscard]] int Port() const { return listener->Port(); }
    /// Call it several times a second.
    void Tick() { matchmaker->Tick(); }
    /// Hands a request under /Client/ or /Server/ to the workers, as the listener does. The answer is there once it
    /// may be given.
    [[nodiscard]] std::future<ServedReply> Submit(ServedRequest request);

private:
    struct Job {
        ServedRequest request;
        /// Over HTTP the reply goes straight to the caller's socket; a caller of `Submit` has a future instead.
        std::variant<HttpListener::Responder, std::promise<ServedReply>> answer;

        void Give(ServedReply reply);
        void Fail(const std::exception_ptr& failure);
    };
    /// A group whose transaction is committed, with its answers, which wait for the disk.
    struct Committed {
        std::vector<Job> jobs;
        std::vector<Served> answers;
    };

    /// On the listener's network thread, so it hands the request on without waiting.
    void Route(ServedRequest request, HttpListener::Responder respond);
    void Queue(Job job);
    /// Serves and syncs, whichever is waiting and not being done by the other worker.
    void Work(const std::stop_token& stop);
    /// Takes the next group from the queue, serves it and commits it. Under the lock, which it lets go meanwhile.
    void ServeNextGroup(std::unique_lock<std::mutex>& lock);
    /// Syncs what was committed and answers it. Under the lock, which it lets go meanwhile.
    void SyncAndAnswer(std::unique_lock<std::mutex>& lock);

    DataFolderLock folderLock;
    World world;
    LogSync logSync;
    Checkpoints checkpoints;
    /// Beside the worker that serves, for the rules of different players.
    RulesThreads rules;
    std::function<void()> beforeSync;
    std::mutex mutex;
    /// For the workers: a request came, or what one worker does is free for the other to take up.
    std::condition_variable_any wake;
    std::deque<Job> jobs;
    /// Committed, for the next sync to keep.
    std::vector<Committed> unsynced;
    /// Whether a worker is serving a group, which only one at a time may, and whether one is syncing.
    bool serving = false;
    bool syncing = false;
    /// Once a sync has failed, every request still to answer gets this.
    std::exception_ptr brokenBy;
    std::shared_ptr<Matchmaker> matchmaker;
    // Each ends once nothing is left that it could do; the last one answers what was committed.
    std::array<std::jthread, 2> workers;
    std::unique_ptr<HttpListener> listener;
};

}  // namespace tarnex::backend
