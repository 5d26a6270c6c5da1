#include "backend/backend.h"

#include "base/log.h"

namespace tarnex::backend {
namespace {

// Most of them wait: for the disk, or for a game server that in turn needs one to load its title data.
constexpr int kListenerThreads = 64;
// A waiting connection costs a socket and a few kilobytes. Many players may share one address behind a carrier's
// gateway.
constexpr int kMaxConnections = 16384;
constexpr int kMaxConnectionsPerAddress = 1024;
// Bodies being sent, or waiting for their handler. An address's share lets 128 players behind it each send 64 KiB,
// twice the largest user data value, at the same moment; as with connections, it takes 16 addresses to use all of it.
constexpr std::size_t kMaxBodyBytes = 256U << 10;
constexpr std::size_t kMaxBodyBytesAtOncePerAddress = 128 * (64U << 10);
constexpr std::size_t kMaxBodyBytesAtOnce = 16 * kMaxBodyBytesAtOncePerAddress;
// A transaction holds at most this many requests, so that none waits long behind the ones before it.
constexpr std::size_t kMaxGroup = 256;

MatchmakerSettings ForMatchmaker(const BackendSettings& settings, const BackendContent& content, int port) {
    MatchmakerSettings filled = settings.matchmaker;
    for (const Json& entry : content.settings.versions.Get("entries").Items())
        filled.servedVersions.insert(entry.GetString("version"));
    filled.servedModes = content.gameModes;
    const std::string url = HttpOrigin(ReachableAddress(filled.address), port);
    filled.logFolder = settings.dataFolder / "matches";
    filled.serverOptions.push_back("playfab_api_endpoint=" + url);
    filled.serverOptions.push_back("server_key_file=" + (settings.dataFolder / Keys::kServerKeyFile).string());
    return filled;
}

}  // namespace

Backend::Backend(BackendContent content, const BackendSettings& settings)
    : folderLock(settings.dataFolder, "a backend"),
      world(std::move(content), settings.dataFolder),
      logSync(world.database),
      beforeSync(settings.beforeSync),
      syncThread([this](const std::stop_token& stop) { SyncCommitted(stop); }),
      rulesThread([this](const std::stop_token& stop) { RunRules(stop); }),
      listener(std::make_unique<HttpListener>(
          HttpListener::Settings{.address = settings.matchmaker.address,
                                 .port = settings.port,
                                 .threads = kListenerThreads,
                                 .maxBodyBytes = kMaxBodyBytes,
                                 .maxConnections = kMaxConnections,
                                 .maxConnectionsPerAddress = kMaxConnectionsPerAddress,
                                 .maxBodyBytesAtOnce = kMaxBodyBytesAtOnce,
                                 .maxBodyBytesAtOncePerAddress = kMaxBodyBytesAtOncePerAddress},
          [this](const ServedRequest& request) { return Route(request); })) {
    // Last, since it needs the port that the listener got.
    auto made = std::make_shared<Matchmaker>(ForMatchmaker(settings, world.content, Port()), world.keys);
    const std::lock_guard lock(mutex);
    matchmaker = std::move(made);
}

Backend::~Backend() {
    // The game servers go first, while their last reports can still be taken.
    std::unique_lock lock(mutex);
    const std::shared_ptr<Matchmaker> leaving = std::move(matchmaker);
    lock.unlock();
    leaving->StopSeating();
}

ServedReply Backend::Route(const ServedRequest& request) {
    std::unique_lock lock(mutex);
    if (request.path == "/match") {
        const std::shared_ptr<Matchmaker> current = matchmaker;
        lock.unlock();
        return current ? current->Match(request) : ServedReply{503, "The backend is not running", "text/plain"};
    }
    lock.unlock();
    return Submit(request).get();
}

std::future<ServedReply> Backend::Submit(const ServedRequest& request) {
    std::unique_lock lock(mutex);
    auto reply = jobs.emplace_back(Job{.request = &request}).reply.get_future();
    lock.unlock();
    wake.notify_one();
    return reply;
}

void Backend::RunRules(const std::stop_token& stop) {
    std::vector<Job> group;
    std::vector<const ServedRequest*> requests;
    std::unique_lock lock(mutex);
    while (wake.wait(lock, stop, [this] { return !jobs.empty(); })) {
        const std::size_t taken = std::min(jobs.size(), kMaxGroup);
        group.assign(std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.begin() + taken));
        jobs.erase(jobs.begin(), jobs.begin() + taken);
        const std::exception_ptr broken = brokenBy;
        lock.unlock();

        requests.clear();
        for (const Job& job : group) requests.push_back(job.request);
        std::vector<Served> answers;
        try {
            if (broken) std::rethrow_exception(broken);
            answers = ServeTogether(world, requests);
        } catch (const std::exception&) {
            // Nothing of the group was kept: each of them hears of it and may try again.
            for (Job& job : group) job.reply.set_exception(std::current_exception());
            group.clear();
        }
        lock.lock();
        if (!group.empty()) {
            // Committed, not yet on disk: the thread that syncs answers them.
            unsynced.push_back({.jobs = std::move(group), .answers = std::move(answers)});
            group.clear();
            committed.notify_one();
        }
    }
}

void Backend::SyncCommitted(const std::stop_token& stop) {
    std::vector<Committed> covered;
    std::unique_lock lock(mutex);
    // Once asked to stop, it still answers what is left.
    while (committed.wait(lock, stop, [this] { return !unsynced.empty(); })) {
        // Each of them was committed before the sync begins, so it covers them all.
        covered.swap(unsynced);
        const std::exception_ptr broken = brokenBy;
        lock.unlock();

        std::exception_ptr failure;
        try {
            if (broken) std::rethrow_exception(broken);
            if (beforeSync) beforeSync();
            logSync.Sync();
        } catch (const std::exception& error) {
            if (!broken) EngineLog::Error(std::string("The backend keeps no more changes: ") + error.what());
            failure = std::current_exception();
        }

        lock.lock();
        // Nothing committed since the last sync that succeeded can be counted on any more.
        if (failure && !brokenBy) brokenBy = failure;
        lock.unlock();

        for (Committed& group : covered) {
            for (std::size_t i = 0; i < group.jobs.size(); ++i) {
                if (failure || group.answers[i].failure) {
                    group.jobs[i].reply.set_exception(failure ? failure : group.answers[i].failure);
                } else {
                    group.jobs[i].reply.set_value(std::move(group.answers[i].reply));
                }
            }
        }
        covered.clear();
        lock.lock();
    }
}

}  // namespace tarnex::backend
