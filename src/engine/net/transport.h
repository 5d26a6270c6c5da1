#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/net/wire.h"

namespace tarnex {

/// One UDP socket and its peers, over ENet. Nothing here waits, except name look-up and the brief goodbye on closing.
class Transport {
public:
    static constexpr std::size_t kMaxPacketBytes = 1 << 20;

    struct Event {
        enum class Kind { Connected, Packet, Closed, Lost };
        Kind kind;
        int peer;
        std::vector<std::uint8_t> bytes;
    };

    /// Null when the port is taken. Port 0 picks a free one; an empty address listens on every interface.
    static std::unique_ptr<Transport> Listen(const std::string& address, int port, int maxPeers);
    /// Null when the name is unknown. The server is peer 0.
    static std::unique_ptr<Transport> Connect(const std::string& address, int port);

    /// Delivers what is still queued and tells the peers that this is a clean end.
    ~Transport();

    std::optional<Event> Poll();
    void Send(int peer, Channel channel, std::span<const std::uint8_t> bytes);
    void Flush();
    /// Ends a connection cleanly after what is queued for it; `Closed` or `Lost` follows.
    void Close(int peer);
    /// Ends a connection now. The peer sees an error, and no event follows here.
    void Drop(int peer);

    /// Bytes handed to `Send` that the peer has not yet acknowledged.
    [[nodiscard]] std::size_t Backlog(int peer) const;
    [[nodiscard]] std::string Address(int peer) const;
    [[nodiscard]] int Port() const;

private:
    struct State;
    explicit Transport(std::unique_ptr<State> state);

    std::unique_ptr<State> state;
};

}  // namespace tarnex
