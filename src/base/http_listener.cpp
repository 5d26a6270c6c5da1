#include "base/http_listener.h"

#include <sys/resource.h>
#include <sys/socket.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>

#include "base/beast.h"
#include "base/error.h"
#include "base/gzip.h"
#include "base/log.h"
#include "base/printable.h"
#include "base/strings.h"
#include "base/thread_name.h"

namespace tarnex {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;
using ErrorCode = boost::system::error_code;
using SteadyClock = std::chrono::steady_clock;

constexpr std::size_t kMaxHeadBytes = 16U << 10;
constexpr std::size_t kMinGzipBytes = 1U << 10;
/// Files that the rest of the program may want beside the connections.
constexpr rlim_t kSpareFiles = 256;
/// After the system has run out of files, before the next accept.
constexpr auto kAcceptPause = std::chrono::milliseconds(50);
/// How long, and how much, a refused caller may go on sending before the connection is cut.
constexpr auto kDrainTime = std::chrono::seconds(1);
constexpr std::size_t kDrainBytes = 64U << 10;
constexpr std::size_t kDrainChunk = 4096;

SteadyClock::duration Seconds(double seconds) {
    return std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
}

int HexDigit(char character) {
    if (character >= '0' && character <= '9') return character - '0';
    if (character >= 'a' && character <= 'f') return character - 'a' + 10;
    if (character >= 'A' && character <= 'F') return character - 'A' + 10;
    return -1;
}

/// The path of a request target, without the query and with %XX decoded. A broken escape stays as it is.
std::string DecodePath(std::string_view target) {
    target = target.substr(0, target.find('?'));
    std::string path;
    path.reserve(target.size());
    for (std::size_t i = 0; i < target.size(); ++i) {
        if (target[i] == '%' && i + 2 < target.size() && HexDigit(target[i + 1]) >= 0 && HexDigit(target[i + 2]) >= 0) {
            path += static_cast<char>(HexDigit(target[i + 1]) * 16 + HexDigit(target[i + 2]));
            i += 2;
        } else {
            path += target[i];
        }
    }
    return path;
}

std::string Render(const ServedReply& reply, bool packed) {
    std::string text =
        "HTTP/1.1 " + std::to_string(reply.status) + " " + std::string(HttpStatusName(reply.status)) + "\r\n";
    if (!reply.body.empty()) text += "Content-Type: " + reply.contentType + "\r\n";
    if (packed) text += "Content-Encoding: gzip\r\n";
    text += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    return text + reply.body;
}

ServedReply StatusOnly(int status) { return {status, std::string(HttpStatusName(status)), "text/plain"}; }

/// Whether the end of the body is plain: a Transfer-Encoding ends in chunked, and comes without a Content-Length
/// that a proxy in front might read instead.
bool FramingIsClear(const http::fields& head) {
    const auto [first, last] = head.equal_range(http::field::transfer_encoding);
    if (first == last) return true;
    if (head.count(http::field::content_length) > 0) return false;
    std::string final;
    for (auto field = first; field != last; ++field) {
        for (const std::string& coding : Split(field->value(), ',')) {
            if (std::string trimmed = Trim(coding); !trimmed.empty()) final = std::move(trimmed);
        }
    }
    return ToLower(final) == "chunked";
}

/// The status that answers a request that couldn't be read, or none when there is nobody to answer.
std::optional<int> StatusForFailure(const ErrorCode& error) {
    if (error == http::error::header_limit || error == http::error::buffer_overflow) return 431;
    if (error == http::error::body_limit) return 413;
    if (error == http::error::end_of_stream || error == http::error::partial_message) return std::nullopt;
    if (error.category() == http::make_error_code(http::error::bad_method).category()) return 400;
    return std::nullopt;
}

/// Lets the process open as many files as the connections need, as far as the hard limit allows, and gives the
/// number of connections that fit.
int FitToFileLimit(int wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return wanted;
    const rlim_t needed = static_cast<rlim_t>(wanted) + kSpareFiles;
    if (limit.rlim_cur < needed) {
        limit.rlim_cur = std::min(needed, limit.rlim_max);
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur >= needed) return wanted;
    const int fitting = static_cast<int>(std::max<rlim_t>(limit.rlim_cur, 2 * kSpareFiles) - kSpareFiles);
    EngineLog::Warning("The file limit of " + std::to_string(limit.rlim_cur) + " allows only " +
                       std::to_string(fitting) + " HTTP connections at once, not " + std::to_string(wanted));
    return fitting;
}

}  // namespace

class HttpListener::Server {
public:
    Server(const Settings& wanted, HttpListener::Handler handler, HttpListener::HandOn handOn);
    ~Server();

    [[nodiscard]] int Port() const { return port; }

private:
    class Connection;
    friend class HttpListener::Responder;
    friend struct HttpListener::Responder::Reply;

    void Accept();
    void Admit(tcp::socket socket);
    void Forget(Connection* connection, const asio::ip::address& peer, std::size_t bodyBytes);
    /// Counts `more` bytes of body against the limits and adds them to `charged`, or says why it can't.
    const char* ChargeBody(const asio::ip::address& peer, std::size_t& charged, std::uint64_t more);
    void ReleaseBody(const asio::ip::address& peer, std::size_t& charged);
    /// Runs the handler on a handler thread, or hands the request on, and has the connection send the reply.
    void Dispatch(std::shared_ptr<Connection> connection, ServedRequest request, std::string body);
    ServedReply Answer(ServedRequest& request, std::string body) const;
    void HandOn(ServedRequest request, Responder respond);
    /// A whole request, waiting to be handed on after the ones read before it.
    struct Whole {
        ServedRequest request;
        /// Gone once it has been answered without being handed on.
        std::optional<Responder> respond;
        bool ready = false;
    };
    /// Hands on, in the order they were read, every request from the front of `reading` that is ready.
    void HandOnReady();
    Responder Expect(std::shared_ptr<Connection> connection, const ServedRequest& request);
    /// Sends a reply as far as the socket takes it at once, and leaves the rest and the close to the network thread.
    void Finish(std::shared_ptr<Connection> connection, std::string reply);
    /// For a responder that has given its reply to `Finish`.
    void Answered();

    Settings settings;
    HttpListener::Handler handler;
    HttpListener::HandOn handOn;
    std::atomic<bool> stopping = false;
    int port = 0;

    struct Peer {
        int connections = 0;
        std::size_t bodyBytes = 0;
    };

    // Only the network thread touches this.
    std::unordered_set<Connection*> connections;
    // Under the lock, since a handler's thread lets go of a body.
    std::mutex counting;
    std::map<asio::ip::address, Peer> perAddress;
    std::size_t bodyBytes = 0;
    // Whole requests not yet handed on, in the order they were read. A packed one is unpacked on a handler thread,
    // and the requests read after it wait for it, so that a caller's requests are handed on in the order they came.
    std::mutex ordering;
    std::deque<std::shared_ptr<Whole>> reading;
    // The responders given out and not yet answered, which the destructor waits for.
    std::mutex answering;
    std::condition_variable allAnswered;
    int unanswered = 0;

    asio::io_context network{1};
    tcp::acceptor acceptor{network};
    asio::steady_timer acceptPause{network};
    asio::io_context handling;
    asio::executor_work_guard<asio::io_context::executor_type> handlingWork = asio::make_work_guard(handling);
    std::vector<std::thread> handlers;
    std::thread networkThread;
};

/// One caller's connection, from its accept to the reply. Lives on the network thread, except while its request is
/// with a handler.
class HttpListener::Server::Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(Server& server, tcp::socket socket, asio::ip::address peer)
        : server(server), socket(std::move(socket)), timer(server.network), peer(std::move(peer)) {}
    ~Connection() { server.Forget(this, peer, charged); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Start() {
        parser.header_limit(kMaxHeadBytes);
        parser.body_limit(server.settings.maxBodyBytes);
        buffer.max_size(2 * kMaxHeadBytes);
        onChunk = [this](std::uint64_t size, std::string_view, ErrorCode& error) {
            if (!ChargeBody(size)) error = asio::error::no_buffer_space;
        };
        parser.on_chunk_header(onChunk);
        CloseAt(opened + Seconds(std::min(server.settings.headSeconds, server.settings.transferSeconds)));
        http::async_read_header(socket, buffer, parser,
                                [self = shared_from_this()](ErrorCode error, std::size_t) { self->OnHead(error); });
    }

    void Close() {
        const std::lock_guard lock(closing);
        ErrorCode ignored;
        socket.close(ignored);
        timer.cancel();
    }

    /// From a handler's thread, while the network thread does nothing with the socket but may close it: sends as
    /// much of `reply` as the socket takes at once, and ends the sending side when that is all of it. Leaves in
    /// `reply` what is still to send.
    bool SendAtOnce(std::string& reply) {
        const std::lock_guard lock(closing);
        if (!socket.is_open()) return false;
        const ssize_t sent = ::send(socket.native_handle(), reply.data(), reply.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0) reply.erase(0, static_cast<std::size_t>(sent));
        if (!reply.empty()) return false;
        ErrorCode ignored;
        socket.shutdown(tcp::socket::shutdown_send, ignored);
        return true;
    }

    /// Once the handler is done with the body; from its thread, since the body is read by then.
    void ReleaseBody() { server.ReleaseBody(peer, charged); }

    /// Sends a whole reply and closes.
    void Send(std::string reply, bool drain = false) {
        output = std::move(reply);
        CloseAt(SteadyClock::now() + Seconds(server.settings.transferSeconds));
        asio::async_write(socket, asio::buffer(output),
                          [self = shared_from_this(), drain](ErrorCode error, std::size_t) {
                              if (error) return self->Close();
                              ErrorCode ignored;
                              self->socket.shutdown(tcp::socket::shutdown_send, ignored);
                              if (drain) {
                                  self->Drain();
                              } else {
                                  self->Close();
                              }
                          });
    }

private:
    void OnHead(const ErrorCode& error) {
        if (error) return Fail(error);
        const http::verb method = parser.get().method();
        if (method != http::verb::get && method != http::verb::post && method != http::verb::put &&
            method != http::verb::delete_) {
            return Send(Render(StatusOnly(405), false), true);
        }
        if (!FramingIsClear(parser.get())) return Send(Render(StatusOnly(400), false), true);
        if (const auto length = parser.content_length(); length && !ChargeBody(*length)) return Refuse();
        CloseAt(opened + Seconds(server.settings.transferSeconds));
        if (ToLower(std::string(parser.get()[http::field::expect])) == "100-continue" && !parser.is_done()) {
            output = "HTTP/1.1 100 Continue\r\n\r\n";
            return asio::async_write(socket, asio::buffer(output),
                                     [self = shared_from_this()](ErrorCode failed, std::size_t) {
                                         if (failed) return self->Close();
                                         self->ReadBody();
                                     });
        }
        ReadBody();
    }

    void ReadBody() {
        if (parser.is_done()) return OnBody({});
        http::async_read(socket, buffer, parser,
                         [self = shared_from_this()](ErrorCode error, std::size_t) { self->OnBody(error); });
    }

    void OnBody(const ErrorCode& error) {
        if (error) return Fail(error);
        timer.cancel();

        ServedRequest request;
        const auto& head = parser.get();
        request.method = std::string(head.method_string());
        request.path = DecodePath(head.target());
        for (const auto& field : head) {
            const std::string_view name = field.name_string();
            const std::string_view value = field.value();
            if (name.find_first_of("\r\n") == name.npos && value.find_first_of("\r\n") == value.npos) {
                request.headers.Set(name, value);
            }
        }
        ErrorCode failed;
        if (const auto remote = socket.remote_endpoint(failed); !failed) {
            request.remoteAddress = remote.address().to_string();
            request.remotePort = remote.port();
        }
        if (const auto local = socket.local_endpoint(failed); !failed)
            request.localAddress = local.address().to_string();
        std::string body = parser.release().body();
        server.Dispatch(shared_from_this(), std::move(request), std::move(body));
    }

    bool ChargeBody(std::uint64_t size) {
        refusal = server.ChargeBody(peer, charged, size);
        return refusal == nullptr;
    }

    void Refuse() { Send(Render({503, refusal, "text/plain"}, false), true); }

    void Fail(const ErrorCode& error) {
        if (refusal && socket.is_open()) return Refuse();
        if (const auto status = StatusForFailure(error); status && socket.is_open()) {
            return Send(Render(StatusOnly(*status), false), true);
        }
        Close();
    }

    /// Reads and drops what the caller still sends after a refusal, so that closing doesn't reset the connection
    /// before the caller has read the refusal.
    void Drain() {
        CloseAt(SteadyClock::now() +
                std::min<SteadyClock::duration>(kDrainTime, Seconds(server.settings.transferSeconds)));
        drained.resize(kDrainChunk);
        DrainMore(kDrainBytes);
    }

    void DrainMore(std::size_t allowed) {
        socket.async_read_some(asio::buffer(drained),
                               [self = shared_from_this(), allowed](ErrorCode error, std::size_t count) {
                                   if (error || count >= allowed) return self->Close();
                                   self->DrainMore(allowed - count);
                               });
    }

    void CloseAt(SteadyClock::time_point deadline) {
        timer.expires_at(deadline);
        timer.async_wait([weak = weak_from_this()](ErrorCode error) {
            if (error) return;
            if (const auto self = weak.lock()) self->Close();
        });
    }

    Server& server;
    /// Held while the socket is closed, and while a handler's thread sends on it.
    std::mutex closing;
    tcp::socket socket;
    asio::steady_timer timer;
    asio::ip::address peer;
    SteadyClock::time_point opened = SteadyClock::now();
    boost::beast::flat_buffer buffer;
    http::request_parser<http::string_body> parser;
    std::string output;
    std::string drained;  ///< Only after a refusal, since most connections never need it.
    std::function<void(std::uint64_t, std::string_view, ErrorCode&)> onChunk;
    std::size_t charged = 0;  ///< Of the body, against the server's limits.
    const char* refusal = nullptr;
};

struct HttpListener::Responder::Reply {
    Server& server;
    std::shared_ptr<Server::Connection> connection;
    bool acceptsGzip = false;
};

HttpListener::Server::Server(const Settings& wanted, HttpListener::Handler handler, HttpListener::HandOn handOn)
    : settings(wanted), handler(std::move(handler)), handOn(std::move(handOn)) {
    settings.maxConnections = FitToFileLimit(settings.maxConnections);

    ErrorCode error;
    tcp::endpoint endpoint(asio::ip::make_address(settings.address, error),
                           static_cast<std::uint16_t>(std::max(settings.port, 0)));
    if (error) {
        tcp::resolver resolver(network);
        const auto found = resolver.resolve(settings.address, std::to_string(settings.port), error);
        if (!error && !found.empty()) endpoint = found.begin()->endpoint();
    }
    if (!error) acceptor.open(endpoint.protocol(), error);
    if (!error) acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error) acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(tcp::acceptor::max_listen_connections, error);
    Check(!error, "Can't listen on port " + std::to_string(wanted.port) + " of " + wanted.address +
                      ": it is in use, or the address isn't this machine's");
    port = acceptor.local_endpoint().port();

    for (int i = 0; i < std::max(settings.threads, 1); ++i) {
        handlers.emplace_back([this] {
            SetThisThreadName("http-handler");
            handling.run();
        });
    }
    Accept();
    networkThread = std::thread([this] {
        SetThisThreadName("http-listener");
        network.run();
    });
}

HttpListener::Server::~Server() {
    stopping = true;
    std::promise<void> closed;
    asio::post(network, [&] {
        ErrorCode ignored;
        acceptor.close(ignored);
        acceptPause.cancel();
        for (Connection* connection : connections) connection->Close();
        closed.set_value();
    });
    closed.get_future().wait();
    {
        std::unique_lock lock(answering);
        allAnswered.wait(lock, [this] { return unanswered == 0; });
    }

    handlingWork.reset();
    for (std::thread& thread : handlers) thread.join();
    network.stop();
    networkThread.join();
}

void HttpListener::Server::Accept() {
    acceptor.async_accept([this](ErrorCode error, tcp::socket socket) {
        if (stopping || !acceptor.is_open()) return;
        if (!error) {
            Admit(std::move(socket));
        } else if (error == asio::error::no_descriptors || error == asio::error::no_buffer_space ||
                   error == asio::error::no_memory) {
            acceptPause.expires_after(kAcceptPause);
            return acceptPause.async_wait([this](ErrorCode paused) {
                if (!paused) Accept();
            });
        }
        Accept();
    });
}

void HttpListener::Server::Admit(tcp::socket socket) {
    ErrorCode error;
    const asio::ip::address peer = socket.remote_endpoint(error).address();
    if (error) return;

    const char* refusal = nullptr;
    std::unique_lock lock(counting);
    int& fromPeer = perAddress[peer].connections;
    if (std::ssize(connections) >= settings.maxConnections) {
        refusal = "Too many connections";
    } else if (fromPeer >= settings.maxConnectionsPerAddress) {
        refusal = "Too many connections from this address";
    } else {
        ++fromPeer;
    }
    if (refusal && fromPeer == 0) perAddress.erase(peer);
    lock.unlock();
    if (refusal) {
        // What the caller has sent already is dropped first, so that the close doesn't reset the connection. The
        // refusal fits the empty send buffer of a new connection, so the write doesn't wait.
        socket.non_blocking(true, error);
        std::array<char, 4096> unread{};
        for (int reads = 0; reads < 16 && socket.read_some(asio::buffer(unread), error) > 0; ++reads) {
        }
        asio::write(socket, asio::buffer(Render({503, refusal, "text/plain"}, false)), error);
        socket.shutdown(tcp::socket::shutdown_send, error);
        return;
    }

    socket.set_option(tcp::no_delay(true), error);
    auto connection = std::make_shared<Connection>(*this, std::move(socket), peer);
    connections.insert(connection.get());
    connection->Start();
}

void HttpListener::Server::Forget(Connection* connection, const asio::ip::address& peer, std::size_t charged) {
    connections.erase(connection);
    ReleaseBody(peer, charged);
    const std::lock_guard lock(counting);
    if (const auto counted = perAddress.find(peer); counted != perAddress.end() && --counted->second.connections <= 0) {
        perAddress.erase(counted);
    }
}

const char* HttpListener::Server::ChargeBody(const asio::ip::address& peer, std::size_t& charged, std::uint64_t more) {
    const std::lock_guard lock(counting);
    Peer& from = perAddress[peer];
    if (more > settings.maxBodyBytesAtOnce - std::min(bodyBytes, settings.maxBodyBytesAtOnce)) {
        return "Too much is being sent at once";
    }
    if (more >
        settings.maxBodyBytesAtOncePerAddress - std::min(from.bodyBytes, settings.maxBodyBytesAtOncePerAddress)) {
        return "Too much is being sent at once from this address";
    }
    bodyBytes += more;
    from.bodyBytes += more;
    charged += more;
    return nullptr;
}

void HttpListener::Server::ReleaseBody(const asio::ip::address& peer, std::size_t& charged) {
    const std::lock_guard lock(counting);
    bodyBytes -= charged;
    if (const auto counted = perAddress.find(peer); counted != perAddress.end()) counted->second.bodyBytes -= charged;
    charged = 0;
}

void HttpListener::Server::Dispatch(std::shared_ptr<Connection> connection, ServedRequest request, std::string body) {
    if (handOn) {
        Responder respond = Expect(std::move(connection), request);
        if (!request.headers.Mentions("Content-Encoding", "gzip")) {
            request.body = std::move(body);
            const std::lock_guard lock(ordering);
            // Handed on under the lock, so that none read later can overtake it.
            if (reading.empty()) return HandOn(std::move(request), std::move(respond));
            reading.push_back(std::make_shared<Whole>(
                Whole{.request = std::move(request), .respond = std::move(respond), .ready = true}));
            return;
        }
        auto whole = std::make_shared<Whole>(Whole{.request = std::move(request), .respond = std::move(respond)});
        {
            const std::lock_guard lock(ordering);
            reading.push_back(whole);
        }
        return asio::post(handling, [this, whole = std::move(whole), body = std::move(body)]() mutable {
            // Only this thread touches it until it is ready.
            if (auto plain = Gunzip(body, settings.maxBodyBytes)) {
                whole->request.body = std::move(*plain);
            } else {
                (*whole->respond)(StatusOnly(400));
                whole->respond.reset();
            }
            {
                const std::lock_guard lock(ordering);
                whole->ready = true;
            }
            HandOnReady();
        });
    }
    asio::post(handling, [this, connection = std::move(connection), request = std::move(request),
                          body = std::move(body)]() mutable {
        std::string reply;
        if (!stopping) {
            const bool accepts = request.headers.Mentions("Accept-Encoding", "gzip");
            ServedReply answer = Answer(request, std::move(body));
            const bool packed = accepts && answer.body.size() >= kMinGzipBytes;
            if (packed) answer.body = Gzip(answer.body);
            reply = Render(answer, packed);
        }
        Finish(std::move(connection), std::move(reply));
    });
}

void HttpListener::Server::HandOn(ServedRequest request, Responder respond) {
    try {
        handOn(std::move(request), std::move(respond));
    } catch (const std::exception& error) {
        // The responder, unanswered, answers 500 as it goes.
        EngineLog::Error("An HTTP handler failed: " + Printable(error.what()));
    }
}

void HttpListener::Server::HandOnReady() {
    const std::lock_guard lock(ordering);
    while (!reading.empty() && reading.front()->ready) {
        const std::shared_ptr<Whole> next = std::move(reading.front());
        reading.pop_front();
        if (next->respond) HandOn(std::move(next->request), std::move(*next->respond));
    }
}

HttpListener::Responder HttpListener::Server::Expect(std::shared_ptr<Connection> connection,
                                                     const ServedRequest& request) {
    {
        const std::lock_guard lock(answering);
        ++unanswered;
    }
    return Responder(std::make_shared<Responder::Reply>(
        Responder::Reply{.server = *this,
                         .connection = std::move(connection),
                         .acceptsGzip = request.headers.Mentions("Accept-Encoding", "gzip")}));
}

void HttpListener::Server::Finish(std::shared_ptr<Connection> connection, std::string reply) {
    // Before the caller can have the reply and send more.
    connection->ReleaseBody();
    // Most replies fit the socket's buffer at once, and then the caller needn't wait for the network thread, which
    // is busy with every other connection.
    const bool sent = !reply.empty() && connection->SendAtOnce(reply);
    // The connection ends on the network thread, where its count is kept.
    asio::post(network, [connection = std::move(connection), reply = std::move(reply), sent]() mutable {
        if (sent) {
            connection->Close();
        } else if (!reply.empty()) {
            connection->Send(std::move(reply));
        }
    });
}

void HttpListener::Server::Answered() {
    // Once none is left, the destructor may go on, so nothing of the server is touched after this.
    const std::lock_guard lock(answering);
    if (--unanswered == 0) allAnswered.notify_all();
}

HttpListener::Responder& HttpListener::Responder::operator=(Responder&& other) noexcept {
    if (this != &other) {
        if (reply) (*this)(StatusOnly(500));
        reply = std::move(other.reply);
    }
    return *this;
}

HttpListener::Responder::~Responder() {
    if (reply) (*this)(StatusOnly(500));
}

void HttpListener::Responder::operator()(ServedReply answer) {
    if (!reply) return;
    const std::shared_ptr<Reply> taken = std::move(reply);
    Server& server = taken->server;
    if (server.stopping || !taken->acceptsGzip || answer.body.size() < kMinGzipBytes) {
        server.Finish(std::move(taken->connection), server.stopping ? std::string() : Render(answer, false));
        return server.Answered();
    }
    asio::post(server.handling, [taken, answer = std::move(answer)]() mutable {
        answer.body = Gzip(answer.body);
        taken->server.Finish(std::move(taken->connection), Render(answer, true));
        taken->server.Answered();
    });
}

void HttpListener::Responder::Fail(const std::exception& failure) {
    EngineLog::Error("An HTTP handler failed: " + Printable(failure.what()));
    (*this)(StatusOnly(500));
}

void HttpListener::Responder::Later(std::function<ServedReply()> work) {
    if (!reply) return;
    // Named first, since the arguments below may be evaluated in either order and the second moves this away.
    asio::io_context& handling = reply->server.handling;
    asio::post(handling, [respond = std::move(*this), work = std::move(work)]() mutable {
        ServedReply answer;
        try {
            answer = work();
        } catch (const std::exception& failure) {
            return respond.Fail(failure);
        }
        respond(std::move(answer));
    });
}

ServedReply HttpListener::Server::Answer(ServedRequest& request, std::string body) const {
    if (request.headers.Mentions("Content-Encoding", "gzip")) {
        auto plain = Gunzip(body, settings.maxBodyBytes);
        if (!plain) return StatusOnly(400);
        request.body = std::move(*plain);
    } else {
        request.body = std::move(body);
    }

    try {
        return handler(request);
    } catch (const std::exception& error) {
        EngineLog::Error("An HTTP handler failed: " + Printable(error.what()));
        return StatusOnly(500);
    }
}

HttpListener::HttpListener(const Settings& settings, Handler handler)
    : server(std::make_unique<Server>(settings, std::move(handler), nullptr)) {}

HttpListener::HttpListener(const Settings& settings, HandOn handOn)
    : server(std::make_unique<Server>(settings, nullptr, std::move(handOn))) {}

HttpListener::~HttpListener() = default;

int HttpListener::Port() const { return server->Port(); }

}  // namespace tarnex
