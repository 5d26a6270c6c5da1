#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "base/http_headers.h"

namespace tarnex {

class HttpWorker;

struct HttpCall {
    /// http, or https in the programs that link TLS (the match server doesn't); certificates are verified and redirects
    /// are not followed.
    std::string url;
    std::string method = "POST";
    HttpHeaders headers{};
    std::string body{};
    double timeoutSeconds = 0;              ///< For the whole exchange, in real time. 0 is none.
    std::size_t maxReplyBytes = 16U << 20;  ///< Counted after unpacking.
};

struct HttpReply {
    /// Why there is no answer. An answer with an error status is still an answer and leaves this empty.
    std::string error;
    int status = 0;
    HttpHeaders headers;
    std::string body;  ///< Already unpacked, so `headers` has no "Content-Encoding".

    [[nodiscard]] bool Succeeded() const { return error.empty() && status < 400; }
    /// `error`, or the status as "404 Not Found".
    [[nodiscard]] std::string FailureText() const;
};

/// One exchange under way. It goes on whether or not anyone keeps this handle.
class HttpTransfer {
public:
    /// Turns true only inside HttpClient::Pump.
    [[nodiscard]] bool IsDone() const { return done; }
    /// Throws until the exchange is done.
    [[nodiscard]] const HttpReply& Reply() const;
    /// The share of the reply received, from 0 to 1; 0 while its size is unknown.
    [[nodiscard]] float Progress() const { return done ? 1.0f : progress.load(); }
    /// Ends the exchange soon with an error, unless it has already finished.
    void Abort() { aborted = true; }

private:
    friend class HttpClient;
    friend class HttpWorker;
    friend class HttpExchange;

    std::function<void(const HttpReply&)> onDone;
    HttpReply reply;
    std::atomic<float> progress = 0;
    std::atomic<bool> aborted = false;
    bool done = false;
};

/// Transfers run on a thread of the client's own; their completions wait in a queue until the owner calls Pump.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();

    /// The one that the engine pumps at the start of every frame.
    static HttpClient& Shared();

    /// `onDone` runs inside a later Pump, never inside this call. In a sequence, wait for `IsDone` instead.
    std::shared_ptr<HttpTransfer> Send(HttpCall call, std::function<void(const HttpReply&)> onDone = {});

    /// Completes the finished transfers, and gives how many. If a callback throws, the others stay queued for the next
    /// call.
    int Pump();
    /// Whether every transfer has been completed.
    [[nodiscard]] bool IsIdle() const { return pending == 0; }

private:
    std::unique_ptr<HttpWorker> worker;
    int pending = 0;
};

/// Blocks the calling thread for the whole exchange. Not for the frame loop.
[[nodiscard]] HttpReply SendAndWait(HttpCall call);

}  // namespace tarnex
