#include "engine/net/transport.h"

#include <enet/enet.h>

#include <algorithm>
#include <array>

#include "base/error.h"

namespace tarnex {
namespace {

constexpr std::size_t kChannelCount = 2;
/// Sent with a deliberate goodbye. ENet reports 0 when a peer merely fell silent.
constexpr enet_uint32 kCleanGoodbye = 1;
constexpr enet_uint32 kSilenceLimitMs = 12'000;
constexpr enet_uint32 kGoodbyeLimitMs = 250;
constexpr enet_uint32 kGoodbyePollMs = 5;

std::optional<ENetAddress> Resolve(const std::string& name, int port) {
    static const bool ready = enet_initialize() == 0;
    if (!ready || port < 0 || port > 0xFFFF) return std::nullopt;
    ENetAddress address{ENET_HOST_ANY, static_cast<enet_uint16>(port)};
    if (!name.empty() && enet_address_set_host(&address, name.c_str()) != 0) return std::nullopt;
    return address;
}

}  // namespace

struct Transport::State {
    explicit State(ENetHost* host) : host(host), backlogs(host->peerCount), closing(host->peerCount) {
        host->maximumPacketSize = kMaxPacketBytes;
        host->maximumWaitingData = 4 * kMaxPacketBytes;
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { enet_host_destroy(host); }

    [[nodiscard]] std::span<ENetPeer> Peers() const { return {host->peers, host->peerCount}; }

    ENetHost* host;
    std::vector<std::size_t> backlogs;
    /// Whether the goodbye was ours: its acknowledgement carries no reason.
    std::vector<bool> closing;
};

Transport::Transport(std::unique_ptr<State> state) : state(std::move(state)) {}

std::unique_ptr<Transport> Transport::Listen(const std::string& address, int port, int maxPeers) {
    const auto local = Resolve(address, port);
    ENetHost* host =
        local ? enet_host_create(&*local, static_cast<std::size_t>(maxPeers), kChannelCount, 0, 0) : nullptr;
    if (!host) return nullptr;
    return std::unique_ptr<Transport>(new Transport(std::make_unique<State>(host)));
}

std::unique_ptr<Transport> Transport::Connect(const std::string& address, int port) {
    const auto remote = Resolve(address, port);
    ENetHost* host = remote ? enet_host_create(nullptr, 1, kChannelCount, 0, 0) : nullptr;
    if (!host) return nullptr;
    std::unique_ptr<Transport> transport(new Transport(std::make_unique<State>(host)));
    if (!enet_host_connect(host, &*remote, kChannelCount, 0)) return nullptr;
    return transport;
}

Transport::~Transport() {
    for (ENetPeer& peer : state->Peers()) {
        if (peer.state == ENET_PEER_STATE_CONNECTED) {
            enet_peer_disconnect_later(&peer, kCleanGoodbye);
        } else if (peer.state < ENET_PEER_STATE_CONNECTED) {
            enet_peer_disconnect_now(&peer, kCleanGoodbye);
        }
    }
    const auto leaving = [](const ENetPeer& peer) { return peer.state > ENET_PEER_STATE_CONNECTED; };
    const enet_uint32 start = enet_time_get();
    while (std::ranges::any_of(state->Peers(), leaving) && enet_time_get() - start < kGoodbyeLimitMs) {
        ENetEvent event;
        if (enet_host_service(state->host, &event, kGoodbyePollMs) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
            enet_packet_destroy(event.packet);
        }
    }
    for (ENetPeer& peer : state->Peers()) enet_peer_disconnect_now(&peer, kCleanGoodbye);
}

std::optional<Transport::Event> Transport::Poll() {
    ENetEvent event;
    if (enet_host_service(state->host, &event, 0) <= 0) return std::nullopt;
    const int peer = event.peer->incomingPeerID;
    if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        Event packet{Event::Kind::Packet, peer, {event.packet->data, event.packet->data + event.packet->dataLength}};
        enet_packet_destroy(event.packet);
        return packet;
    }
    if (event.type == ENET_EVENT_TYPE_CONNECT) {
        At(state->closing, peer) = false;
        enet_peer_timeout(event.peer, 0, kSilenceLimitMs, kSilenceLimitMs);
        // ENet would read an uneven frame rate as congestion and thin out the unreliable channel.
        enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE,
                                     0);
        return Event{Event::Kind::Connected, peer, {}};
    }
    const bool clean = event.data == kCleanGoodbye || At(state->closing, peer);
    return Event{clean ? Event::Kind::Closed : Event::Kind::Lost, peer, {}};
}

void Transport::Send(int peer, Channel channel, std::span<const std::uint8_t> bytes) {
    const enet_uint32 flags = channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    std::size_t& backlog = At(state->backlogs, peer);
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    Check(packet, "Out of memory for a network packet.");
    backlog += bytes.size();
    packet->userData = &backlog;
    packet->freeCallback = [](ENetPacket* done) { *static_cast<std::size_t*>(done->userData) -= done->dataLength; };
    // Refused only for a peer that is leaving, which Poll reports.
    if (enet_peer_send(&At(state->Peers(), peer), static_cast<enet_uint8>(channel), packet) != 0) {
        enet_packet_destroy(packet);
    }
}

void Transport::Flush() { enet_host_flush(state->host); }

void Transport::Close(int peer) {
    At(state->closing, peer) = true;
    enet_peer_disconnect_later(&At(state->Peers(), peer), kCleanGoodbye);
}

void Transport::Drop(int peer) { enet_peer_disconnect_now(&At(state->Peers(), peer), 0); }

std::size_t Transport::Backlog(int peer) const { return At(state->backlogs, peer); }

std::string Transport::Address(int peer) const {
    std::array<char, 64> text{};
    enet_address_get_host_ip(&At(state->Peers(), peer).address, text.data(), text.size());
    return text.data();
}

int Transport::Port() const { return state->host->address.port; }

}  // namespace tarnex
