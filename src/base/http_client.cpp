/*
 * Carries HTTP exchanges between a client's owner and a worker that the current transport makes.
 * Send hands the call to the worker, finished transfers gather in a queue under the worker's
 * mutex, and Pump takes them out and runs their callbacks on its own thread. SendAndWait goes
 * straight to the transport and uses no queue.
 */
#include "base/http_client.h"

#include <utility>

#include "base/error.h"
#include "base/http_worker.h"
#include "base/wake_up.h"

namespace tarnex {

std::size_t HttpWorker::FinishedCount() {
    const std::lock_guard lock(mutex);
    return finished.size();
}

std::shared_ptr<HttpTransfer> HttpWorker::TakeFinished() {
    const std::lock_guard lock(mutex);
    if (finished.empty()) return nullptr;
    auto transfer = std::move(finished.front());
    finished.pop_front();
    return transfer;
}

void HttpWorker::QueueFinished(std::shared_ptr<HttpTransfer> transfer) {
    {
        const std::lock_guard lock(mutex);
        finished.push_back(std::move(transfer));
    }
    WakeUp::Raise();
}

HttpTransport& HttpTransport::Current() {
    static HttpTransport transport{&MakePlainHttpWorker, &PerformPlainHttpCall};
    return transport;
}

// Affects only workers made later: a client keeps the one from its first Send.
bool HttpTransport::Replace(HttpTransport transport) {
    Current() = transport;
    return true;
}

std::string HttpReply::FailureText() const {
    return error.empty() ? std::to_string(status) + " " + std::string(HttpStatusName(status)) : error;
}

const HttpReply& HttpTransfer::Reply() const {
    Check(done, "The HTTP transfer is still under way");
    return reply;
}

// Defined here because the unique_ptr needs the complete HttpWorker to destroy it.
HttpClient::HttpClient() = default;
HttpClient::~HttpClient() = default;

HttpClient& HttpClient::Shared() {
    static HttpClient client;
    return client;
}

std::shared_ptr<HttpTransfer> HttpClient::Send(HttpCall call, std::function<void(const HttpReply&)> onDone) {
    auto transfer = std::make_shared<HttpTransfer>();
    transfer->onDone = std::move(onDone);
    if (!worker) worker = HttpTransport::Current().makeWorker();
    worker->Start(std::move(call), transfer);
    // Counted after Start, so that a throw there leaves the client idle.
    ++pending;
    return transfer;
}

int HttpClient::Pump() {
    // Also covers a client that has never sent and so has no worker.
    if (IsIdle()) return 0;
    int completed = 0;
    // Counted first, so that a callback which keeps sending can't hold the frame.
    for (std::size_t left = worker->FinishedCount(); left > 0; --left) {
        const auto transfer = worker->TakeFinished();
        if (!transfer) break;
        --pending;
        ++completed;
        transfer->done = true;
        // The count and `done` are settled first, so a throwing callback leaves them right. Taking
        // the callback out also frees what it captured, even the transfer itself.
        if (const auto onDone = std::exchange(transfer->onDone, {})) onDone(transfer->reply);
    }
    return completed;
}

HttpReply SendAndWait(HttpCall call) { return HttpTransport::Current().perform(std::move(call)); }

}  // namespace tarnex
