#include "server/play_fab_server.h"

#include <malloc.h>

#include <csignal>
#include <cstdlib>

#include "base/files.h"
#include "base/program_options.h"
#include "battle/match/app.h"
#include "battle/match/game_life_cycle.h"
#include "engine/scene/content.h"
#include "engine/scene/idle_sleep.h"
#include "foundation/logging/command_line_args.h"
#include "foundation/logging/scrivel.h"
#include "metagame_rules/host.h"
#include "server/logstash_appender.h"
#include "server/server_call.h"
#include "startup/connection/networking_manager.h"
#include "startup/hosting/http_server.h"
#include "startup/hosting/server_life_cycle.h"
#include "startup/hosting/server_settings.h"

namespace tarnex {
namespace {

constexpr int kHighestPort = 65535;
constexpr float kSecondsBetweenAttempts = 1;

/// What the game's own code reads through `CommandLineArgs`.
constexpr std::array kSharedOptions{"server_host_port",    "bind_address", "game_id",       "game_build_version",
                                    "server_host_domain",  "server_id",    "mms_auth",      "server_host_region",
                                    "log_file_path",       "logs_key",     "logs_endpoint", "playfab_api_endpoint",
                                    "matchmaking_endpoint"};

void ReadOptions(const ProgramOptions& options) {
    (void)options.Int("server_host_port", 1, kHighestPort - PlayFabServerSettings::kControlPortDelta);
    const double speed = options.Number("clock_speed");
    if (speed <= 0) options.Reject("clock_speed", "a number above 0");
    // The match server links no TLS, so that it starts quickly and stays small: it reaches the backend in plain HTTP.
    if (options.Text("playfab_api_endpoint").starts_with("https://")) {
        options.Reject("playfab_api_endpoint", "an http:// address: the game server speaks plain HTTP");
    }

    std::vector<std::string> arguments;
    for (const std::string key : kSharedOptions) {
        if (!options.Text(key).empty()) arguments.push_back(key + "=" + options.Text(key));
    }
    // The matchmaker's way, which no other user can read. Nothing that this process starts needs it.
    if (const char* token = std::getenv(kControlTokenVariable); token && options.Text("mms_auth").empty()) {
        arguments.push_back(std::string("mms_auth=") + token);
    }
    unsetenv(kControlTokenVariable);
    CommandLineArgs::Set(arguments);

    PlayFabServerSettings& settings = PlayFabServerSettings::Instance.emplace();
    settings.ReadArgs();
    settings.ClockSpeed = static_cast<float>(speed);
    Engine::SetClockSpeed(speed);
    ServerBackend::Endpoint = options.Text("playfab_api_endpoint");
    ServerBackend::KeyFile = options.Text("server_key_file");
}

// A machine runs match servers by the hundred. Left to itself, the allocator would raise its threshold for handing
// memory back to the size of the largest block yet freed, a decoded map page of several MiB, and keep later garbage of
// up to twice that; and each thread would get an arena of its own. This server has a few threads that seldom allocate.
void KeepTheHeapSmall() {
    constexpr int kLargeBlockBytes = 128 << 10;
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kLargeBlockBytes);
    mallopt(M_ARENA_MAX, 1);
}

}  // namespace

TARNEX_REGISTER(PlayFabServer);

void PlayFabServer::Describe(Type<PlayFabServer>& type) { type.Field<&PlayFabServer::battleScene>("battleScene"); }

void PlayFabServer::AddOptions(ProgramOptions& options) {
    options.Add("server_host_port", "7777", "the game port (UDP); the control port (HTTP) is 2000 higher")
        .Add("bind_address", "127.0.0.1", "where to listen; 0.0.0.0 lets other machines in")
        .Add("playfab_api_endpoint", ServerBackend::Endpoint, "the backend's address")
        .Add("server_key_file", Paths::UserData() / "backend/server.key", "holds the key that the backend asks for")
        .Add("mms_auth", "",
             std::string("the token of the control endpoints, else the environment's ") + kControlTokenVariable +
                 "; without one, those that ask for it always refuse")
        .Add("game_id", "", "the match's number, from the backend")
        .Add("game_build_version", "", "the players' version")
        .Add("log_file_path", Paths::UserState() / "server.log", "the log file")
        .Add("clock_speed", "1", "runs the match this many times faster, for tests")
        .Add("server_id", "", "for logs: this machine's id")
        .Add("server_host_domain", "", "for logs: this machine's name")
        .Add("server_host_region", "", "for logs: this machine's region")
        .Add("matchmaking_endpoint", "", "for logs: the matchmaker's address")
        .Add("logs_endpoint", "", "where to ship the log")
        .Add("logs_key", "", "the key for that");
}

int PlayFabServer::Run(const ProgramOptions& options) {
    Check(Content::FindFile("scenes/Server.json"), "the game's content is missing from " + Paths::Content().string());
    Check(std::filesystem::exists(Paths::Baked()), "the game's art is missing from " + Paths::Baked().string());
    App::MarkAsDedicatedServer();
    KeepTheHeapSmall();
    ReadOptions(options);
    HttpServer::OpenPort();

    for (const int ending : {SIGINT, SIGTERM, SIGHUP}) std::signal(ending, [](int) { Engine::Quit(); });
    ZBLoggerAttacher::Attach();
    SV::LogstashAppender::AttachIfConfigured(*PlayFabServerSettings::Instance);
    Scenes::Load("Server");
    // Nobody is served before a player connects, so until then the server sleeps on its sockets. The match itself
    // keeps the frame rate, whoever is still connected.
    IdleSleep::Allow(true);
    return Engine::Run();
}

void PlayFabServer::OnCreate() {
    ZBBehaviour::OnCreate();
    if (!App::IsServer()) {
        LogError("Attempted to execute the PlayFabServer in a non-server build.");
        return SetEnabled(false);
    }
    GetObject().KeepAcrossScenes();
}

void PlayFabServer::OnStart() { StartSequence(StartUp()); }

Sequence PlayFabServer::StartUp() {
    const Ref<NetworkingManager> network = NetworkingManager::Instance();
    network->port = PlayFabServerSettings::Instance->Port;
    network->bindAddress = PlayFabServerSettings::Instance->BindAddress;
    if (!network->StartTarnexServer()) {
        ServerLifeCycle::ServerQuit(LogFormatter::Format("Can't listen on port %.", network->port), "port-taken", true);
        co_return;
    }
    NetServer::RequireAdmission();
    NetServer::ChangeScene(battleScene);

    co_await SyncClock();
    co_await Until([this] { return Singletons().IsRegistered<GameLifeCycle>(); });
    ServerLifeCycle::Ready = true;
    if (const auto failsafe = Singletons().TryGet<FailsafeKill>()) failsafe->Initialized();
}

// This is also the proof that the backend is there and takes our key.
Sequence PlayFabServer::SyncClock() {
    while (true) {
        ServerCall call{LoadTitleRequest{}};
        co_await call;
        if (const auto title = call.Result()) co_return TarnexMetagame::TimeUtil::SetServerTime(title->Time);
        LogWarning("Can't load the title from the backend: %", call.Error());
        co_await WallSeconds(kSecondsBetweenAttempts);
    }
}

// An orderly end has cleared `Ready`, so this is a signal. After a finished match there is no manager any more.
void PlayFabServer::OnQuit() {
    const Ref<NetworkingManager> network = NetworkingManager::Instance();
    if (ServerLifeCycle::Ready && network) network->OnServerErrorShutdown.FireIsolated("The server was stopped.");
    // Before the objects go, or the clients would watch the battle vanish.
    NetServer::Stop();
}

}  // namespace tarnex
