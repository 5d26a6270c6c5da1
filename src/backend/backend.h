#pragma once

#include <condition_variable>
#include <deque>
#include <future>
#include <thread>

#include "backend/data_folder_lock.h"
#include "backend/matchmaker.h"
#include "backend/world.h"

namespace tarnex::backend {

struct BackendSettings {
    std::filesystem::path dataFolder;
    int port = 0;
    /// The backend listens on its `address` too, and fills in its `logFolder` and its own `serverOptions`.
    MatchmakerSettings matchmaker;
};

/// The whole service on one port. The listener's threads hand their requests to one thread that owns the database and
/// the rules; "/match" goes to the matchmaker instead, so that no one waits behind a starting game server. That thread
/// serves the requests that arrived while it was busy together, in one transaction, so that they share one sync, and
/// answers none of them before the transaction is on disk.
class Backend {
public:
    Backend(BackendContent content, const BackendSettings& settings);
    ~Backend();

    [[nodiscard]] int Port() const { return listener->Port(); }
    /// Call it several times a second.
    void Tick() { matchmaker->Tick(); }

private:
    ServedReply Route(const ServedRequest& request);
    void RunRules(const std::stop_token& stop);

    DataFolderLock folderLock;
    World world;
    std::mutex mutex;
    std::condition_variable_any wake;
    struct Job {
        const ServedRequest* request;
        std::promise<ServedReply> reply;
    };

    std::deque<Job> jobs;
    std::shared_ptr<Matchmaker> matchmaker;
    std::jthread rulesThread;
    std::unique_ptr<HttpListener> listener;
};

}  // namespace tarnex::backend
