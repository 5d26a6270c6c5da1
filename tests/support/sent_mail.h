#pragma once

#include <algorithm>
#include <vector>

#include "engine/net/net_connection.h"

namespace tarnex {

/// What an offline connection has been sent since the last look.
class SentMail {
public:
    explicit SentMail(const ConnectionPtr& connection) {
        Mailbox inbox;
        for (Mailbox::Packet& packet : connection->Mail().TakeOutgoing()) inbox.Accept(std::move(packet.bytes));
        while (auto message = inbox.Next()) messages.push_back(std::move(*message));
    }

    [[nodiscard]] int Count(NetMessage number) const {
        return static_cast<int>(std::ranges::count(messages, number, &Mailbox::Message::number));
    }
    [[nodiscard]] int Count(int number) const { return Count(GameMessage(number)); }
    /// The hashes of the remote calls, in order; given some, only those.
    [[nodiscard]] std::vector<std::uint32_t> Calls(std::vector<std::uint32_t> only = {}) const {
        std::vector<std::uint32_t> hashes;
        for (const Mailbox::Message& message : messages) {
            if (message.number != NetMessage::Call) continue;
            const std::uint32_t hash = NetReader(message.payload).Packed();
            if (only.empty() || std::ranges::find(only, hash) != only.end()) hashes.push_back(hash);
        }
        return hashes;
    }

private:
    std::vector<Mailbox::Message> messages;
};

}  // namespace tarnex
