#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "base/http_headers.h"

namespace tarnex {

struct ServedRequest {
    std::string method = "POST";
    std::string path;  ///< Decoded, without the query.
    HttpHeaders headers{};
    std::string body{};  ///< Whole and unpacked.
    std::string remoteAddress{};
    int remotePort = 0;
    std::string localAddress{};  ///< The address by which the caller reached this machine.
};

struct ServedReply {
    int status = 200;
    std::string body{};
    std::string contentType = "application/json";
};

/// An HTTP server that takes one request per connection, bounded in size and time before the handler sees it.
///
/// One thread waits on every connection at once, so a connection that sends nothing costs a socket and a few
/// kilobytes until its deadline, and never delays another. Only a whole request takes one of the handler threads, or
/// is handed on.
/// A connection over a limit, or a request whose body would take more memory than the bodies' share, is answered 503
/// at once and closed.
class HttpListener {
    class Server;

public:
    struct Settings {
        std::string address = "127.0.0.1";      ///< "0.0.0.0" is every interface.
        int port = 0;                           ///< 0 takes a free one.
        int threads = 8;                        ///< That run the handler.
        std::size_t maxBodyBytes = 256U << 10;  ///< Both as sent and unpacked.
        double headSeconds = 2;                 ///< From the connection to the end of the request's head.
        double transferSeconds = 5;             ///< To receive a whole request, and again to send its reply.
        int maxConnections = 1024;              ///< Open at once, waiting or served. The file limit may lower it.
        int maxConnectionsPerAddress = 64;      ///< From one remote address.
        /// Bodies are counted at the length their heads declare (chunk by chunk when chunked), from the head until
        /// the handler is done with them. A request that would go over is answered 503.
        std::size_t maxBodyBytesAtOnce = 64U << 20;
        std::size_t maxBodyBytesAtOncePerAddress = 16U << 20;
    };

    /// Answers one request, once, from whichever thread has its answer. A responder let go without an answer
    /// answers 500.
    class Responder {
    public:
        Responder(Responder&& other) noexcept = default;
        Responder& operator=(Responder&& other) noexcept;
        Responder(const Responder&) = delete;
        Responder& operator=(const Responder&) = delete;
        ~Responder();

        /// Sends the reply from the calling thread when the socket takes it whole, as a small reply's always does,
        /// and otherwise leaves the rest to the network thread; a reply to pack is packed on a handler thread.
        void operator()(ServedReply reply);
        /// Logs the failure and answers 500.
        void Fail(const std::exception& failure);
        /// Runs `work` on a handler thread, where it may wait, and answers what it gives; an exception answers 500.
        void Later(std::function<ServedReply()> work);

    private:
        friend class Server;
        struct Reply;
        explicit Responder(std::shared_ptr<Reply> reply) : reply(std::move(reply)) {}

        std::shared_ptr<Reply> reply;
    };

    /// Runs on the listener's threads, several at a time. An exception answers 500.
    using Handler = std::function<ServedReply(const ServedRequest&)>;
    /// Takes each whole request in the order the requests were read: as soon as it is read, on the network thread,
    /// or, for a packed body and the requests read after it, once it has been unpacked on a handler thread. It is
    /// called by one thread at a time, so it must not wait: it hands the request on and answers through the
    /// responder, at once or later from any thread. An exception answers 500.
    using HandOn = std::function<void(ServedRequest request, Responder respond)>;

    /// Serves from now on. Throws when the port can't be had.
    HttpListener(const Settings& settings, Handler handler);
    HttpListener(const Settings& settings, HandOn handOn);
    /// Waits for running handlers and for every responder of a request already handed on, so release any that wait
    /// for the calling thread first.
    ~HttpListener();

    [[nodiscard]] int Port() const;

private:
    std::unique_ptr<Server> server;
};

}  // namespace tarnex
