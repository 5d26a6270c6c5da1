#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "engine/net/wire.h"

namespace tarnex {

/// The numbers of the layer's own messages. A game numbers its own from `FirstFree`.
enum class NetMessage : std::uint16_t {
    Destroy = 1,
    Call = 2,
    Spawn = 3,
    Owner = 4,
    Command = 5,
    Variables = 8,
    Snapshot = 12,
    Hide = 13,
    Ready = 35,
    Scene = 39,
    FirstFree = 48,
};

/// Fails for a number that is the layer's own or doesn't fit.
[[nodiscard]] NetMessage GameMessage(int number);

/// Both queues of one connection. A packet is a row of messages, each a 16-bit payload size, a 16-bit number and the
/// payload. What one frame posts on a channel leaves as one packet, so the other side sees it within one frame too.
class Mailbox {
public:
    struct Packet {
        Channel channel;
        std::vector<std::uint8_t> bytes;
    };
    struct Message {
        NetMessage number;
        std::vector<std::uint8_t> payload;
        /// The packet ended inside this message.
        bool truncated = false;
    };

    void Post(NetMessage number, const NetWriter& payload, Channel channel = Channel::Reliable);
    [[nodiscard]] std::vector<Packet> TakeOutgoing();

    void Accept(std::vector<std::uint8_t> packet);
    [[nodiscard]] std::optional<Message> Next();
    /// Bytes accepted and not yet handed out.
    [[nodiscard]] std::size_t Waiting() const { return waiting; }

private:
    void Seal(Channel channel);

    std::array<NetWriter, 2> open;
    std::vector<Packet> outgoing;
    std::deque<std::vector<std::uint8_t>> incoming;
    std::size_t offset = 0;
    std::size_t waiting = 0;
};

}  // namespace tarnex
