#pragma once

#include <string>
#include <string_view>

namespace tarnex {

/// Sends datagrams to one destination without ever blocking.
class UdpSender {
public:
    /// Looks `host` up now. Throws when it is unknown.
    UdpSender(const std::string& host, int port);
    ~UdpSender();
    UdpSender(const UdpSender&) = delete;
    UdpSender& operator=(const UdpSender&) = delete;

    /// False when the system wouldn't take the datagram. True doesn't mean that it arrived.
    bool Send(std::string_view datagram) const;

private:
    int descriptor = -1;
    std::string destination;  // a sockaddr
};

/// A game server's HTTP control port is its game port plus this.
constexpr int kControlPortOffset = 2000;

/// A random port that is free for UDP and TCP, as is its control port. Both lie below the range from which the system
/// numbers outgoing connections, so only another caller of this function is likely to take them.
[[nodiscard]] int FindFreePort();

}  // namespace tarnex
