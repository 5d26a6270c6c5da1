/*
 * Packs numbered messages into packets per channel and unpacks received packets one message at a
 * time. Post appends to the channel's open packet, Seal closes it and TakeOutgoing hands over the
 * closed ones. In the other direction Accept queues packets and Next walks the front one by
 * `offset`, keeping `waiting` in step.
 */
#include "engine/net/mailbox.h"

#include <utility>

#include "base/error.h"
#include "engine/net/transport.h"

namespace tarnex {
namespace {

constexpr std::size_t kMaxPayloadBytes = 0xFFFF;

}  // namespace

NetMessage GameMessage(int number) {
    Check(number >= static_cast<int>(NetMessage::FirstFree) && number <= 0xFFFF, "That message number is not free.");
    return static_cast<NetMessage>(number);
}

void Mailbox::Post(NetMessage number, const NetWriter& payload, Channel channel) {
    Check(payload.Bytes().size() <= kMaxPayloadBytes, "A network message is too long to be sent.");
    NetWriter& packet = At(open, static_cast<int>(channel));
    packet.UInt16(static_cast<std::uint16_t>(payload.Bytes().size()));
    packet.UInt16(static_cast<std::uint16_t>(number));
    packet.Append(payload.Bytes());
    // Past half the transport's limit the packet is closed early, so TakeOutgoing may yield
    // several for one channel.
    if (packet.Bytes().size() > Transport::kMaxPacketBytes / 2) Seal(channel);
}

void Mailbox::Seal(Channel channel) {
    NetWriter& packet = At(open, static_cast<int>(channel));
    if (!packet.Bytes().empty()) outgoing.push_back({channel, packet.Bytes()});
    packet.Clear();
}

std::vector<Mailbox::Packet> Mailbox::TakeOutgoing() {
    Seal(Channel::Reliable);
    Seal(Channel::Unreliable);
    return std::exchange(outgoing, {});
}

void Mailbox::Accept(std::vector<std::uint8_t> packet) {
    // Next takes each queued packet to hold at least one message.
    if (packet.empty()) return;
    waiting += packet.size();
    incoming.push_back(std::move(packet));
}

std::optional<Mailbox::Message> Mailbox::Next() {
    if (incoming.empty()) return std::nullopt;
    const auto rest = std::span(incoming.front()).subspan(offset);
    NetReader reader(rest);
    const std::size_t size = reader.UInt16();
    const auto number = static_cast<NetMessage>(reader.UInt16());
    const auto payload = reader.Take(size);
    Message message{number, {payload.begin(), payload.end()}, !reader.Ok()};

    // Two messages with payloads of 3 and 1 bytes make a packet of 12: the first call uses 2 + 2 +
    // 3 = 7, the second 5, and the packet goes.
    const std::size_t used = rest.size() - reader.Remaining();
    waiting -= used;
    offset += used;
    if (reader.Remaining() == 0) {
        incoming.pop_front();
        offset = 0;
    }
    return message;
}

}  // namespace tarnex
