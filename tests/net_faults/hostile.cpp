#include <iostream>
#include <thread>

#include "base/clock.h"
#include "base/error.h"
#include "base/http_client.h"
#include "base/http_listener.h"
#include "base/json_record.h"
#include "battle/match/play_fab_players.h"
#include "engine/net/mailbox.h"
#include "engine/net/transport.h"
#include "metagame_rules/protocol/backend_records.h"
#include "metagame_rules/protocol/match_ticket.h"
#include "net_faults/garbage.h"
#include "net_faults/net_faults.h"

namespace tarnex::faults {
namespace {

constexpr int kMostInAPacket = 32;
constexpr double kJoinSeconds = 20;
constexpr double kConnectSeconds = 5;
constexpr double kPause = 0.001;
constexpr double kReseatSeconds = 5;
constexpr std::size_t kMostRecordedBytes = 96 << 10;
// 127.0.0.2 to 127.0.0.9.
constexpr int kFirstOtherAddress = 2;
constexpr int kOtherAddresses = 8;

Json Call(const std::string& url, const Json& body, const std::string& session = {}) {
    HttpCall http{.url = url, .headers = {{"Content-Type", "application/json"}}, .body = body.Dump()};
    if (!session.empty()) http.headers.Set("X-Authorization", session);
    const HttpReply reply = SendAndWait(http);
    Check(reply.Succeeded(), url + " failed: " + reply.FailureText() + " " + reply.body);
    return Json::Parse(reply.body);
}

void Pause() { std::this_thread::sleep_for(std::chrono::duration<double>(kPause)); }

/// Sends at `rate` messages a second, on average.
class Pacer {
public:
    explicit Pacer(double rate) : rate(rate), start(Clock::Monotonic()) {}
    [[nodiscard]] bool MaySend(long sent) const { return sent < (Clock::Monotonic() - start) * rate; }

private:
    double rate;
    double start;
};

/// One connection to the game server, which plays along with the protocol as far as it must to be admitted.
class Visit {
public:
    Visit(const MatchResponse& server, Garbage& garbage, const std::string& record, std::uint32_t token,
          const std::string& from = {})
        : transport(Transport::Connect(server.IP, server.Port, token, from)), garbage(garbage), record(record) {
        Check(transport != nullptr, "Can't reach " + server.IP);
    }

    [[nodiscard]] bool Open() const { return open; }
    [[nodiscard]] bool Admitted() const { return playerObject != 0; }

    /// False when the connection ends or doesn't come about.
    bool Service() {
        while (auto event = transport->Poll()) {
            if (event->kind == Transport::Event::Kind::Connected) open = true;
            if (event->kind == Transport::Event::Kind::Closed || event->kind == Transport::Event::Kind::Lost) {
                std::cout << (event->kind == Transport::Event::Kind::Closed ? "Closed" : "Lost")
                          << (Admitted() ? " after admission" : " before admission") << std::endl;
                open = false;
                ended = true;
            }
            if (event->kind == Transport::Event::Kind::Packet) Read(std::move(event->bytes));
        }
        for (Mailbox::Packet& packet : mailbox.TakeOutgoing()) transport->Send(0, packet.channel, packet.bytes);
        transport->Flush();
        return !ended;
    }
    bool AwaitOpen() {
        const double deadline = Clock::Monotonic() + kConnectSeconds;
        while (!open && Service() && Clock::Monotonic() < deadline) Pause();
        return open;
    }
    void Join(const ClientRequest& ticket) {
        NetWriter message;
        message.Write(PlayFabDataMessage{.SecurePacket = ticket});
        mailbox.Post(GameMessage(TarnexMessages::PlayFabDataMessage), message);
    }
    void Send(const WirePacket& packet) { transport->Send(0, packet.channel, packet.bytes); }

private:
    void Read(std::vector<std::uint8_t> bytes) {
        // What comes once the match has begun is the most varied.
        if (!record.empty() && Admitted() && recorded < kMostRecordedBytes) {
            AppendPackets(record, {{.channel = Channel::Reliable, .bytes = bytes}});
            recorded += bytes.size();
        }
        mailbox.Accept(std::move(bytes));
        while (const auto message = mailbox.Next()) {
            NetReader reader(message->payload);
            if (message->number == NetMessage::Scene) {
                std::string scene;
                reader.Read(scene);
                mailbox.Post(NetMessage::Ready, PackMessage(reader.Packed()));
            } else if (message->number == NetMessage::Owner) {
                playerObject = reader.Packed();
                garbage.AddObjectId(playerObject);
            }
        }
    }

    std::unique_ptr<Transport> transport;
    Garbage& garbage;
    std::string record;
    std::size_t recorded = 0;
    Mailbox mailbox;
    bool open = false;
    bool ended = false;
    std::uint32_t playerObject = 0;
};

}  // namespace

int RunHostileClient(const HostileClient& settings) {
    const Json login = Call(settings.backend + "/Client/LoginWithAndroidDeviceID",
                            Json::Object({{"AndroidDeviceId", settings.deviceId}, {"CreateAccount", true}}))["data"];
    const std::string session = login["SessionTicket"].AsString();
    Call(settings.backend + "/Client/UpdateUserTitleDisplayName", Json::Object({{"DisplayName", settings.name}}),
         session);
    const Json packet = Call(settings.backend + "/Client/ExecuteCloudScript",
                             Json::Object({{"FunctionName", "getSecurePacket"}}), session)["data"]["FunctionResult"];
    const auto ticket = json_record::Read<ClientRequest>(packet);
    Json request = json_record::Write(ticket);
    request.Set("Category", settings.category);
    // A seat is held only briefly for a player who doesn't arrive, so it is asked for again while the messages before
    // admission go on.
    MatchResponse server;
    double seated = 0;
    const auto seat = [&] {
        const auto found = json_record::Read<MatchResponse>(Call(settings.backend + "/match", request));
        seated = Clock::Monotonic();
        if (found.IP == server.IP && found.Port == server.Port) return false;
        server = found;
        std::cout << "Seated at " << server.IP << ":" << server.Port << std::endl;
        return true;
    };
    seat();

    // Knocks as the server starts: no answer costs the server a peer.
    std::vector<std::unique_ptr<Transport>> knocks;
    for (int i = 0; i < settings.connects; ++i) {
        const std::string from = "127.0.0." + std::to_string(kFirstOtherAddress + i % kOtherAddresses);
        knocks.push_back(Transport::Connect(server.IP, server.Port, static_cast<std::uint32_t>(i + 1), from));
        Check(knocks.back() != nullptr, "Can't send from " + from);
    }
    const auto knock = [&] {
        for (const auto& transport : knocks) {
            while (transport->Poll()) {
            }
        }
    };

    Garbage garbage(Garbage::Towards::Server, settings.seed);
    const Pacer pacer(settings.rate);
    const double deadline = Clock::Monotonic() + settings.seconds;
    const long before = std::lround(static_cast<double>(settings.messages) * settings.before);
    long sent = 0;
    long packets = 0;
    int connections = 0;
    bool everAdmitted = false;

    std::unique_ptr<Visit> visit;
    while (sent < settings.messages && Clock::Monotonic() < deadline) {
        knock();
        visit = std::make_unique<Visit>(server, garbage, settings.record, ConnectToken(ticket));
        ++connections;
        if (!visit->AwaitOpen()) continue;
        const bool admitting = sent >= before;
        // Before admission a request to cancel ends the connection, which would leave the rest of its packet unread.
        garbage.Avoid(admitting ? std::nullopt
                                : std::optional(static_cast<std::uint16_t>(TarnexMessages::CancelRequest)));
        if (admitting) {
            if (seat()) continue;
            visit->Join(ticket);
            const double joinBy = Clock::Monotonic() + kJoinSeconds;
            while (!visit->Admitted() && visit->Service() && Clock::Monotonic() < joinBy) Pause();
            if (!visit->Admitted()) {
                std::cout << "Not admitted on connection " << connections << std::endl;
                continue;
            }
            everAdmitted = true;
        }
        while (sent < settings.messages && (admitting || sent < before) && visit->Service() &&
               Clock::Monotonic() < deadline) {
            if (!admitting && Clock::Monotonic() - seated > kReseatSeconds && seat()) break;
            if (!pacer.MaySend(sent)) {
                knock();
                Pause();
                continue;
            }
            int count = 0;
            visit->Send(garbage.Next(kMostInAPacket, count));
            sent += count;
            ++packets;
        }
    }
    // Stays in the match, as a player who has stopped playing, until the server ends it.
    while (visit && visit->Service() && Clock::Monotonic() < deadline) Pause();
    std::cout << "Sent " << sent << " messages in " << packets << " packets over " << connections << " connections, "
              << before << " of them before admission; " << (everAdmitted ? "admitted" : "never admitted") << std::endl;
    return sent >= settings.messages && everAdmitted ? 0 : 1;
}

int RunImpostor(const Impostor& settings) {
    const auto ticket = json_record::Read<ClientRequest>(Json::Parse(settings.ticket));
    Garbage garbage(Garbage::Towards::Server, 1);
    Visit visit({settings.server, settings.port, ""}, garbage, "", ConnectToken(ticket), settings.from);
    if (!visit.AwaitOpen()) {
        std::cout << "Unanswered" << std::endl;
        return 0;
    }
    visit.Join(ticket);
    const double deadline = Clock::Monotonic() + settings.seconds;
    while (!visit.Admitted() && visit.Service() && Clock::Monotonic() < deadline) Pause();
    std::cout << (visit.Admitted() ? "Admitted" : "Refused") << std::endl;
    return 0;
}

int RunHostileServer(const HostileServer& settings) {
    const std::unique_ptr<Transport> transport = Transport::Listen("127.0.0.1", 0, 4);
    Check(transport != nullptr, "Can't listen for the game");
    const int udpPort = transport->Port();
    const HttpListener listener({.port = settings.port}, [&](const ServedRequest& request) -> ServedReply {
        if (request.path != "/match") return {.status = 404, .body = "Only /match is served"};
        return {.body = json_record::Write(MatchResponse{"127.0.0.1", udpPort, "hostile"}).Dump()};
    });
    std::cout << "Matchmaking at http://127.0.0.1:" << listener.Port() << std::endl;

    Garbage garbage(Garbage::Towards::Client, settings.seed);
    if (!settings.samples.empty()) garbage.AddSamples(ReadPackets(settings.samples));
    const Pacer pacer(settings.rate);
    const double deadline = Clock::Monotonic() + settings.seconds;
    long sent = 0;
    long packets = 0;
    int connections = 0;
    std::optional<int> peer;
    while (Clock::Monotonic() < deadline && (sent < settings.messages || peer)) {
        while (auto event = transport->Poll()) {
            if (event->kind == Transport::Event::Kind::Connected) {
                peer = event->peer;
                ++connections;
            } else if (event->kind != Transport::Event::Kind::Packet && event->peer == peer) {
                peer.reset();
            }
        }
        if (peer && sent >= settings.messages) {
            transport->Close(*peer);
        } else if (peer && pacer.MaySend(sent)) {
            int count = 0;
            const WirePacket packet = garbage.Next(kMostInAPacket, count);
            transport->Send(*peer, packet.channel, packet.bytes);
            sent += count;
            ++packets;
        } else {
            Pause();
        }
        transport->Flush();
    }
    std::cout << "Sent " << sent << " messages in " << packets << " packets over " << connections << " connections"
              << std::endl;
    return sent >= settings.messages ? 0 : 1;
}

}  // namespace tarnex::faults
