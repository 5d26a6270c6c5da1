/*
 * Measures round trips in both directions by sending a numbered message and timing its return.
 * `Pinger` runs on the client and averages the echoes that the server sends back under the same
 * message type. `ReportClientPing` starts from the server once the team and then the player are
 * known, and feeds its average to a statsd reporter until the match ends. Both keep the send times
 * by id, so the messages carry no clock values and the two machines' clocks needn't agree.
 */
#include "battle/match/telemetry/ping.h"

#include "base/random.h"
#include "battle/entities/players/player_id.h"
#include "battle/entities/team.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/play_fab_players.h"
#include "startup/connection/networking_manager.h"

namespace tarnex {
namespace {

constexpr int kPingIdLimit = 10'000'000;
constexpr float kMillisecondsPerSecond = 1000;

// Shared by the whole process, which lets the static getter work without a `Pinger` at hand.
float lastReceivedTime = 0;

}  // namespace

TARNEX_REGISTER(Pinger);
TARNEX_REGISTER(ReportClientPing);

void Pinger::Describe(Type<Pinger>& type) {
    type.Field<&Pinger::interval>("interval")
        .Field<&Pinger::averageSamples>("averageSamples")
        .Field<&Pinger::startAverage>("startAverage")
        .Field<&Pinger::network>("network");
}

float Pinger::LastReceivedTime() { return lastReceivedTime; }

void Pinger::OnCreate() {
    ZBBehaviour::OnCreate();
    network->OnStartServerEvent.Add(this, [this] { NetServer::Handle<&Pinger::OnPing>(TarnexMessages::Ping, this); });
    network->OnStartClientEvent.Add(this, [this] { NetClient::Handle<&Pinger::OnEcho>(TarnexMessages::Ping, this); });
    network->OnClientConnectedEvent.Add(this, [this] { StartSequence(PingLoop()); });
}

Sequence Pinger::PingLoop() {
    // Must come before the first send, as `OnEcho` uses the average without checking it. A new
    // connection starts a fresh one.
    average.emplace(averageSamples, startAverage);
    while (IsActiveAndEnabled() && NetClient::Connected()) {
        const int id = currentPing++;
        pings[id] = Time::Now();
        NetClient::Send(TarnexMessages::Ping, id);
        co_await RealSeconds(interval);
    }
}

void Pinger::OnPing(const ConnectionPtr& sender, int id) { sender->Send(TarnexMessages::Ping, id); }

void Pinger::OnEcho(int id) {
    // Extracting the entry means that a second echo of the same id finds nothing.
    const auto sent = pings.extract(id);
    // Echoes may overtake each other: if 5 arrives before 4, then 4 is removed from the map but
    // adds no sample.
    if (!sent || id <= latestReceived) return;
    latestReceived = id;
    lastReceivedTime = Time::Now();
    average->AddSample(Time::Now() - sent.mapped());
}

void ReportClientPing::Describe(Type<ReportClientPing>& type) {
    type.Field<&ReportClientPing::reporter>("reporter")
        .ComponentRef<&ReportClientPing::team>("team")
        .Field<&ReportClientPing::pingTimeout>("pingTimeout")
        .Field<&ReportClientPing::pingFrequency>("pingFrequency");
    Networked(type)
        .Rpc<&ReportClientPing::RpcPingClient>("RpcPingClient", 0x44AC1BA4)
        .Command<&ReportClientPing::CmdPingServer>("CmdPingServer", 0xDEEF86C6);
}

void ReportClientPing::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    if (!NetServer::Active()) return;
    // The player is awaited only after the team is set, because the metric's prefix contains the
    // team.
    team->OnTeamSet.Add(
        this, [this] { GetComponent<PlayerReference>()->OnSetPlayer += {this, &ReportClientPing::StartPinging}; });
    Singletons().Depend<GameLifeCycle>(
        this, [this](const Ref<GameLifeCycle>& match) { match->OnMatchEnd += {this, &ReportClientPing::StopPinging}; });
}

void ReportClientPing::StartPinging(const Ref<Object>& player) {
    // `StopPinging` disables the component, so a player set after the match's end doesn't start
    // the loops again.
    if (!Enabled()) return;
    const auto incoming = player->GetComponent<PlayerID>()->PlayerEntry()->IncomingPlayer;
    // "XX" stands in when there is no incoming player or its country code is empty.
    const std::string country = incoming && !incoming->CountryCode.empty() ? incoming->CountryCode : "XX";
    reporter.prefix = country + "." + TextOf(team->TeamIdentifier());
    // Counts as an answer, so that silence is measured from here and not from time 0.
    previousPing = Time::RealNow();
    StartSequence(reporter.StartReporter());
    StartSequence(PingLoop());
}

void ReportClientPing::StopPinging() {
    SetEnabled(false);
    StopAllSequences();
}

Sequence ReportClientPing::PingLoop() {
    while (NetServer::Active()) {
        co_await Seconds(pingFrequency);
        int id = 0;
        do {
            id = Random::Range(1, kPingIdLimit);
        } while (pingTracker.contains(id));
        pingTracker[id] = Time::RealNow();
        Send<&ReportClientPing::RpcPingClient>(id);
    }
}

void ReportClientPing::RpcPingClient(int id) { Send<&ReportClientPing::CmdPingServer>(id); }

void ReportClientPing::CmdPingServer(int id) {
    // An id that isn't waiting, whether unknown, already answered or expired, changes no
    // measurement.
    const auto sent = pingTracker.extract(id);
    if (!sent) {
        if (MayReportAboutOwner()) {
            LogInfo("Unknown ping ID % on player %. % pings are known for this player.", id,
                    GetComponent<PlayerReference>()->Player()->Name(), pingTracker.size());
        }
        return;
    }
    previousPing = Time::RealNow();
    ping.AddSample(previousPing - sent.mapped());
    // The samples are in seconds and the metric in milliseconds: an average of 0.08 is reported as
    // 80.
    reporter.ReportedValue = ping.Average() * kMillisecondsPerSecond;
    // With a timeout of 10, a ping sent 12 seconds before this answer is forgotten, and a late
    // reply to it then counts as unknown.
    std::erase_if(pingTracker, [this](const auto& waiting) { return previousPing - waiting.second > pingTimeout; });
}

}  // namespace tarnex
