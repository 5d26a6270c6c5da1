#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/net/wire.h"

namespace tarnex {

/// One UDP socket and its peers, over ENet. Nothing here waits, except name look-up and the brief goodbye on closing.
/// A datagram on the socket ends a `WakeUp::Wait`.
class Transport {
public:
    static constexpr std::size_t kMaxPacketBytes = 1 << 20;

    struct Event {
        enum class Kind { Connected, Packet, Closed, Lost };
        Kind kind;
        int peer;
        std::vector<std::uint8_t> bytes;
    };

    /// A connect as it arrives, before it has taken a peer.
    struct Knock {
        /// The sender's address, without the port.
        std::string address;
        /// What the client gave to `Connect`.
        std::uint32_t token;
        /// The peers that this address holds already, connected, on the way or leaving.
        std::vector<int> peers;
        /// Those that other addresses hold.
        std::vector<int> elsewhere;
        /// The peers that are free, of which this connect would take one.
        int free = 0;
    };

    /// Null when the port is taken. Port 0 picks a free one; an empty address listens on every interface.
    static std::unique_ptr<Transport> Listen(const std::string& address, int port, int maxPeers);
    /// Null when a name is unknown. The server is peer 0. `token` goes with the connect; `from` is the local address.
    static std::unique_ptr<Transport> Connect(const std::string& address, int port, std::uint32_t token = 0,
                                              const std::string& from = {});

    /// Hears of each connect before it takes a peer, and refuses it with false. The datagram is then dropped
    /// unanswered, which costs nothing.
    void SetDoor(std::function<bool(const Knock&)> door);

    /// Delivers what is still queued and tells the peers that this is a clean end.
    ~Transport();

    std::optional<Event> Poll();
    void Send(int peer, Channel channel, std::span<const std::uint8_t> bytes);
    void Flush();
    /// Ends a connection cleanly after what is queued for it; `Closed` or `Lost` follows.
    void Close(int peer);
    /// Ends a connection now. The peer sees an error, and no event follows here.
    void Drop(int peer);
    /// Sends what is queued for the peer once, tells it that this is a clean end and frees its slot at once, without
    /// waiting for an answer; no event follows here. For peers that may not be worth waiting for.
    void Dismiss(int peer);

    /// Whether any peer is connected, or on its way in or out.
    [[nodiscard]] bool HasPeers() const;
    /// Bytes handed to `Send` that the peer has not yet acknowledged.
    [[nodiscard]] std::size_t Backlog(int peer) const;
    [[nodiscard]] std::string Address(int peer) const;
    /// What the peer's connect carried.
    [[nodiscard]] std::uint32_t Token(int peer) const;
    /// Seconds since the peer was last heard from, be it only an acknowledgement.
    [[nodiscard]] double SecondsSilent(int peer) const;
    [[nodiscard]] int Port() const;

    /// Only transport.cpp knows it.
    struct State;

private:
    explicit Transport(std::unique_ptr<State> state);

    std::unique_ptr<State> state;
};

}  // namespace tarnex
