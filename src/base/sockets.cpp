/*
 * Sends UDP datagrams to a destination resolved once, and finds a port by probing random ones.
 * UdpSender's constructor keeps a copy of the chosen socket address, which Send then passes to
 * sendto unchanged. FindFreePort binds and closes its test sockets, so the port it returns is not
 * reserved.
 */
#include "base/sockets.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <random>

#include "base/error.h"

namespace tarnex {
namespace {

constexpr int kFirstPort = 10'000;
constexpr int kLastPort = 30'000;
constexpr int kPortAttempts = 1000;

bool CanBind(int type, int port) {
    const int probe = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    // If socket() failed, probe is -1 and bind fails as well, so the port counts as taken.
    const bool bound = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return bound;
}

}  // namespace

UdpSender::UdpSender(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* first = nullptr;
    const int problem = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &first);
    if (problem != 0) Fail("Can't find the host " + host + ": " + gai_strerror(problem));
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> all(first, freeaddrinfo);

    // Nothing reports a datagram sent to the wrong one of a host's addresses, and IPv4 is the safer guess.
    const addrinfo* chosen = first;
    while (chosen->ai_family != AF_INET && chosen->ai_next) chosen = chosen->ai_next;
    // Copied as raw bytes, because the list is freed when the constructor ends and IPv4 and IPv6
    // addresses differ in length.
    destination.assign(reinterpret_cast<const char*>(chosen->ai_addr), chosen->ai_addrlen);
    descriptor = socket(chosen->ai_family, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    Check(descriptor >= 0, "Can't open a UDP socket");
}

UdpSender::~UdpSender() { close(descriptor); }

bool UdpSender::Send(std::string_view datagram) const {
    return sendto(descriptor, datagram.data(), datagram.size(), 0,
                  reinterpret_cast<const sockaddr*>(destination.data()),
                  static_cast<socklen_t>(destination.size())) >= 0;
}

int FindFreePort() {
    std::random_device device;
    for (int attempt = 0; attempt < kPortAttempts; ++attempt) {
        const int port = std::uniform_int_distribution(kFirstPort, kLastPort)(device);
        // The top port, 30,000, tests 32,000 for control, since kControlPortOffset is 2000. The
        // chain stops at the first port in use.
        if (CanBind(SOCK_DGRAM, port) && CanBind(SOCK_STREAM, port) &&
            CanBind(SOCK_STREAM, port + kControlPortOffset)) {
            return port;
        }
    }
    Fail("No port is free");
}

}  // namespace tarnex
