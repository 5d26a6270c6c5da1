#include "backend/backend.h"

#include "backend/service.h"

namespace tarnex::backend {
namespace {

// Most of them wait: for the disk, or for a game server that in turn needs one to load its title data.
constexpr int kListenerThreads = 64;
// A waiting connection costs a socket and a few kilobytes. Many players may share one address behind a carrier's
// gateway.
constexpr int kMaxConnections = 16384;
constexpr int kMaxConnectionsPerAddress = 1024;

MatchmakerSettings ForMatchmaker(const BackendSettings& settings, const Json& versions, int port) {
    MatchmakerSettings filled = settings.matchmaker;
    for (const Json& entry : versions.Get("entries").Items()) filled.servedVersions.insert(entry.GetString("version"));
    const std::string url = HttpOrigin(ReachableAddress(filled.address), port);
    filled.logFolder = settings.dataFolder / "matches";
    filled.serverOptions.push_back("playfab_api_endpoint=" + url);
    filled.serverOptions.push_back("server_key_file=" + (settings.dataFolder / Keys::kServerKeyFile).string());
    return filled;
}

}  // namespace

Backend::Backend(BackendContent content, const BackendSettings& settings)
    : world(std::move(content), settings.dataFolder),
      rulesThread([this](const std::stop_token& stop) { RunRules(stop); }),
      listener(
          std::make_unique<HttpListener>(HttpListener::Settings{.address = settings.matchmaker.address,
                                                                .port = settings.port,
                                                                .threads = kListenerThreads,
                                                                .maxConnections = kMaxConnections,
                                                                .maxConnectionsPerAddress = kMaxConnectionsPerAddress},
                                         [this](const ServedRequest& request) { return Route(request); })) {
    // Last, since it needs the port that the listener got.
    auto made =
        std::make_shared<Matchmaker>(ForMatchmaker(settings, world.content.settings.versions, Port()), world.keys);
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
    auto reply = jobs.emplace_back([&] { return Serve(world, request); }).get_future();
    lock.unlock();
    wake.notify_one();
    return reply.get();
}

void Backend::RunRules(const std::stop_token& stop) {
    std::unique_lock lock(mutex);
    while (wake.wait(lock, stop, [this] { return !jobs.empty(); })) {
        auto job = std::move(jobs.front());
        jobs.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace tarnex::backend
