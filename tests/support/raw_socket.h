#pragma once

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "base/error.h"

namespace tarnex {

/// A bare socket on loopback, for what no well-behaved client would send.
class RawSocket {
public:
    /// A connection may come from any address of the loopback network, such as 127.0.0.2.
    RawSocket(int type, int port, int (*attach)(int, const sockaddr*, socklen_t), std::uint32_t from = INADDR_LOOPBACK)
        : id(socket(AF_INET, type, 0)) {
        if (from != INADDR_LOOPBACK) {
            const sockaddr_in source{AF_INET, 0, {htonl(from)}};
            Check(bind(id, reinterpret_cast<const sockaddr*>(&source), sizeof source) == 0, "No source address");
        }
        const sockaddr_in address{AF_INET, htons(static_cast<std::uint16_t>(port)), {htonl(INADDR_LOOPBACK)}};
        Check(attach(id, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0, "No socket");
    }
    RawSocket(RawSocket&& other) noexcept : id(std::exchange(other.id, -1)) {}
    ~RawSocket() {
        if (id >= 0) close(id);
    }

    bool Write(std::string_view data) const { return send(id, data.data(), data.size(), MSG_NOSIGNAL) > 0; }
    /// Tells the other side that nothing more comes.
    void EndWriting() const { shutdown(id, SHUT_WR); }

    /// Empty when the other side has closed.
    std::string Read() const {
        std::string data(1024, '\0');
        data.resize(static_cast<std::size_t>(std::max<ssize_t>(recv(id, data.data(), data.size(), 0), 0)));
        return data;
    }

    /// Whether the other side closes, with nothing more to read, within `seconds`.
    bool ClosesWithin(double seconds) const {
        pollfd watched{id, POLLIN, 0};
        return poll(&watched, 1, static_cast<int>(seconds * 1000)) == 1 && Read().empty();
    }

    /// Everything until the other side closes.
    std::string ReadAll() const {
        std::string all;
        for (std::string part = Read(); !part.empty(); part = Read()) all += part;
        return all;
    }

private:
    int id;
};

}  // namespace tarnex
