/*
 * Turns an HttpCall into one HTTP/1.1 request over a fresh TCP connection and reads the reply into
 * an HttpReply. The URL is split and checked first, then the exchange connects, sends the request
 * text, feeds received bytes to a Beast parser and unpacks a gzip body. Sockets are non-blocking,
 * and waits for them go through one polling helper that also looks at the deadline and the abort
 * flags. Calls run either on a thread each, owned by a worker that hands the finished transfer to
 * its queue, or directly on the caller's thread. A failure leaves a reply that holds only an error
 * text.
 */
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <boost/asio/buffer.hpp>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <list>
#include <thread>

#include "base/beast.h"
#include "base/gzip.h"
#include "base/http_worker.h"
#include "base/strings.h"
#include "base/thread_name.h"

namespace tarnex {
namespace {

namespace http = boost::beast::http;
using Clock = std::chrono::steady_clock;

constexpr int kSliceMs = 50;  // also how soon an Abort is noticed
constexpr std::size_t kMaxHeadBytes = 64U << 10;
constexpr std::size_t kReadBytes = 16U << 10;

/// What a transport may touch of a transfer.
struct Access : HttpWorker {
    using HttpWorker::ReplyOf;
    using HttpWorker::SetProgress;
    using HttpWorker::WasAborted;
};

// Compares ASCII names without regard to case, as HTTP field names require. The casts matter
// because tolower is undefined for a negative char.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::ranges::equal(a, b, [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

struct Address {
    std::string host;  ///< Without brackets.
    std::string port;
    std::string target;
    std::string hostField;  ///< As the Host field gives it.
};

/// Empty with `error` set when the address isn't one this transport can reach.
std::optional<Address> ParseAddress(std::string_view url, std::string& error) {
    constexpr std::string_view kScheme = "http://";
    if (url.starts_with("https://")) {
        error = "The game server speaks plain HTTP";
        return std::nullopt;
    }
    if (!url.starts_with(kScheme)) {
        error = "Only http addresses can be reached";
        return std::nullopt;
    }
    std::string_view rest = url.substr(kScheme.size());
    const std::size_t slash = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, slash);
    std::string target(slash == std::string_view::npos ? "/" : rest.substr(slash));
    if (target.starts_with('?')) target.insert(0, "/");
    if (const std::size_t fragment = target.find('#'); fragment != std::string::npos) target.resize(fragment);

    Address address{.target = target, .hostField = std::string(authority)};
    std::string_view port = "80";
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            error = "Bad address " + std::string(url);
            return std::nullopt;
        }
        address.host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            // Only a port may follow the bracket. Clearing the host makes the common check below
            // refuse something like "[::1]80".
            if (authority[close + 1] != ':') address.host.clear();
            port = authority.substr(close + 2);
        }
    } else {
        // Without a colon, substr with npos takes the whole authority as the host and the port
        // stays 80.
        const std::size_t colon = authority.rfind(':');
        address.host = authority.substr(0, colon);
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    }
    int number = 0;
    const auto [end, fault] = std::from_chars(port.data(), port.data() + port.size(), number);
    // Target and host go into the request text as they are, so a space or line break in them could
    // end the request line early or add fields. An "@" is refused because user names in the
    // address aren't supported.
    const bool clean = address.target.find_first_of(" \r\n") == std::string::npos &&
                       address.host.find_first_of("@ \r\n") == std::string::npos;
    if (address.host.empty() || fault != std::errc() || end != port.data() + port.size() || number <= 0 ||
        number > 65535 || !clean) {
        error = "Bad address " + std::string(url);
        return std::nullopt;
    }
    address.port = std::to_string(number);
    return address;
}

// Builds the whole request, head and body, as one string. The body is framed either as a chunk or
// by Content-Length, never both. Asking for the connection to be closed fits the one exchange made
// on each socket.
std::string RequestText(const HttpCall& call, const Address& address) {
    std::string text =
        call.method + " " + address.target + " HTTP/1.1\r\nHost: " + address.hostField + "\r\nConnection: close\r\n";
    bool chunked = false;
    for (const auto& [name, value] : call.headers) {
        // Set here alone, so that a caller's field can't contradict how the body is framed.
        if (SameName(name, "Host") || SameName(name, "Connection") || SameName(name, "Content-Length")) continue;
        if (SameName(name, "Transfer-Encoding")) {
            // Whatever value the caller gave, the body is sent chunked and the field says just
            // that.
            chunked = true;
            text += "Transfer-Encoding: chunked\r\n";
            continue;
        }
        text += name + ": " + value + "\r\n";
    }
    if (chunked) {
        text += "\r\n";
        // The entire body is one chunk with its size in hexadecimal, so 26 bytes are announced as
        // "1a". An empty body must skip this, since a chunk of size zero is the end marker that
        // follows anyway.
        if (!call.body.empty()) {
            std::array<char, 16> size{};
            const auto end = std::to_chars(size.begin(), size.end(), call.body.size(), 16).ptr;
            text += std::string(size.begin(), end) + "\r\n" + call.body + "\r\n";
        }
        return text + "0\r\n\r\n";
    }
    // A GET without a body declares no length; other methods state even an empty body as
    // "Content-Length: 0".
    if (call.method != "GET" || !call.body.empty()) {
        text += "Content-Length: " + std::to_string(call.body.size()) + "\r\n";
    }
    return text + "\r\n" + call.body;
}

/// One exchange on a blocking thread of its own, waiting in short slices so that it notices time-outs and aborts.
class PlainExchange {
public:
    // The deadline is fixed here, so a single allowance covers connecting, sending and receiving
    // together. A timeout of zero or less means no deadline. The flag may be null and isn't owned,
    // so it must outlive the exchange.
    PlainExchange(HttpCall request, std::shared_ptr<HttpTransfer> target, const std::atomic<bool>* stopping)
        : call(std::move(request)), transfer(std::move(target)), stopping(stopping) {
        if (call.timeoutSeconds > 0) {
            deadline = Clock::now() +
                       std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(call.timeoutSeconds));
        }
    }
    ~PlainExchange() {
        if (socket >= 0) close(socket);
    }
    PlainExchange(const PlainExchange&) = delete;
    PlainExchange& operator=(const PlainExchange&) = delete;

    // Can be called once only, because it gives the transfer away on return. On failure the reply
    // is replaced as a whole, so no status or fields from a partly handled reply remain beside the
    // error.
    std::shared_ptr<HttpTransfer> Perform(HttpReply& reply) {
        std::string error;
        if (!Exchange(reply, error)) {
            reply = HttpReply{.error = error.empty() ? "The connection failed" : error};
        }
        return std::move(transfer);
    }

private:
    /// Why the exchange must end now, or empty.
    [[nodiscard]] std::string Interrupted() const {
        if (Access::WasAborted(*transfer) || (stopping && *stopping)) return "The transfer was aborted";
        if (deadline && Clock::now() >= *deadline) return "Timeout was reached";
        return {};
    }

    /// Waits for `events` on the socket; false with `error` set on a time-out or an abort.
    bool Await(short events, std::string& error) const {
        // The error is cleared or set on each pass, so it is empty whenever this returns true. An
        // interrupted poll simply goes round again.
        for (;;) {
            error = Interrupted();
            if (!error.empty()) return false;
            pollfd entry{socket, events, 0};
            int slice = kSliceMs;
            if (deadline) {
                // Rounded up so that the last fraction of a millisecond doesn't become a zero wait
                // that spins. With 120 ms left the slice is 50, with 0.4 ms left it is 1, and once
                // the deadline has passed it is 0 and the next pass reports the time-out.
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
                slice = static_cast<int>(std::clamp<long long>(left, 0, kSliceMs));
            }
            const int ready = poll(&entry, 1, slice);
            if (ready > 0) return true;
            if (ready < 0 && errno != EINTR) {
                error = "The connection failed";
                return false;
            }
        }
    }

    // Tries the resolved addresses in the order given and keeps the first socket that connects. A
    // failed attempt closes its socket and resets it to -1, so the destructor won't close the same
    // descriptor twice.
    bool Connect(const Address& address, std::string& error) {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        // Without a socket type getaddrinfo may list each address several times, once per type.
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(address.host.c_str(), address.port.c_str(), &hints, &found) != 0 || !found) {
            error = "Couldn't resolve host name";
            return false;
        }
        const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> list(found, freeaddrinfo);
        for (const addrinfo* option = found; option; option = option->ai_next) {
            // Non-blocking, so that connect, send and recv return at once and the waiting is left
            // to Await.
            socket = ::socket(option->ai_family, option->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (socket < 0) continue;
            if (connect(socket, option->ai_addr, option->ai_addrlen) == 0) return true;
            if (errno == EINPROGRESS && Await(POLLOUT, error)) {
                // Poll also wakes when a connection attempt fails, so writable alone doesn't mean
                // connected; SO_ERROR tells which it was.
                int fault = 0;
                socklen_t size = sizeof fault;
                if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &fault, &size) == 0 && fault == 0) return true;
            }
            close(socket);
            socket = -1;
            // An error here came from Await, such as a time-out or an abort, and ends the whole
            // exchange. A refused address leaves it empty, and the next one is tried.
            if (!error.empty()) return false;
        }
        error = "Couldn't connect to server";
        return false;
    }

    bool Exchange(HttpReply& reply, std::string& error) {
        const std::optional<Address> address = ParseAddress(call.url, error);
        if (!address || !Connect(*address, error)) return false;

        const std::string request = RequestText(call, *address);
        for (std::size_t sent = 0; sent < request.size();) {
            // May take only part of the request, hence the running offset. MSG_NOSIGNAL turns a
            // peer that has closed into an error return; otherwise SIGPIPE would by default end
            // the process.
            const ssize_t count = send(socket, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (count > 0) {
                sent += static_cast<std::size_t>(count);
            } else if (count < 0 && (errno == EAGAIN || errno == EINTR)) {
                if (!Await(POLLOUT, error)) return false;
            } else {
                error = "Failed sending data to the peer";
                return false;
            }
        }

        http::response_parser<http::string_body> parser;
        parser.header_limit(kMaxHeadBytes);
        parser.body_limit(call.maxReplyBytes);
        // Lets one put go on from the head into the body instead of stopping after each element.
        parser.eager(true);
        // A reply to HEAD may declare a length but carries no body; without this the parser would
        // wait for bytes that never come.
        if (call.method == "HEAD") parser.skip(true);
        // Bytes received but not yet used by the parser, such as half a header line, kept to be
        // joined with the next read.
        std::string pending;
        std::string chunk(kReadBytes, '\0');
        std::optional<std::uint64_t> total;
        while (!parser.is_done()) {
            const ssize_t count = recv(socket, chunk.data(), chunk.size(), 0);
            boost::beast::error_code fault;
            if (count > 0) {
                pending.append(chunk.data(), static_cast<std::size_t>(count));
                while (!pending.empty() && !parser.is_done()) {
                    const std::size_t used = parser.put(boost::asio::buffer(pending), fault);
                    pending.erase(0, used);
                    // Running out of input is no failure here. The code is reset so that the
                    // checks after the loop don't refuse the reply as malformed.
                    if (fault == http::error::need_more) {
                        fault = {};
                        break;
                    }
                    if (fault || used == 0) break;
                }
            } else if (count == 0 && !parser.got_some()) {
                error = "Empty reply from server";
                return false;
            } else if (count == 0) {
                // A reply with neither a length nor chunks ends when the connection closes, and
                // this completes it. One that promised more than it sent becomes a partial message
                // error.
                parser.put_eof(fault);
                if (!fault && !parser.is_done()) fault = http::error::partial_message;
            } else if (errno == EAGAIN || errno == EINTR) {
                if (!Await(POLLIN, error)) return false;
                continue;
            } else {
                error = "Failure when receiving data from the peer";
                return false;
            }
            // Tested before the general case so that an oversized body isn't reported as
            // malformed.
            if (fault == http::error::body_limit) {
                error = "The reply is too large";
                return false;
            }
            if (fault) {
                error = "The reply is malformed: " + fault.message();
                return false;
            }
            // Set once, when the head is complete. Zero stands for an empty body as well as an
            // undeclared length; in both cases no fraction is reported, and progress goes straight
            // to 1 at the end.
            if (!total && parser.is_header_done()) total = parser.content_length().value_or(0);
            // The declared length is checked too, so an oversized reply is refused before its body
            // has been received.
            if ((total && *total > call.maxReplyBytes) || parser.get().body().size() > call.maxReplyBytes) {
                error = "The reply is too large";
                return false;
            }
            if (total && *total > 0) {
                Access::SetProgress(*transfer,
                                    static_cast<float>(parser.get().body().size()) / static_cast<float>(*total));
            }
        }

        Access::SetProgress(*transfer, 1);
        auto& message = parser.get();
        reply.status = static_cast<int>(message.result_int());
        std::string encoding;
        for (const auto& field : message) {
            const std::string_view name = field.name_string();
            const std::string_view value = field.value();
            // Kept out of the reply's headers, because the body handed over is already unpacked
            // and the field would no longer describe it.
            if (SameName(name, "Content-Encoding")) {
                encoding = value;
            } else if (name.find_first_of("\r\n") == std::string_view::npos &&
                       value.find_first_of("\r\n") == std::string_view::npos) {
                reply.headers.Set(name, value);
            }
        }
        reply.body = std::move(message.body());
        if (!encoding.empty() && !SameName(encoding, "identity")) {
            std::optional<std::string> unpacked;
            // The size limit applies again to the unpacked body, since a small gzip body can
            // expand greatly. Any encoding other than gzip or identity leaves this empty and fails
            // the exchange.
            if (SameName(encoding, "gzip")) unpacked = Gunzip(reply.body, call.maxReplyBytes);
            if (!unpacked) {
                error = "The reply can't be unpacked";
                return false;
            }
            reply.body = std::move(*unpacked);
        }
        return true;
    }

    HttpCall call;
    std::shared_ptr<HttpTransfer> transfer;
    const std::atomic<bool>* stopping;
    std::optional<Clock::time_point> deadline;
    // -1 while no socket is open.
    int socket = -1;
};

// Runs each call on its own thread and keeps the thread's record until it has been joined.
class PlainWorker : public HttpWorker {
public:
    ~PlainWorker() override {
        // Set before joining, so that waiting exchanges give up at their next slice instead of
        // running to their deadlines. The joins must happen here, while the members and the base
        // class that the threads use still exist.
        stopping = true;
        const std::lock_guard lock(threadsMutex);
        for (Runner& runner : runners) runner.thread.join();
    }

    void Start(HttpCall call, std::shared_ptr<HttpTransfer> transfer) override {
        const std::lock_guard lock(threadsMutex);
        // Ended threads are collected whenever a new call starts, and the last ones by the
        // destructor. Joining them is brief, as setting the flag is the last statement they run.
        std::erase_if(runners, [](Runner& runner) {
            if (!runner.ended) return false;
            runner.thread.join();
            return true;
        });
        // The thread keeps a reference to its record, which holds because a list doesn't move its
        // elements when others are added or erased.
        Runner& runner = runners.emplace_back();
        runner.thread = std::thread([this, &runner, call = std::move(call), transfer = std::move(transfer)]() mutable {
            SetThisThreadName("http");
            // Taken before the transfer is moved into the exchange. The reference stays good
            // because only the shared pointer moves, not the object it owns.
            HttpReply& reply = Access::ReplyOf(*transfer);
            PlainExchange exchange(std::move(call), std::move(transfer), &stopping);
            QueueFinished(exchange.Perform(reply));
            runner.ended = true;
        });
    }

private:
    struct Runner {
        std::thread thread;
        // Atomic because the thread sets it without the mutex while Start reads it.
        std::atomic<bool> ended = false;
    };

    std::atomic<bool> stopping = false;
    std::mutex threadsMutex;
    std::list<Runner> runners;
};

}  // namespace

std::unique_ptr<HttpWorker> MakePlainHttpWorker() { return std::make_unique<PlainWorker>(); }

// Blocks the calling thread until the reply or an error is there. The exchange needs a transfer
// for progress and abort checks, so it gets a private one; with no stop flag either, the call's
// own timeout is what limits the waiting.
HttpReply PerformPlainHttpCall(HttpCall call) {
    HttpReply reply;
    PlainExchange(std::move(call), std::make_shared<HttpTransfer>(), nullptr).Perform(reply);
    return reply;
}

}  // namespace tarnex
