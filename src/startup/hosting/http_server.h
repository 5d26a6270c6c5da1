#pragma once

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "base/http_listener.h"
#include "base/json_record.h"
#include "base/rate_limit.h"
#include "foundation/zb_behaviour.h"
#include "startup/hosting/control_requests.h"

namespace tarnex {

/// Takes requests on threads of its own, and holds each until the main thread has answered it.
class HttpServerThread {
public:
    struct RequestPackage {
        ServedRequest request;
        std::promise<ServedReply> reply;
    };

    /// Throws when the port can't be had.
    HttpServerThread(const std::string& address, int port);
    ~HttpServerThread();

    [[nodiscard]] int Port() const { return listener->Port(); }
    /// In order of arrival. From the first call on, the main thread answers every request.
    [[nodiscard]] std::vector<RequestPackage> Dequeue();

private:
    ServedReply AddToQueue(const ServedRequest& request);

    std::mutex queueLock;
    std::vector<RequestPackage> queue;
    bool running = true;
    bool mainThreadServes = false;
    /// For the line that each request would write, which anyone who reaches the port can make it write.
    LogLimit arrivals{2, 10};
    std::unique_ptr<HttpListener> listener;
};

/// The game server's control port. Its endpoints run on the main thread.
class HttpServer : public ZBBehaviour, public Singleton {
public:
    /// Opens the port that the settings name, unless one is open. Throws when it is taken.
    static void OpenPort();

    /// `process` takes the body as a `Body` and gives the answer. It replaces an earlier one of that name.
    template <class Body>
    void RegisterProcessor(const std::string& endpoint, bool authenticate, Delegate<Json(const Body&)> process) {
        const auto read = [process](const Json& json) -> std::function<Json()> {
            return [process, body = json_record::Read<Body>(json)] { return process(body); };
        };
        processors.Set(endpoint, {read, authenticate});
    }

    /// Always false for a server that was given no key.
    [[nodiscard]] bool Authenticate(const HttpRequest& request) const;
    [[nodiscard]] ServedReply Process(const ServedRequest& request);
    /// "status" with what `Process` would answer while the server isn't ready, on any thread; nothing for another
    /// endpoint. The logged error of a malformed body is the same, through the engine's log.
    [[nodiscard]] static std::optional<ServedReply> AnswerNotReady(const ServedRequest& request);

private:
    struct RequestProcessor {
        /// Reads a body, which may throw, and gives the step that acts on it.
        std::function<std::function<Json()>(const Json&)> Read;
        bool Authenticate = false;
    };

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

    std::string authKey;
    OrderedMap<std::string, RequestProcessor> processors;
    bool serving = false;
    /// For what anyone who reaches the port can make it log.
    LogLimit requests{2, 10};
    LogLimit complaints{2, 10};
};

/// The base of the components that each add an endpoint to their object's `HttpServer`.
class EndpointProcessor : public ZBBehaviour {
public:
    static void Describe(Type<EndpointProcessor>& type);

protected:
    Ref<HttpServer> server;
};

}  // namespace tarnex
