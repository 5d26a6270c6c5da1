#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <span>
#include <thread>

#include "backend/world.h"
#include "base/http_listener.h"

namespace tarnex::backend {

/// Deeper than any request or stored state goes.
constexpr int kMaxRequestDepth = 32;

/// The answer to one of the requests served together, or the trouble of our own that stopped it.
struct Served {
    ServedReply reply;
    std::exception_ptr failure;
};

/// Threads beside the database's own that run the rules of different players at once.
class RulesThreads {
public:
    explicit RulesThreads(int count);
    ~RulesThreads();
    RulesThreads(const RulesThreads&) = delete;
    RulesThreads& operator=(const RulesThreads&) = delete;

    /// Runs `work` for each index below `count`, on these threads and the calling one, and returns once every one
    /// is done. `work` must not throw.
    void Run(std::size_t count, const std::function<void(std::size_t)>& work);

private:
    struct Task {
        const std::function<void(std::size_t)>* work;
        std::size_t count;
        std::atomic<std::size_t> next = 0;
        std::atomic<std::size_t> done = 0;
    };
    static void Share(Task& task);

    std::mutex mutex;
    std::condition_variable_any wake;
    std::shared_ptr<Task> task;
    std::uint64_t given = 0;
    std::vector<std::jthread> threads;
};

/// Answers requests under /Client/ or /Server/ in one transaction, committed before this returns, so that one sync
/// keeps them all: on disk at once, unless a `LogSync` on the database leaves that to its `Sync`. Each runs after the
/// ones before it and sees what they did; a refusal, or trouble of our own within one request, undoes that request
/// only. A refusal is an answer with HTTP status 200. Throws, keeping none of them, when the transaction can't be kept
/// whole.
///
/// With `threads`, the "applyActions" of different players run their rules side by side: the requests between two
/// that must run alone have their reads done first, each player's rules then run on one thread in the order the
/// requests came, and their writes follow, each request's within its savepoint, in that order, on this thread.
std::vector<Served> ServeTogether(World& world, std::span<const ServedRequest* const> requests,
                                  RulesThreads* threads = nullptr);

/// One request on its own. Trouble of our own throws, for the listener to answer 500.
ServedReply Serve(World& world, const ServedRequest& request);

}  // namespace tarnex::backend
