#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/rate_limit.h"
#include "engine/net/mailbox.h"
#include "engine/net/wire_method.h"
#include "engine/scene/ref.h"

namespace tarnex {

/// Why a connection ended; `Ok` is a clean end.
enum class NetError { Ok, Timeout, UnknownHost, Overloaded };
[[nodiscard]] std::string_view ToString(NetError error);

class NetConnection;
/// Shared, so that whoever remembers a connection can still ask about it after it has ended.
using ConnectionPtr = std::shared_ptr<NetConnection>;

/// One client, as the server sees it.
class NetConnection {
public:
    /// Counts from 1 and is never reused.
    [[nodiscard]] int Id() const { return id; }
    [[nodiscard]] const std::string& Address() const { return address; }
    [[nodiscard]] bool Connected() const { return connected; }
    /// Whether it follows the server's current scene. Only a ready connection observes objects.
    [[nodiscard]] bool Ready() const { return ready; }
    /// See `NetServer::RequireAdmission`.
    [[nodiscard]] bool Admitted() const { return admitted; }
    /// The object that it may command: see `NetServer::SetPlayer`.
    [[nodiscard]] const Ref<Object>& Player() const { return player; }

    /// Sends a numbered message, reliably.
    template <class... Values>
    void Send(int number, const Values&... values) {
        Post(GameMessage(number), PackMessage(values...));
    }
    void Post(NetMessage number, const NetWriter& payload, Channel channel = Channel::Reliable) {
        if (connected) mailbox.Post(number, payload, channel);
    }
    /// Ends the connection cleanly at the end of the frame, after what was sent to it. It is heard no more.
    void Disconnect() { dismissed = true; }

    /// Whether a line about something that this client sent, such as a message that nothing expects, may be logged
    /// now. It is a few a second at most, so that no client can fill the log. Counts the line if so.
    [[nodiscard]] bool MayReport();

    /// The test's end of a connection made by `NetServer::ConnectOffline`.
    [[nodiscard]] Mailbox& Mail() { return mailbox; }

private:
    friend class NetServer;
    friend class ServerSession;

    static constexpr int kNoPeer = -1;

    int id = 0;
    int peer = kNoPeer;
    std::string address;
    /// What its connect carried.
    std::uint32_t token = 0;
    /// By `Time::RealNow`, when a message from it was last handled.
    float lastHeard = 0;
    bool connected = true;
    bool ready = false;
    bool admitted = true;
    bool dismissed = false;
    /// Set once the client has gone.
    std::optional<NetError> ending;
    Ref<Object> player;
    Mailbox mailbox;
    RateLimit reports{1, 5};
};

}  // namespace tarnex
