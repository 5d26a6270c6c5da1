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
// A transaction holds at most this many requests, so that none waits long behind the ones before it: after a slow
// sync, the requests that piled up meanwhile are served a few at a time, and each few go to the disk while the worker
// beside serves the next, instead of all waiting for the rules of all.
constexpr std::size_t kMaxGroup = 8;
// Beside the worker that serves, which runs rules too. The backend's other threads are mostly waiting.
constexpr int kRulesThreads = 3;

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
      world(std::move(content), settings.dataFolder, false, settings.kept),
      logSync(world.database),
      checkpoints(world.database, {}),
      rules(kRulesThreads),
      beforeSync(settings.beforeSync),
      workers{std::jthread([this](const std::stop_token& stop) { Work(stop); }),
              std::jthread([this](const std::stop_token& stop) { Work(stop); })},
      listener(std::make_unique<HttpListener>(
          HttpListener::Settings{.address = settings.matchmaker.address,
                                 .port = settings.port,
                                 .threads = kListenerThreads,
                                 .maxBodyBytes = kMaxBodyBytes,
                                 .maxConnections = kMaxConnections,
                                 .maxConnectionsPerAddress = kMaxConnectionsPerAddress,
                                 .maxBodyBytesAtOnce = kMaxBodyBytesAtOnce,
                                 .maxBodyBytesAtOncePerAddress = kMaxBodyBytesAtOncePerAddress},
          [this](ServedRequest request, HttpListener::Responder respond) {
              Route(std::move(request), std::move(respond));
          })) {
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

void Backend::Job::Give(ServedReply reply) {
    if (auto* respond = std::get_if<HttpListener::Responder>(&answer)) return (*respond)(std::move(reply));
    std::get<std::promise<ServedReply>>(answer).set_value(std::move(reply));
}

void Backend::Job::Fail(const std::exception_ptr& failure) {
    auto* respond = std::get_if<HttpListener::Responder>(&answer);
    if (!respond) return std::get<std::promise<ServedReply>>(answer).set_exception(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        respond->Fail(error);
    }
}

void Backend::Route(ServedRequest request, HttpListener::Responder respond) {
    if (request.path == "/match") {
        std::unique_lock lock(mutex);
        std::shared_ptr<Matchmaker> current = matchmaker;
        lock.unlock();
        return respond.Later([current = std::move(current), request = std::move(request)] {
            return current ? current->Match(request) : ServedReply{503, "The backend is not running", "text/plain"};
        });
    }
    Queue({.request = std::move(request), .answer = std::move(respond)});
}

std::future<ServedReply> Backend::Submit(ServedRequest request) {
    std::promise<ServedReply> promise;
    std::future<ServedReply> reply = promise.get_future();
    Queue({.request = std::move(request), .answer = std::move(promise)});
    return reply;
}

void Backend::Queue(Job job) {
    std::unique_lock lock(mutex);
    jobs.push_back(std::move(job));
    lock.unlock();
    wake.notify_one();
}

void Backend::Work(const std::stop_token& stop) {
    std::unique_lock lock(mutex);
    const auto canServe = [this] { return !serving && !jobs.empty(); };
    const auto canSync = [this] { return !syncing && !unsynced.empty(); };
    // Once asked to stop, it still does what is left.
    while (wake.wait(lock, stop, [&] { return canServe() || canSync(); })) {
        if (canSync()) {
            SyncAndAnswer(lock);
            continue;
        }
        ServeNextGroup(lock);
        if (canSync()) {
            // With no sync under way, the group is synced at once, from here; the other worker serves what comes
            // meanwhile.
            if (!jobs.empty()) wake.notify_one();
            SyncAndAnswer(lock);
        }
    }
}

void Backend::ServeNextGroup(std::unique_lock<std::mutex>& lock) {
    serving = true;
    const std::size_t taken = std::min(jobs.size(), kMaxGroup);
    std::vector<Job> group(std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.begin() + taken));
    jobs.erase(jobs.begin(), jobs.begin() + taken);
    const std::exception_ptr broken = brokenBy;
    lock.unlock();

    std::vector<const ServedRequest*> requests;
    requests.reserve(group.size());
    for (const Job& job : group) requests.push_back(&job.request);
    std::vector<Served> answers;
    try {
        if (broken) std::rethrow_exception(broken);
        const Checkpoints::Writing writing = checkpoints.Write();
        answers = ServeTogether(world, requests, &rules);
    } catch (const std::exception&) {
        // Nothing of the group was kept: each of them hears of it and may try again.
        for (Job& job : group) job.Fail(std::current_exception());
        group.clear();
    }
    lock.lock();
    serving = false;
    // Committed, not yet on disk: the next sync answers them.
    if (!group.empty()) unsynced.push_back({.jobs = std::move(group), .answers = std::move(answers)});
}

void Backend::SyncAndAnswer(std::unique_lock<std::mutex>& lock) {
    syncing = true;
    // Each of them was committed before the sync begins, so it covers them all.
    std::vector<Committed> covered;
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
                group.jobs[i].Fail(failure ? failure : group.answers[i].failure);
            } else {
                group.jobs[i].Give(std::move(group.answers[i].reply));
            }
        }
    }
    lock.lock();
    syncing = false;
}

}  // namespace tarnex::backend
