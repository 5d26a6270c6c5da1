#include "startup/hosting/http_server.h"

#include "base/clock.h"
#include "base/log.h"
#include "base/printable.h"
#include "base/secrets.h"
#include "base/wake_up.h"
#include "battle/match/app.h"
#include "engine/scene/idle_sleep.h"
#include "foundation/logging/command_line_args.h"
#include "startup/hosting/open_endpoints.h"
#include "startup/hosting/server_settings.h"

namespace tarnex {
namespace {

constexpr std::size_t kMaxBodyBytes = 16 << 10;
constexpr int kListenerThreads = 4;
// The matchmaker and the match's two players call; anyone else who holds a connection open costs only a socket.
constexpr int kMaxConnections = 512;
constexpr int kMaxConnectionsPerAddress = 64;
constexpr int kUnauthorized = 401;
constexpr int kInternalError = 500;
constexpr int kUnavailable = 503;

/// One for the process, so that the port stays open across scene changes.
std::unique_ptr<HttpServerThread> sharedThread;

const FrameTask kClose(Phase::Reset, [] { sharedThread.reset(); });

int ControlPort() { return PlayFabServerSettings::Instance.value().Port + PlayFabServerSettings::kControlPortDelta; }

}  // namespace

TARNEX_REGISTER(HttpServer);
TARNEX_REGISTER(EndpointProcessor);

HttpServerThread::HttpServerThread(const std::string& address, int port) {
    const HttpListener::Settings settings{.address = address,
                                          .port = port,
                                          .threads = kListenerThreads,
                                          .maxBodyBytes = kMaxBodyBytes,
                                          .maxConnections = kMaxConnections,
                                          .maxConnectionsPerAddress = kMaxConnectionsPerAddress};
    listener = std::make_unique<HttpListener>(settings, [this](const auto& request) { return AddToQueue(request); });
}

HttpServerThread::~HttpServerThread() {
    {
        const std::scoped_lock lock(queueLock);
        running = false;
    }
    for (RequestPackage& package : Dequeue()) package.reply.set_value({.status = kUnavailable});
    listener.reset();
}

// On a listener thread, so it logs through the engine's log, which any thread may write.
ServedReply HttpServerThread::AddToQueue(const ServedRequest& request) {
    try {
        std::future<ServedReply> reply;
        {
            const std::scoped_lock lock(queueLock);
            if (const auto held = arrivals.Take(Clock::Monotonic()))
                EngineLog::Info("Processing authenticated request: " + Printable(request.path) + *held);
            if (!running) return {.status = kUnavailable};
            // Until the main thread serves, the server is still loading its first scene and can't be ready, so the
            // matchmaker learns that at once, without waiting for the scene.
            if (!mainThreadServes) {
                if (std::optional<ServedReply> early = HttpServer::AnswerNotReady(request)) return *std::move(early);
            }
            reply = queue.emplace_back(request).reply.get_future();
        }
        WakeUp::Raise();
        return reply.get();
    } catch (const std::exception& failure) {
        EngineLog::Error("Error processing request!\n" + Printable(failure.what()));
        return {.status = kInternalError};
    }
}

std::vector<HttpServerThread::RequestPackage> HttpServerThread::Dequeue() {
    const std::scoped_lock lock(queueLock);
    mainThreadServes = true;
    return std::exchange(queue, {});
}

void HttpServer::OpenPort() {
    if (sharedThread) return;
    sharedThread =
        std::make_unique<HttpServerThread>(PlayFabServerSettings::Instance.value().BindAddress, ControlPort());
}

void HttpServer::OnCreate() {
    ZBBehaviour::OnCreate();
    authKey = CommandLineArgs::Get("mms_auth", true).value_or("");

    OpenPort();
    const int port = ControlPort();
    if (sharedThread->Port() != port) {
        LogError(
            "Only one HTTP server can exist at a time! There is alread one on port %, but you are trying to start one "
            "on port %!",
            sharedThread->Port(), port);
        return;
    }
    LogInfo("Started HTTP server on port %", port);
    serving = true;
    Singletons().Register(this);
}

void HttpServer::OnFrame() {
    if (!serving) return;
    for (auto& [request, reply] : sharedThread->Dequeue()) {
        reply.set_value(Process(request));
        IdleSleep::KeepAwake();
    }
}

void HttpServer::OnDestroy() {
    if (!serving) return;
    Singletons().Remove<HttpServer>();
    if (!App::Closing()) return;
    LogInfo("Shutting down HTTP server");
    sharedThread.reset();
}

bool HttpServer::Authenticate(const HttpRequest& request) const {
    return !authKey.empty() && request.Token && SecretsMatch(*request.Token, authKey);
}

namespace {

std::string EndpointOf(const ServedRequest& request) { return request.path.substr(request.path.rfind('/') + 1); }

Json BodyOf(const ServedRequest& request) { return request.body.empty() ? Json::Object() : Json::Parse(request.body); }

}  // namespace

std::optional<ServedReply> HttpServer::AnswerNotReady(const ServedRequest& request) {
    if (EndpointOf(request) != StatusProcessor::kEndpoint) return std::nullopt;
    try {
        // As the status processor reads it; "status" asks for no token.
        (void)json_record::Read<HttpRequest>(BodyOf(request));
    } catch (const std::exception&) {
        // Only in the moment before the main thread serves, so it needs no limit of its own.
        EngineLog::Error("Error processing " + Printable(request.path) + ": the body is malformed");
        return ServedReply{};
    }
    return ServedReply{.body = Json(StatusProcessor::kNotReady).Dump()};
}

ServedReply HttpServer::Process(const ServedRequest& request) {
    if (const auto held = requests.Take(Time::RealNow()))
        LogDebug("Processing url: %%", Printable(request.path), *held);
    const std::string endpoint = EndpointOf(request);
    const RequestProcessor* processor = processors.Find(endpoint);
    // Like a malformed body, this is answered with an empty 200: only authentication and the processor itself fail.
    if (!processor) {
        if (const auto held = complaints.Take(Time::RealNow()))
            LogError("Unknown endpoint: %%", Printable(endpoint), *held);
        return {};
    }

    std::function<Json()> execute;
    try {
        const Json body = BodyOf(request);
        if (processor->Authenticate && !Authenticate(json_record::Read<HttpRequest>(body))) {
            if (const auto held = complaints.Take(Time::RealNow()))
                LogWarning("Unauthenticated request from %:%%", request.remoteAddress, request.remotePort, *held);
            return {.status = kUnauthorized};
        }
        execute = processor->Read(body);
    } catch (const std::exception&) {
        // Not the parser's own words, which may quote the token.
        if (const auto held = complaints.Take(Time::RealNow()))
            LogError("Error processing %: the body is malformed%", Printable(request.path), *held);
        return {};
    }

    try {
        return {.body = execute().Dump()};
    } catch (const std::exception& failure) {
        if (const auto held = complaints.Take(Time::RealNow()))
            LogError("Unable to process request: %%\n%", Printable(request.path), *held, Printable(failure.what()));
        return {.status = kInternalError};
    }
}

void EndpointProcessor::Describe(Type<EndpointProcessor>& type) {
    type.ComponentRef<&EndpointProcessor::server>("server");
}

}  // namespace tarnex
