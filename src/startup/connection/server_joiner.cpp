/*
 * Handles what passes between a client and its game server around the battle. In a battle, the
 * join message is repeated until the server confirms it, while pauses and leaving are reported
 * over HTTP to the control port. The server and the reconnect flag that PlayFabMatchmaking keeps
 * link the parts: the flag goes up once all players have spawned and down when the match ends or
 * the player leaves. The menu reads it to decide whether to ask the server about an unfinished
 * battle.
 */
#include "startup/connection/server_joiner.h"

#include "battle/match/game_life_cycle.h"
#include "battle/match/game_mode.h"
#include "battle/match/map/map_selection.h"
#include "battle/match/map/map_selector.h"
#include "battle/match/player_spawner.h"
#include "metagame/client_player_loader.h"
#include "metagame/funds.h"
#include "metagame_rules/model/player.h"
#include "startup/connection/connection_watchdogs.h"
#include "startup/connection/matchmaking.h"
#include "startup/connection/networking_manager.h"
#include "startup/hosting/control_requests.h"
#include "ui/popups/information_modal.h"
#include "ui/popups/popup_manager.h"
#include "utilities/json_web_request.h"

namespace tarnex {
namespace {

constexpr int kJoinAttempts = 5;
constexpr float kSecondsBetweenAttempts = 0.5F;

// Set by the first ReconnectionChecker to start, even if it finds nothing to go back to, and
// cleared in the Reset phase.
bool checkedForBattle = false;

const FrameTask kForget(Phase::Reset, [] { checkedForBattle = false; });

const std::string& MyId() { return ClientPlayerLoader::Player()->AccountInfo.PlayFabId; }

}  // namespace

TARNEX_REGISTER(PlayFabServerJoiner);
TARNEX_REGISTER(ClearSecretAfterGame);
TARNEX_REGISTER(ClientQuitAlert);
TARNEX_REGISTER(ReconnectionChecker);

void PlayFabServerJoiner::OnStart() {
    if (NetClient::Active()) StartSequence(Join());
}

Sequence PlayFabServerJoiner::Join() {
    // The handler is in place before the first send, so that even a quick confirmation finds it.
    NetClient::Handle<&PlayFabServerJoiner::MessageConfirmation>(TarnexMessages::PlayFabDataMessage, this);
    co_await NextFrame();
    const auto server = PlayFabMatchmaking::GetPreviousServer();
    if (!server) co_return;

    // Built once, before the loop, so each repeat carries the same deck although the exchange has
    // already put SelectedAiDeck back to kNoDeck. Building it inside the loop would lose the
    // choice from the second send on. A server record without a Secret sends an empty
    // ClientRequest.
    const PlayFabDataMessage message{
        .SelectedMap = MapSelection::SelectedMapId ? MapSelection::SelectedMapId->Name() : "",
        .RequestedDeck = std::exchange(SelectedAiDeck, PlayFabDataMessage::kNoDeck),
        .GameModeId = Singletons().Get<GameModeSync>()->GameMode()->Id,
        .SecurePacket = server->Secret.value_or(ClientRequest{})};
    // Sends go out at about 0, 0.5, 1, 1.5 and 2 seconds. The wait after the fifth leaves time for
    // its answer, so the error comes at about 2.5 seconds.
    for (int attempt = 0; attempt < kJoinAttempts; ++attempt) {
        NetClient::Send(TarnexMessages::PlayFabDataMessage, message);
        co_await Seconds(kSecondsBetweenAttempts);
    }
    LogError("Failed to get confirmation for authentication after several attempts!");
}

// Ends Join while it waits between two sends, so neither another message nor its closing error
// follows.
void PlayFabServerJoiner::MessageConfirmation() {
    StopAllSequences();
    LogInfo("Authentication message confirmation recieved! Cancelled repeat sending.");
}

void ClearSecretAfterGame::Describe(Type<ClearSecretAfterGame>& type) {
    Networked(type).Rpc<&ClearSecretAfterGame::RpcOnServerErrorShutdown>("RpcOnServerErrorShutdown");
}

// A process with an active client keeps the reconnect flag in step with the match. One without, if
// it has a NetworkingManager, instead relays that manager's error shutdown to the clients by RPC.
void ClearSecretAfterGame::OnStart() {
    if (NetClient::Active()) {
        Singletons().Get<PlayerSpawner>()->OnAllPlayersSpawned.Add(this,
                                                                   [] { PlayFabMatchmaking::SetDoReconnect(true); });
        Singletons().Get<GameLifeCycle>()->OnMatchEnd.Add(this, [] { PlayFabMatchmaking::SetDoReconnect(false); });
    } else if (const auto network = NetworkingManager::Instance()) {
        network->OnServerErrorShutdown.Add(this, [this] { Send<&ClearSecretAfterGame::RpcOnServerErrorShutdown>(); });
    }
}

void ClearSecretAfterGame::RpcOnServerErrorShutdown() {
    ClientConnectionManager::CancelBattleLoadMetagame();
    ShowInformationModal(InformationModalType::SuddenShutdown);
}

void ClientQuitAlert::Tell(bool active) {
    const auto server = PlayFabMatchmaking::GetPreviousServer();
    if (!server) return;
    ClientQuitRequest request;
    request.State = active;
    request.PlayfabID = MyId();
    // Not from a sequence: no frame may come between a pause and the end of the process.
    HttpClient::Shared().Send(JsonWebRequest::Create(server->ControlUrl("client-quit"), json_record::Write(request)),
                              [](const HttpReply&) { ZBLog::LogInfo("PASS"); });
}

TARNEX_REGISTER(LeaveBattlePopup);

void LeaveBattlePopup::Describe(Type<LeaveBattlePopup>& type) {
    type.Field<&LeaveBattlePopup::key>("key")
        .Field<&LeaveBattlePopup::title>("title")
        .Field<&LeaveBattlePopup::message>("message")
        .Field<&LeaveBattlePopup::campaignMessage>("campaignMessage");
}

void LeaveBattlePopup::OnFrame() {
    if (!TakeBackPress(static_cast<KeyCode>(key))) return;
    // Once the match is over, the end screen leads back.
    const Ref<GameLifeCycle> match = Singletons().TryGet<GameLifeCycle>();
    // Without a GameLifeCycle there is no battle to leave, so no question is asked.
    if (!match || match->OnMatchEnd.Fired()) return;
    const Ref<GameModeSync> mode = Singletons().TryGet<GameModeSync>();
    // While no mode is known, the ordinary message is shown.
    PopupManager::Confirm(title, mode && mode->IsTutorial() ? campaignMessage : message, {this, [] { Leave(); }});
}

void LeaveBattlePopup::Leave() {
    ClientQuitAlert::Tell(false);
    // Left on purpose: the next start doesn't take the player back into it.
    PlayFabMatchmaking::SetDoReconnect(false);
    ClientConnectionManager::CancelBattleLoadMetagame();
}

void ReconnectionChecker::OnStart() {
    // The exchange comes first, so the check is used up even when the flag is down. If the flag
    // goes up in a later battle of the same run, coming back to the menu doesn't ask the server
    // again.
    if (std::exchange(checkedForBattle, true) || !PlayFabMatchmaking::DoReconnect()) return;
    const auto server = PlayFabMatchmaking::GetPreviousServer();
    // A flag without a server to ask can't lead anywhere, so it is cleared.
    if (!server) return PlayFabMatchmaking::SetDoReconnect(false);
    PreConnectRequest request;
    request.PlayfabID = MyId();
    JsonWebRequest::Send(this, server->ControlUrl("pre-connect"), json_record::Write(request),
                         {this, &ReconnectionChecker::OnAnswer});
}

void ReconnectionChecker::OnAnswer(const HttpReply& reply) {
    const std::optional<Json> answer = reply.Succeeded() ? Json::TryParse(reply.body) : std::nullopt;
    // PreConnectProcessor gives an object only when there is a battle to return to. Its refusals
    // are plain JSON strings, such as "The match is over.", so they end here just as a failed
    // request or an unreadable body does.
    if (!answer || !answer->IsObject()) {
        LogInfo("The last battle is over: there is nothing to reconnect to.");
        return PlayFabMatchmaking::SetDoReconnect(false);
    }
    // The player was quicker, and is looking for a new match.
    if (Singletons().Get<GameModeSync>()->GameMode()) return;
    // Stored before Reconnect is called, so that the entity list is in place when the reconnect
    // begins.
    PlayFabMatchmaking::ReconnectEntitiesToLoad = json_record::Read<PreConnectResponse>(*answer).Entities;
    Singletons().Get<PlayFabMatchmaking>()->Reconnect();
}

}  // namespace tarnex
