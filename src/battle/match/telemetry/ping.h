#pragma once

#include <map>
#include <optional>

#include "battle/match/telemetry/statsd.h"
#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class NetworkingManager;
class Team;

/// The client's measure of its round trip. On the server it sends the echoes.
class Pinger : public ZBBehaviour {
public:
    static void Describe(Type<Pinger>& type);

    /// The game clock at the last echo that counted.
    [[nodiscard]] static float LastReceivedTime();
    /// In seconds.
    [[nodiscard]] float AverageRoundTrip() const { return average ? average->Average() : startAverage; }

private:
    void OnCreate() override;
    Sequence PingLoop();
    void OnPing(const ConnectionPtr& sender, int id);
    void OnEcho(int id);

    float interval = 1;
    int averageSamples = 5;
    float startAverage = 0;
    Ref<NetworkingManager> network;
    /// When each unanswered ping was sent.
    std::map<int, float> pings;
    int currentPing = 0;
    int latestReceived = 0;
    std::optional<RollingAverage> average;
};

/// The server's measure of one participant's round trip. It sits on the user object.
class ReportClientPing : public ZBNetworkBehaviour {
public:
    static void Describe(Type<ReportClientPing>& type);

    /// The real time at the last answer.
    [[nodiscard]] float PreviousPing() const { return previousPing; }

private:
    static constexpr int kSamples = 5;

    void OnCreate() override;
    void StartPinging(const Ref<Object>& player);
    void StopPinging();
    Sequence PingLoop();

    void RpcPingClient(int id);
    void CmdPingServer(int id);

    StatsdReportFloatInterval reporter;
    Ref<Team> team;
    float pingTimeout = 10;
    float pingFrequency = 1;
    float previousPing = 0;
    std::map<int, float> pingTracker;
    RollingAverage ping{kSamples, 0};
};

}  // namespace tarnex
