/*
 * Runs one ENet host and turns its peers and events into plain peer numbers and `Event` values.
 * `Poll` receives, sends what is queued and returns one event at a time, so a caller repeats it
 * until it returns nothing. With a door set, ENet shows each datagram to `Intercept` during that
 * call, and `MayEnter` asks the door about new connects before they take a peer. `Send` counts
 * bytes that ENet takes off again when it frees the packet, so the counters must outlive the host.
 */
#include "engine/net/transport.h"

#include <enet/enet.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "base/error.h"
#include "base/wake_up.h"

namespace tarnex {
namespace {

// `Send` uses a `Channel` value as ENet's channel number, so each must lie below this.
constexpr std::size_t kChannelCount = 2;
/// Sent with a deliberate goodbye. ENet reports 0 when a peer merely fell silent.
constexpr enet_uint32 kCleanGoodbye = 1;
constexpr enet_uint32 kSilenceLimitMs = 12'000;
constexpr enet_uint32 kGoodbyeLimitMs = 250;
constexpr enet_uint32 kGoodbyePollMs = 5;

constexpr double kMillisecond = 0.001;

std::optional<ENetAddress> Resolve(const std::string& name, int port) {
    static const bool ready = enet_initialize() == 0;
    // Checked before the cast to 16 bits, which would turn 65536 into 0, the request for a free
    // port.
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
        WakeUp::Watch(host->socket);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
        // Unwatched first, because ENet closes the socket with the host. Destroying the host also
        // frees the packets left, whose callbacks still write to `backlogs`; members outlive this
        // body, so that works.
        WakeUp::Unwatch(host->socket);
        enet_host_destroy(host);
    }

    [[nodiscard]] std::span<ENetPeer> Peers() const { return {host->peers, host->peerCount}; }

    /// Whether ENet may go on with the datagram that it has just received.
    bool MayEnter();

    ENetHost* host;
    // Bytes per peer that ENet still holds. Queued packets point at the elements, so the vector
    // must not be resized.
    std::vector<std::size_t> backlogs;
    /// Whether the goodbye was ours: its acknowledgement carries no reason.
    std::vector<bool> closing;
    std::function<bool(const Knock&)> door;
};

namespace {

/// The transport whose host is being serviced, since ENet gives its intercept only the host.
thread_local Transport::State* servicing = nullptr;

// 1 makes ENet skip the datagram, 0 lets it go on. Outside `Poll` no transport is set and
// everything passes.
int ENET_CALLBACK Intercept(ENetHost* /*host*/, ENetEvent* /*event*/) {
    return servicing && !servicing->MayEnter() ? 1 : 0;
}

}  // namespace

// A datagram for no peer yet can only be a connect, the one thing that costs a peer. Anything else of that kind is
// dropped here, as ENet would.
bool Transport::State::MayEnter() {
    if (!door) return true;
    const std::span<const std::uint8_t> datagram(host->receivedData, host->receivedDataLength);
    if (datagram.size() < sizeof(enet_uint16)) return true;
    enet_uint16 header = 0;
    std::memcpy(&header, datagram.data(), sizeof header);
    header = ENET_NET_TO_HOST_16(header);
    const enet_uint16 flags = header & ENET_PROTOCOL_HEADER_FLAG_MASK;
    // With all twelve id bits set, the sender has no peer number yet: 0x8FFF is such a header with
    // a sent time, while 0x8003 names peer 3 and is left to ENet.
    if ((header & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK)) !=
        ENET_PROTOCOL_MAXIMUM_PEER_ID) {
        return true;
    }
    // The connect starts at byte 4 with a sent time and at byte 2 without. This holds only while
    // the host has no checksum, which would add bytes before it.
    const std::size_t start =
        (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? sizeof(ENetProtocolHeader) : sizeof(enet_uint16);
    ENetProtocolConnect connect;
    // ENet decompresses only after the intercept, so a compressed connect can't be read here.
    if ((flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0 || datagram.size() < start + sizeof connect) return false;
    std::memcpy(&connect, datagram.data() + start, sizeof connect);
    if ((connect.header.command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT) return false;

    const ENetAddress& from = host->receivedAddress;
    Knock knock{.token = ENET_NET_TO_HOST_32(connect.data)};
    // A connect from a known address and port but with another id counts as a new one. The ids
    // compare without a byte swap, since ENet keeps them as they arrived.
    for (const ENetPeer& peer : Peers()) {
        if (peer.state == ENET_PEER_STATE_DISCONNECTED) {
            ++knock.free;
        } else if (peer.address.host != from.host) {
            knock.elsewhere.push_back(peer.incomingPeerID);
        } else if (peer.address.port == from.port && peer.connectID == connect.connectID) {
            // The same connect again, since the answer is slow or lost: ENet knows it.
            return true;
        } else {
            knock.peers.push_back(peer.incomingPeerID);
        }
    }
    std::array<char, 64> text{};
    enet_address_get_host_ip(&from, text.data(), text.size());
    knock.address = text.data();
    return door(knock);
}

Transport::Transport(std::unique_ptr<State> state) : state(std::move(state)) {}

std::unique_ptr<Transport> Transport::Listen(const std::string& address, int port, int maxPeers) {
    const auto local = Resolve(address, port);
    ENetHost* host =
        local ? enet_host_create(&*local, static_cast<std::size_t>(maxPeers), kChannelCount, 0, 0) : nullptr;
    if (!host) return nullptr;
    return std::unique_ptr<Transport>(new Transport(std::make_unique<State>(host)));
}

std::unique_ptr<Transport> Transport::Connect(const std::string& address, int port, std::uint32_t token,
                                              const std::string& from) {
    const auto remote = Resolve(address, port);
    const auto local = from.empty() ? std::nullopt : Resolve(from, 0);
    // An empty `from` leaves the local address to the system, but one that can't be resolved is a
    // failure.
    if (!remote || (!from.empty() && !local)) return nullptr;
    ENetHost* host = enet_host_create(local ? &*local : nullptr, 1, kChannelCount, 0, 0);
    if (!host) return nullptr;
    std::unique_ptr<Transport> transport(new Transport(std::make_unique<State>(host)));
    // This only queues the connect. It goes out with `Poll`, which also reports the outcome.
    if (!enet_host_connect(host, &*remote, kChannelCount, token)) return nullptr;
    return transport;
}

void Transport::SetDoor(std::function<bool(const Knock&)> door) {
    state->door = std::move(door);
    state->host->intercept = state->door ? &Intercept : nullptr;
}

Transport::~Transport() {
    SetDoor(nullptr);
    // Connected peers first get what is queued for them. Those still on their way in are freed at
    // once, so the wait below is not for them.
    for (ENetPeer& peer : state->Peers()) {
        if (peer.state == ENET_PEER_STATE_CONNECTED) {
            enet_peer_disconnect_later(&peer, kCleanGoodbye);
        } else if (peer.state < ENET_PEER_STATE_CONNECTED) {
            enet_peer_disconnect_now(&peer, kCleanGoodbye);
        }
    }
    const auto leaving = [](const ENetPeer& peer) { return peer.state > ENET_PEER_STATE_CONNECTED; };
    // The unsigned difference survives a wrap of the clock: from 4294967200 to 54 is 150 ms.
    const enet_uint32 start = enet_time_get();
    while (std::ranges::any_of(state->Peers(), leaving) && enet_time_get() - start < kGoodbyeLimitMs) {
        ENetEvent event;
        if (enet_host_service(state->host, &event, kGoodbyePollMs) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
            enet_packet_destroy(event.packet);
        }
    }
    // Frees the peers that did not answer in time and any that came in during the wait.
    for (ENetPeer& peer : state->Peers()) enet_peer_disconnect_now(&peer, kCleanGoodbye);
}

std::optional<Transport::Event> Transport::Poll() {
    ENetEvent event;
    servicing = state.get();
    const int serviced = enet_host_service(state->host, &event, 0);
    servicing = nullptr;
    if (serviced <= 0) return std::nullopt;
    const int peer = event.peer->incomingPeerID;
    if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        Event packet{Event::Kind::Packet, peer, {event.packet->data, event.packet->data + event.packet->dataLength}};
        enet_packet_destroy(event.packet);
        return packet;
    }
    if (event.type == ENET_EVENT_TYPE_CONNECT) {
        // The slot may have been used before. A flag left from its last connection would make a
        // loss look like a clean end.
        At(state->closing, peer) = false;
        // Equal limits make 12 seconds without an acknowledgement the end, whatever the round trip
        // time. The 0 keeps ENet's default for the retry limit. Until this point, ENet's own
        // time-outs apply.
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
    // Counted only once a packet exists, since its callback is what takes the bytes off again.
    backlog += bytes.size();
    packet->userData = &backlog;
    // ENet frees a reliable packet when it is acknowledged and an unreliable one once it is sent.
    packet->freeCallback = [](ENetPacket* done) { *static_cast<std::size_t*>(done->userData) -= done->dataLength; };
    // Refused only for a peer that is leaving, which Poll reports.
    if (enet_peer_send(&At(state->Peers(), peer), static_cast<enet_uint8>(channel), packet) != 0) {
        // A refused packet still belongs to us. Destroying it runs the callback, so a backlog of
        // 100 that rose to 150 returns to 100.
        enet_packet_destroy(packet);
    }
}

void Transport::Flush() { enet_host_flush(state->host); }

void Transport::Close(int peer) {
    At(state->closing, peer) = true;
    enet_peer_disconnect_later(&At(state->Peers(), peer), kCleanGoodbye);
}

// The reason 0 is also what silence gives, so a `Poll` at the other end reports `Lost`.
void Transport::Drop(int peer) { enet_peer_disconnect_now(&At(state->Peers(), peer), 0); }

bool Transport::HasPeers() const {
    return std::ranges::any_of(state->Peers(),
                               [](const ENetPeer& peer) { return peer.state != ENET_PEER_STATE_DISCONNECTED; });
}

void Transport::Dismiss(int peer) {
    // What is queued would be dropped with the peer.
    enet_host_flush(state->host);
    // The goodbye goes out once and is not repeated. If it is lost, the other end notices only by
    // its own time-out.
    enet_peer_disconnect_now(&At(state->Peers(), peer), kCleanGoodbye);
}

std::size_t Transport::Backlog(int peer) const { return At(state->backlogs, peer); }

std::string Transport::Address(int peer) const {
    std::array<char, 64> text{};
    enet_address_get_host_ip(&At(state->Peers(), peer).address, text.data(), text.size());
    return text.data();
}

// ENet stores the connect's data here, and later the reason of a disconnect, so this is the token
// only while the connection lasts.
std::uint32_t Transport::Token(int peer) const { return At(state->Peers(), peer).eventData; }

double Transport::SecondsSilent(int peer) const {
    const ENetPeer& known = At(state->Peers(), peer);
    const enet_uint32 now = enet_time_get();
    // Without the comparison, a receive time 1 ms ahead of `now` would wrap to over four million
    // seconds. The receive time moves only while the host is serviced, so a pause in polling
    // counts as silence.
    return (now > known.lastReceiveTime ? now - known.lastReceiveTime : 0) * kMillisecond;
}

// ENet reads the address back from the bound socket, so a `Listen` on port 0 gives the port that
// was picked.
int Transport::Port() const { return state->host->address.port; }

}  // namespace tarnex
