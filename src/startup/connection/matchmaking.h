#pragma once

#include <optional>
#include <string>

#include "battle/match/game_mode.h"
#include "startup/connection/server_connection_data.h"

namespace tarnex {

class ClientPreConnectionManager;
class DeveloperOption;
class LoadingProcess;
class LoadingProcessData;
class LoadingScreen;
class LoadingTaskId;
struct ExecuteCloudScriptResult;

/// Holds the signed ticket by which the matchmaker and a game server know the player.
class MatchmakingLogin : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<MatchmakingLogin>& type);

    /// Asks for a fresh ticket.
    void Login();
    void StampTicket(ClientRequest& request) const;
    [[nodiscard]] const std::optional<ClientRequest>& Ticket() const { return ticket; }
    /// Whether there is a ticket and no fresher one is on its way. The matchmaker takes a ticket for one match, so a
    /// search waits for the one asked for after the last.
    [[nodiscard]] bool HasFreshTicket() const { return OnReady.Fired() && renewals == 0; }

    OneTimeEvent<> OnReady;

private:
    void OnStart() override;
    void OnProcessComplete(const Ref<LoadingProcessData>& process);
    void OnTicket(const ExecuteCloudScriptResult& result);

    Ref<LoadingProcessData> updatePacketOnProcessComplete;
    std::optional<ClientRequest> ticket;
    /// Asked for and not yet answered.
    int renewals = 0;
};

/// Leads from the battle button to an open connection with a game server.
class PlayFabMatchmaking : public ZBBehaviour, public Singleton {
public:
    using ServerData = std::optional<ServerConnectionData>;

    static void Describe(Type<PlayFabMatchmaking>& type);

    /// `serverData` is the server to come back to; none for a new match.
    void StartMatchmaking(const Ref<GameMode>& mode, const Ref<ContentId>& loadingText, ServerData serverData = {});
    /// Goes back to the recorded server.
    void Reconnect();

    /// Set while a battle is under way, so that a client that dies knows it at its next start.
    [[nodiscard]] static bool DoReconnect();
    static void SetDoReconnect(bool reconnect);
    [[nodiscard]] static ServerData GetPreviousServer();
    static void SetPreviousServer(const ServerData& server);

    bool IsMatchmaking = false;

    static inline Signal<Ref<GameMode>> OnStartMatchmaking;
    /// By the game's clock: when the last run began, and when it asked the matchmaker.
    static inline float TotalStartTime = 0;
    static inline float MatchmakingStartTime = 0;
    /// The kinds that `Reconnect` loads first, joined with ";".
    static inline std::string ReconnectEntitiesToLoad;

private:
    void OnCreate() override;
    void OnDestroy() override;

    void OnLoadingScreenOpen(const Ref<GameMode>& mode, const ServerData& serverData);
    Sequence SendMatchmakingRequest(Ref<GameMode> mode, ServerData serverData);
    void AskMatchmaker(const Ref<GameMode>& mode);
    /// `ticket` is the one that the request carried: the server takes that one alone.
    void OnMatchFound(const Ref<GameMode>& mode, const MatchResponse& response, const ClientRequest& ticket);
    void OnMatchFailed(const Ref<GameMode>& mode, const std::string& error);
    void SetLocation(MatchRequest& request) const;
    [[nodiscard]] std::string BuildVersion() const;
    [[nodiscard]] ServerConnectionData MakeRecord(const GameMode& mode, std::string address, int port) const;
    void ConnectToServer(const ServerConnectionData& server);

    Ref<ClientPreConnectionManager> connectionManager;
    Ref<ScriptableGameModeArray> gameModes;
    Ref<ContentId> reconnectionText;
    GameModeEvent onMatchmaking;
    /// Off: connect straight to the network manager's own address.
    Ref<DeveloperOption> usePlayfabMatchmaking;
    Ref<LoadingTaskId> matchmakingTaskId;
    Ref<LoadingProcess> loadingProcess;
    Ref<LoadingScreen> loading;
};

/// The battle button.
class JoinBattle : public ZBBehaviour {
public:
    static void Describe(Type<JoinBattle>& type);

    void Join();
    void ActuallySearch(const Ref<GameMode>& mode);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnMatchmaking();

    Ref<ContentId> cratesFullTitleId;
    Ref<ContentId> cratesFullMessageId;
    Ref<GameMode> pvpMode;
    Ref<GameMode> campaignMode;
    Ref<DeveloperOption> forceTutorials;
};

}  // namespace tarnex
