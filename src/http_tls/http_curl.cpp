/*
 * Carries out HTTP calls with libcurl, either blocking the caller or on a worker thread. An
 * HttpExchange ties a call to its libcurl handle and fills the HttpTransfer through callbacks.
 * CurlWorker takes exchanges from Start through a locked list, drives them together on one thread
 * and hands the finished transfers to QueueFinished. Both ways are installed by the
 * HttpTransport::Replace call at the end, which runs during static initialisation.
 */
#include <curl/curl.h>

#include <cmath>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/http_worker.h"
#include "base/thread_name.h"

namespace tarnex {
namespace {

constexpr int kBusyPollMs = 50;  // also how soon an Abort is noticed
// The idle wait can be this long because Start and the destructor wake the poll.
constexpr int kIdlePollMs = 60'000;

void StartCurl() {
    // A static local is initialised once, even when several threads arrive together. The result is
    // kept, so after a failed start each later request fails here too.
    static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
    Check(started == CURLE_OK, "Can't start the HTTP library");
}

bool IsLoopback(std::string_view url) {
    return url.starts_with("http://127.") || url.starts_with("http://localhost") || url.starts_with("http://[::1]");
}

}  // namespace

/// A call bound to its libcurl handle. Used by one thread at a time.
class HttpExchange {
public:
    // libcurl is given pointers to this object and into its call and header list, so an exchange
    // must stay at its address while its handle is in use.
    HttpExchange(HttpCall request, std::shared_ptr<HttpTransfer> target)
        : call(std::move(request)), transfer(std::move(target)) {
        StartCurl();
        handle.reset(curl_easy_init());
        Check(handle, "Can't create an HTTP request");

        Set(CURLOPT_URL, call.url.c_str());
        Set(CURLOPT_PROTOCOLS_STR, "http,https");
        // Keeps libcurl from using signals for its timeouts, which is unsuitable in a program with
        // several threads.
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_ACCEPT_ENCODING, "gzip");
        // Rounded up because libcurl takes 0 as no timeout: 0.0004 seconds is 0.4 ms and becomes 1
        // ms.
        Set(CURLOPT_TIMEOUT_MS, std::lround(std::ceil(call.timeoutSeconds * 1000)));
        if (IsLoopback(call.url)) Set(CURLOPT_PROXY, "");
        if (call.method != "GET") {
            Set(CURLOPT_CUSTOMREQUEST, call.method.c_str());
            // libcurl doesn't copy this data; it reads from call.body while sending. The explicit
            // size below lets a body contain zero bytes.
            Set(CURLOPT_POSTFIELDS, call.body.data());
            Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(call.body.size()));
        }

        // A header with nothing after the colon is removed by libcurl. Without this it may send
        // "Expect: 100-continue" with a larger body and wait for the server's consent.
        AddHeader("Expect:");
        for (const auto& [name, value] : call.headers) AddHeader(name + ": " + value);
        Set(CURLOPT_HTTPHEADER, headerList.get());

        Set(CURLOPT_WRITEFUNCTION, &OnBody);
        Set(CURLOPT_WRITEDATA, this);
        Set(CURLOPT_XFERINFOFUNCTION, &OnProgress);
        Set(CURLOPT_XFERINFODATA, this);
        // Progress reporting is off by default in libcurl, and OnProgress, which also carries out
        // an abort, would not be called.
        Set(CURLOPT_NOPROGRESS, 0L);
    }

    [[nodiscard]] CURL* Handle() const { return handle.get(); }

    HttpReply Perform() { return std::move(Finish(curl_easy_perform(Handle()))->reply); }

    // Gives the transfer away, so it can be called once, and no callback may run afterwards.
    std::shared_ptr<HttpTransfer> Finish(CURLcode result) {
        HttpReply& reply = transfer->reply;
        if (result == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(Handle(), CURLINFO_RESPONSE_CODE, &status);
            reply.status = static_cast<int>(status);
            ReadHeaders(reply.headers);
        } else {
            // A write error is what libcurl reports when OnBody takes fewer bytes than it was
            // offered.
            reply.error = result == CURLE_WRITE_ERROR ? "The reply is too large" : curl_easy_strerror(result);
            // Drops what had arrived before the failure, so a partial body can't be taken for a
            // reply.
            reply.body.clear();
        }
        return std::move(transfer);
    }

private:
    template <class Value>
    void Set(CURLoption option, Value value) {
        Check(curl_easy_setopt(Handle(), option, value) == CURLE_OK, "Can't set up an HTTP request");
    }

    void AddHeader(const std::string& line) { headerList.reset(curl_slist_append(headerList.release(), line.c_str())); }

    void ReadHeaders(HttpHeaders& headers) const {
        // The -1 selects the last request of the transfer, so headers of earlier responses are not
        // mixed in.
        for (curl_header* field = nullptr; (field = curl_easy_nextheader(Handle(), CURLH_HEADER, -1, field));) {
            const bool wellFormed =
                (std::string(field->name) + field->value).find_first_of("\r\n") == std::string::npos;
            // The body has already been unpacked by libcurl, so passing on Content-Encoding would
            // invite a second decoding.
            if (wellFormed && !curl_strequal(field->name, "Content-Encoding")) headers.Set(field->name, field->value);
        }
    }

    static std::size_t OnBody(char* data, std::size_t /*one*/, std::size_t size, void* self) {
        auto& exchange = *static_cast<HttpExchange*>(self);
        std::string& body = exchange.transfer->reply.body;
        // The limit applies to the unpacked body. With a limit of 100 and 90 bytes held, 10 more
        // are accepted, while 11 return 0 and end the transfer.
        if (body.size() + size > exchange.call.maxReplyBytes) return 0;
        body.append(data, size);
        return size;
    }

    static int OnProgress(void* self, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
        HttpTransfer& transfer = *static_cast<HttpExchange*>(self)->transfer;
        // The total is 0 as long as the size is unknown; progress then keeps its value and nothing
        // is divided by zero.
        if (total > 0) transfer.progress = static_cast<float>(received) / static_cast<float>(total);
        // A value other than 0 makes libcurl end the transfer with an error.
        return transfer.aborted ? 1 : 0;
    }

    HttpCall call;
    std::shared_ptr<HttpTransfer> transfer;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList{nullptr, curl_slist_free_all};
    // Declared after the call and the header list so that it is destroyed before them, while the
    // memory it points to still exists.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle{nullptr, curl_easy_cleanup};
};

namespace {

class CurlWorker : public HttpWorker {
public:
    CurlWorker()
        : multi(curl_multi_init()), thread([this] {
              SetThisThreadName("http");
              Run();
          }) {}

    // The thread is joined before the handles are touched, since a multi handle must not be used
    // by two threads at once. Calls still running are dropped without reaching QueueFinished.
    ~CurlWorker() override {
        stopping = true;
        curl_multi_wakeup(multi);
        thread.join();
        for (const auto& [handle, exchange] : running) curl_multi_remove_handle(multi, handle);
        running.clear();
        curl_multi_cleanup(multi);
    }

    void Start(HttpCall call, std::shared_ptr<HttpTransfer> transfer) override {
        // Built before the lock is taken: a setup error is thrown to the caller, and the worker
        // isn't held up meanwhile.
        auto exchange = std::make_unique<HttpExchange>(std::move(call), std::move(transfer));
        const std::lock_guard lock(mutex);
        starting.push_back(std::move(exchange));
        // A wakeup sent while the thread isn't polling makes its next poll return at once, so a
        // call added just after AdoptStarting doesn't wait out the idle time.
        curl_multi_wakeup(multi);
    }

private:
    void Run() {
        while (!stopping) {
            AdoptStarting();
            int active = 0;
            curl_multi_perform(multi, &active);
            QueueCompleted();
            curl_multi_poll(multi, nullptr, 0, running.empty() ? kIdlePollMs : kBusyPollMs, nullptr);
        }
    }

    void AdoptStarting() {
        const std::lock_guard lock(mutex);
        for (auto& exchange : starting) {
            CURL* handle = exchange->Handle();
            curl_multi_add_handle(multi, handle);
            running[handle] = std::move(exchange);
        }
        starting.clear();
    }

    void QueueCompleted() {
        int left = 0;
        while (const CURLMsg* message = curl_multi_info_read(multi, &left)) {
            // Copied first because the message is no longer valid once its handle has been removed
            // from the multi handle.
            const CURLcode result = message->data.result;
            // The extracted node owns the exchange until the end of this pass, so the handle is
            // removed from the multi handle before it is freed.
            const auto entry = running.extract(message->easy_handle);
            curl_multi_remove_handle(multi, entry.key());
            HttpWorker::QueueFinished(entry.mapped()->Finish(result));
        }
    }

    CURLM* multi;
    std::map<CURL*, std::unique_ptr<HttpExchange>> running;  // the thread's alone
    std::mutex mutex;
    std::vector<std::unique_ptr<HttpExchange>> starting;
    std::atomic<bool> stopping = false;
    // Declared last so that the lists, the mutex and the flag exist before Run starts to use them.
    std::thread thread;
};

// Every program that links this library reaches https addresses as well.
[[maybe_unused]] const bool kReplaced = HttpTransport::Replace({
    .makeWorker = []() -> std::unique_ptr<HttpWorker> { return std::make_unique<CurlWorker>(); },
    .perform = [](HttpCall call) { return HttpExchange(std::move(call), std::make_shared<HttpTransfer>()).Perform(); },
});

}  // namespace

}  // namespace tarnex
