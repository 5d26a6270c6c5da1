/*
 * Runs each peer through the phases of a match and carries them from the server to the clients. A
 * Raise method fires the local event and, where a server is active, sends the matching RPC; on a
 * client that RPC's handler calls the same Raise method, which then sends nothing. SendStateTo
 * replays the phases already fired to a single connection. A small companion component switches
 * its object off when the match ends.
 */
#include "battle/match/game_life_cycle.h"

#include "battle/match/app.h"
#include "battle/match/game_mode.h"
#include "battle/match/player_spawner.h"
#include "battle/presentation/match_entrance.h"
#include "services/audio/audio_manager.h"
#include "startup/application_life_cycle.h"

namespace tarnex {

TARNEX_REGISTER(GameLifeCycle);
TARNEX_REGISTER(SetInactiveOnMatchEnd);

void GameLifeCycle::Describe(Type<GameLifeCycle>& type) {
    Networked(type)
        .Rpc<&GameLifeCycle::RpcRaiseOnShipsPlaced>("RpcRaiseOnShipsPlaced", 3974159863)
        .Rpc<&GameLifeCycle::RpcRaiseOnMatchStart>("RpcRaiseOnMatchStart", 2992667674)
        .Rpc<&GameLifeCycle::RpcRaiseOnMatchOvertime>("RpcRaiseOnMatchOvertime", 3139867369)
        .Rpc<&GameLifeCycle::RpcRaiseOnMatchEnd>("RpcRaiseOnMatchEnd", 517066387);
}

void GameLifeCycle::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    ++MatchIdThisSession;
    GameplayeSceneLoadedTime = Time::Now();
    Singletons().Register(this);
}

void GameLifeCycle::StartEntrance() {
    Singletons().Get<PlayerSpawner>()->OnAllPlayersSpawned.Add(this, [this] {
        LogInfo("Match start entrance!");
        // The mode is read when the players have spawned, not when StartEntrance is called, so it
        // need only be decided by then.
        Singletons().Get<MatchEntrance>()->DoEntrace(Singletons().Get<GameModeSync>()->GameMode()->DoFastEntrance);
    });
}

void GameLifeCycle::OnDestroy() {
    if (App::Closing()) return;
    // Withdrawn before the return is announced, so listeners no longer find the finished match
    // among the singletons.
    Singletons().Remove<GameLifeCycle>();
    ApplicationLifeCycle::RaiseOnReturnToMetagame();
}

void GameLifeCycle::RaiseOnShipsPlaced() {
    if (NetServer::Active()) {
        LogInfo("Ships placed!");
        Send<&GameLifeCycle::RpcRaiseOnShipsPlaced>();
    }
    OnShipsPlaced.FireSlowSafe();
}

void GameLifeCycle::RaiseOnMatchStart() {
    if (NetServer::Active()) {
        LogInfo("Match start!");
        Send<&GameLifeCycle::RpcRaiseOnMatchStart>();
    }
    OnMatchStart.Fire();
    // Each peer reads its own clock here, so on a client MatchAge counts from the arrival of the
    // message, and on one that came back from the replay in SendStateTo.
    startTime = Time::Now();
}

void GameLifeCycle::RaiseOnMatchOvertime() {
    OnMatchOvertime.Fire();
    if (NetServer::Active()) {
        LogInfo("Match overtime!");
        Send<&GameLifeCycle::RpcRaiseOnMatchOvertime>();
    }
}

void GameLifeCycle::RaiseOnMatchEnd(const MatchEndEvent& end) {
    // Subscribers that need only the winner are called before those that take the whole event, and
    // both before the clients are told.
    OnMatchEnd.FireSlowSafe(end.Winner);
    OnMatchEndDetailed.FireSlowSafe(end);
    if (NetServer::Active()) {
        LogInfo("Match End!");
        Send<&GameLifeCycle::RpcRaiseOnMatchEnd>(end.Winner, end.EndReason, end.AiMatch);
    }
}

void GameLifeCycle::RpcRaiseOnMatchEnd(TeamID winner, const std::string& reason, bool aiMatch) {
    // Stopping the music belongs to the RPC and not to RaiseOnMatchEnd, so it happens where the
    // message is received. A peer without an audio manager skips it and still ends the match.
    if (const Ref<AudioManager> audio = AudioManager::Instance()) {
        AudioManager::PostEvent(AudioManager::kStopBattleMusic, &audio->GetObject());
    }
    RaiseOnMatchEnd({.AiMatch = aiMatch, .Winner = winner, .EndReason = reason});
}

void GameLifeCycle::SendStateTo(const ConnectionPtr& connection) {
    // The order is that of the match itself, so a returning client passes through the phases as
    // the others did.
    if (OnShipsPlaced.Fired()) SendTo<&GameLifeCycle::RpcRaiseOnShipsPlaced>(connection);
    if (OnMatchStart.Fired()) SendTo<&GameLifeCycle::RpcRaiseOnMatchStart>(connection);
    if (OnMatchOvertime.Fired()) SendTo<&GameLifeCycle::RpcRaiseOnMatchOvertime>(connection);
    // The detailed event is the one tested because its saved value holds all three arguments of
    // the RPC; OnMatchEnd keeps just the winner.
    if (OnMatchEndDetailed.Fired()) {
        const MatchEndEvent& end = OnMatchEndDetailed.SavedValue();
        SendTo<&GameLifeCycle::RpcRaiseOnMatchEnd>(connection, end.Winner, end.EndReason, end.AiMatch);
    }
}

void SetInactiveOnMatchEnd::OnCreate() {
    ZBBehaviour::OnCreate();
    // Waiting for the match object lets this component be created before or after it.
    Singletons().Depend<GameLifeCycle>(this, [this](const Ref<GameLifeCycle>& match) {
        match->OnMatchEnd.Add(this, [this] { GetObject().SetActive(false); });
    });
}

}  // namespace tarnex
