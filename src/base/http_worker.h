#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>

#include "base/http_client.h"

namespace tarnex {

/// Carries HttpClient's transfers and keeps the finished ones until the client takes them.
class HttpWorker {
public:
    virtual ~HttpWorker() = default;

    virtual void Start(HttpCall call, std::shared_ptr<HttpTransfer> transfer) = 0;

    [[nodiscard]] std::size_t FinishedCount();
    [[nodiscard]] std::shared_ptr<HttpTransfer> TakeFinished();

protected:
    /// Safe from any thread.
    void QueueFinished(std::shared_ptr<HttpTransfer> transfer);

    static HttpReply& ReplyOf(HttpTransfer& transfer) { return transfer.reply; }
    static void SetProgress(HttpTransfer& transfer, float share) { transfer.progress = share; }
    static bool WasAborted(const HttpTransfer& transfer) { return transfer.aborted; }

private:
    std::mutex mutex;
    std::deque<std::shared_ptr<HttpTransfer>> finished;
};

/// How a program's transfers travel. Plain HTTP is built in; a library that speaks TLS as well replaces it from a
/// static initialiser, so that only the programs that link that library carry it.
struct HttpTransport {
    std::unique_ptr<HttpWorker> (*makeWorker)();
    HttpReply (*perform)(HttpCall call);  ///< On the calling thread.

    /// Plain HTTP unless replaced.
    static HttpTransport& Current();
    static bool Replace(HttpTransport transport);
};

/// The built-in transport: http:// only, one thread per transfer, no proxy and no redirects.
[[nodiscard]] std::unique_ptr<HttpWorker> MakePlainHttpWorker();
[[nodiscard]] HttpReply PerformPlainHttpCall(HttpCall call);

}  // namespace tarnex
