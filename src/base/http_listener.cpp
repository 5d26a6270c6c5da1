#include "base/http_listener.h"

#include <httplib.h>
#include <poll.h>

#include <chrono>
#include <thread>

#include "base/error.h"
#include "base/gzip.h"
#include "base/log.h"
#include "base/thread_name.h"

namespace tarnex {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::size_t kMaxHeadBytes = 16U << 10;
constexpr std::size_t kMinGzipBytes = 1U << 10;
constexpr int kPollSliceMs = 50;

void ReadAddress(int (*query)(int, sockaddr*, socklen_t*), int socket, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    std::array<char, NI_MAXHOST> host{};
    std::array<char, NI_MAXSERV> service{};
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (query(socket, generic, &size) != 0) return;
    if (getnameinfo(generic, size, host.data(), host.size(), service.data(), service.size(),
                    NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
        return;
    }
    ip = host.data();
    port = std::stoi(service.data());
}

/// The library limits only the pause between two reads and nothing of a request's head, so a caller could drip or
/// flood for ever. This stream has a budget of bytes and of time instead.
class BoundedStream : public httplib::Stream {
public:
    BoundedStream(int connection, const HttpListener::Settings& settings, const std::atomic<bool>& stopping)
        : connection(connection),
          stopping(stopping),
          allowance(std::chrono::duration_cast<SteadyClock::duration>(
              std::chrono::duration<double>(settings.transferSeconds))),
          deadline(SteadyClock::now() + allowance),
          bytesLeft(settings.maxBodyBytes + kMaxHeadBytes) {}

    bool is_readable() const override { return !unread.empty() || Await(POLLIN); }
    bool is_writable() const override { return true; }

    ssize_t read(char* data, std::size_t size) override {
        if (unread.empty()) {
            if (bytesLeft == 0 || !Await(POLLIN)) return -1;
            const ssize_t received = recv(connection, buffer.data(), std::min(buffer.size(), bytesLeft), MSG_DONTWAIT);
            if (received <= 0) return received;
            unread = {buffer.data(), static_cast<std::size_t>(received)};
            bytesLeft -= unread.size();
        }
        const std::size_t count = unread.copy(data, size);
        unread.remove_prefix(count);
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* data, std::size_t size) override {
        for (std::size_t written = 0; written < size;) {
            const ssize_t sent = send(connection, data + written, size - written, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (sent >= 0) {
                written += static_cast<std::size_t>(sent);
            } else if (errno != EAGAIN || !Await(POLLOUT)) {
                return -1;
            }
        }
        return static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ReadAddress(getpeername, connection, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ReadAddress(getsockname, connection, ip, port);
    }
    socket_t socket() const override { return connection; }

    void RestartClock() { deadline = SteadyClock::now() + allowance; }

private:
    bool Await(short event) const {
        pollfd watched{connection, event, 0};
        while (!stopping && SteadyClock::now() < deadline) {
            if (poll(&watched, 1, kPollSliceMs) > 0) return true;
        }
        return false;
    }

    int connection;
    const std::atomic<bool>& stopping;
    SteadyClock::duration allowance;
    SteadyClock::time_point deadline;
    std::size_t bytesLeft;
    std::array<char, 4096> buffer;
    std::string_view unread;
};

/// The connection that this thread is serving. The library's handlers take no context of their own.
struct Visit {
    BoundedStream stream;
    ServedRequest request{};
};
thread_local Visit* visit = nullptr;

/// Keeps what the caller sent, and leaves the library only what it needs to read the body: it would otherwise unpack
/// without a limit, parse forms and serve ranges.
void TakeHead(httplib::Request& head) {
    ServedRequest& request = visit->request;
    request.method = head.method;
    request.path = std::exchange(head.path, "/");
    request.remoteAddress = head.remote_addr;
    request.remotePort = head.remote_port;
    request.localAddress = head.local_addr;
    for (const auto& [name, value] : head.headers) {
        if ((name + value).find_first_of("\r\n") == std::string::npos) request.headers.Set(name, value);
    }

    for (const char* name : {"Content-Encoding", "Content-Type", "Accept-Encoding"}) head.headers.erase(name);
    head.ranges.clear();
    if (!head.has_header("Content-Length") && !head.has_header("Transfer-Encoding")) {
        head.set_header("Content-Length", "0");
    }
}

ServedReply StatusOnly(int status) { return {status, std::string(HttpStatusName(status)), "text/plain"}; }

}  // namespace

class HttpListener::Server : public httplib::Server {
public:
    Server(const Settings& wanted, HttpListener::Handler handler) : settings(wanted), handler(std::move(handler)) {
        const auto serve = [this](const httplib::Request& request, httplib::Response& response) {
            Serve(request.body, response);
        };
        Get("/", serve).Post("/", serve).Put("/", serve).Delete("/", serve);
        new_task_queue = [this] { return new httplib::ThreadPool(static_cast<std::size_t>(settings.threads)); };
        set_payload_max_length(settings.maxBodyBytes);
        set_expect_100_continue_handler([this](const httplib::Request& request, httplib::Response& response) {
            if (request.get_header_value<std::uint64_t>("Content-Length") <= settings.maxBodyBytes) return 100;
            return response.status = 413;
        });
        set_tcp_nodelay(true);
        // The library's default would share a busy port with its owner.
        set_socket_options([](socket_t socket) {
            const int on = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        });

        if (settings.port == 0) {
            settings.port = bind_to_any_port(settings.address);
        } else if (!bind_to_port(settings.address, settings.port)) {
            settings.port = -1;
        }
        Check(settings.port > 0, "Can't listen on port " + std::to_string(wanted.port) + " of " + wanted.address +
                                     ": it is in use, or the address isn't this machine's");
        ::listen(svr_sock_, SOMAXCONN);  // the library's backlog is 5

        thread = std::thread([this] {
            SetThisThreadName("http-listener");
            listen_after_bind();
        });
        // A stop that came before the loop runs would be ignored.
        while (!is_running()) std::this_thread::yield();
    }

    ~Server() override {
        stopping = true;
        stop();
        thread.join();
    }

    int Port() const { return settings.port; }

private:
    bool process_and_close_socket(socket_t connection) override {
        Visit current{BoundedStream(connection, settings, stopping)};
        visit = &current;
        bool closed = false;
        const bool served = process_request(current.stream, true, closed, TakeHead);
        visit = nullptr;
        close(connection);
        return served;
    }

    void Serve(const std::string& body, httplib::Response& response) const {
        ServedReply reply = Answer(visit->request, body);
        if (reply.body.size() >= kMinGzipBytes && visit->request.headers.Mentions("Accept-Encoding", "gzip")) {
            reply.body = Gzip(reply.body);
            response.set_header("Content-Encoding", "gzip");
        }
        response.status = reply.status;
        if (!reply.body.empty()) response.set_content(reply.body, reply.contentType);
        visit->stream.RestartClock();
    }

    ServedReply Answer(ServedRequest& request, const std::string& body) const {
        if (body.size() > settings.maxBodyBytes) return StatusOnly(413);
        if (request.headers.Mentions("Content-Encoding", "gzip")) {
            auto plain = Gunzip(body, settings.maxBodyBytes);
            if (!plain) return StatusOnly(400);
            request.body = std::move(*plain);
        } else {
            request.body = body;
        }

        try {
            return handler(request);
        } catch (const std::exception& error) {
            EngineLog::Error(std::string("An HTTP handler failed: ") + error.what());
            return StatusOnly(500);
        }
    }

    Settings settings;
    HttpListener::Handler handler;
    std::atomic<bool> stopping = false;
    std::thread thread;
};

HttpListener::HttpListener(const Settings& settings, Handler handler)
    : server(std::make_unique<Server>(settings, std::move(handler))) {}

HttpListener::~HttpListener() = default;

int HttpListener::Port() const { return server->Port(); }

}  // namespace tarnex
