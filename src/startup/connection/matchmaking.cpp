/*
 * Takes the player from the battle button to a connection attempt. JoinBattle picks a mode, and
 * PlayFabMatchmaking opens the loading screen, sends queued changes to the backend, and then
 * returns to a recorded server, asks the matchmaker or uses the network manager's own address.
 * MatchmakingLogin supplies the ticket that goes into the match request and the connect token.
 * Success ends in ConnectToServer, which records the server and hands over to
 * ClientPreConnectionManager; a failed request ends in a popup and GiveUp. IsMatchmaking is set in
 * between and blocks a second run.
 */
#include "startup/connection/matchmaking.h"

#include "metagame_rules/protocol/match_ticket.h"

#include "base/preferences.h"
#include "battle/entities/asset_manager.h"
#include "battle/entities/entity_db.h"
#include "engine/canvas/controls.h"
#include "foundation/logging/developer_option.h"
#include "metagame/analytics/bi_manager.h"
#include "metagame/campaign_progress.h"
#include "metagame/client_player_loader.h"
#include "metagame/league_definition.h"
#include "metagame/metagame_system.h"
#include "metagame/player_entity_decks.h"
#include "metagame/player_league.h"
#include "metagame_rules/model/player.h"
#include "services/audio/audio_manager.h"
#include "startup/application_life_cycle.h"
#include "startup/backend/playfab_data_source.h"
#include "startup/backend/version_manager.h"
#include "startup/backend/versioned_cloud_script.h"
#include "startup/connection/connection_watchdogs.h"
#include "startup/connection/networking_manager.h"
#include "startup/loading/loading_process.h"
#include "startup/login/player_login.h"
#include "ui/overlays/loading_screen.h"
#include "ui/popups/information_modal.h"
#include "ui/popups/popup_manager.h"
#include "utilities/coroutine_utils.h"
#include "utilities/json_web_request.h"

namespace tarnex {
namespace {

constexpr std::string_view kDoReconnectKey = "attempt-reconnect";
// Holds the whole encoded server record, not just the ticket: Reconnect reads the game mode back
// from it.
constexpr std::string_view kPlayFabSecretKey = "playfab-ticket-secret";
// Only the key's presence counts; Join never reads the value.
constexpr std::string_view kPlaysWithoutCratesKey = "likes-playing-our-game-even-if-they-dont-get-crates";
constexpr float kTicketWaitSeconds = 5;
// Used when the matchmaker's reply gives port 0.
constexpr int kDefaultPort = 7777;

void GiveUp() {
    Singletons::MainInstance().Get<ApplicationLifeCycle>()->OnCancelConnection.Invoke();
    ClientConnectionManager::CancelBattleLoadMetagame();
}

// The slot that a won crate would go to, as the rules choose it: an empty slot that the player's level or rank doesn't
// open yet takes none, and the end screen would then say that the slots are full.
bool HasFreeCrateSlot() {
    auto& player = *ClientPlayerLoader::Player();
    // A null slot means that a crate won now would have nowhere to go.
    return player.UserReadOnlyData.CrateSlots.Value.GetAvailableSlot(player, true) != nullptr;
}

}  // namespace

TARNEX_REGISTER(MatchmakingLogin);
TARNEX_REGISTER(PlayFabMatchmaking);
TARNEX_REGISTER(JoinBattle);

void MatchmakingLogin::Describe(Type<MatchmakingLogin>& type) {
    type.Field<&MatchmakingLogin::updatePacketOnProcessComplete>("updatePacketOnProcessComplete");
}

// Two events lead to a ticket request: the player's login, and the end of one particular loading
// process, by which time the previous ticket may have been spent on a match.
void MatchmakingLogin::OnStart() {
    Singletons().Depend<PlayerLogin>(
        this, [this](const Ref<PlayerLogin>& login) { login->OnLogin += {this, &MatchmakingLogin::Login}; });
    Singletons().Register(this);
    Singletons().Depend<LoadingScreen>(this, [this](const Ref<LoadingScreen>& loading) {
        loading->OnProcessComplete += {this, &MatchmakingLogin::OnProcessComplete};
    });
}

void MatchmakingLogin::OnProcessComplete(const Ref<LoadingProcessData>& process) {
    // The loading screen reports other processes here too, and those must not cost a request.
    if (process != updatePacketOnProcessComplete) return;
    LogInfo("Finished %, so updating matchmaking secure packet.", process->Name());
    Login();
}

void MatchmakingLogin::Login() {
    ExecuteCloudScriptRequest request;
    request.FunctionName = "getSecurePacket";
    request.Critical = true;
    // Counts requests under way, so that a search can wait for the newest ticket. With two
    // requests out the count is 2, and after one answer it is 1, which still makes HasFreshTicket
    // false. A failure counts down as well, or later searches would always wait the full time.
    ++renewals;
    Singletons().Get<VersionedCloudScript>()->ExecuteCloudScript(request, {this, &MatchmakingLogin::OnTicket},
                                                                 {this, [this](const PlayFabError&) { --renewals; }});
}

void MatchmakingLogin::OnTicket(const ExecuteCloudScriptResult& result) {
    // Comes before the null check because an empty answer is still an answer. In that case the
    // earlier ticket, if there is one, is kept.
    --renewals;
    if (result.FunctionResult.IsNull()) return;
    ticket = json_record::Read<ClientRequest>(result.FunctionResult);
    OnReady.Fire();
}

void MatchmakingLogin::StampTicket(ClientRequest& request) const {
    if (ticket) {
        // Assigns only the ClientRequest part. AskMatchmaker passes a whole MatchRequest, and the
        // Category it has filled in stays as it was.
        request = *ticket;
    } else {
        LogError("Not logged in to matchmaking yet!");
    }
}

void PlayFabMatchmaking::Describe(Type<PlayFabMatchmaking>& type) {
    type.Field<&PlayFabMatchmaking::connectionManager>("connectionManager")
        .Field<&PlayFabMatchmaking::gameModes>("gameModes")
        .Field<&PlayFabMatchmaking::reconnectionText>("reconnectionText")
        .Field<&PlayFabMatchmaking::onMatchmaking>("onMatchmaking")
        .Field<&PlayFabMatchmaking::usePlayfabMatchmaking>("usePlayfabMatchmaking")
        .Field<&PlayFabMatchmaking::matchmakingTaskId>("matchmakingTaskId")
        .Field<&PlayFabMatchmaking::loadingProcess>("loadingProcess")
        .SingletonRef<&PlayFabMatchmaking::loading>("loading");
}

void PlayFabMatchmaking::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void PlayFabMatchmaking::OnDestroy() { Singletons().Withdraw(this); }

bool PlayFabMatchmaking::DoReconnect() {
    // Writes the default on first use, so the key exists from then on and a missing key reads as
    // no reconnect.
    if (!Preferences::HasKey(kDoReconnectKey)) SetDoReconnect(false);
    return Preferences::GetInt(kDoReconnectKey) != 0;
}

void PlayFabMatchmaking::SetDoReconnect(bool reconnect) { Preferences::SetInt(kDoReconnectKey, reconnect ? 1 : 0); }

// Gives back a record only if it can be decoded and isn't out of date. A record that fails either
// test is deleted, so the next call stops at the missing key.
PlayFabMatchmaking::ServerData PlayFabMatchmaking::GetPreviousServer() {
    if (!Preferences::HasKey(kPlayFabSecretKey)) {
        ZBLog::LogInfo("no secret saved");
        return std::nullopt;
    }
    ServerData server = ServerConnectionData::CreateFromEncodedString(Preferences::GetString(kPlayFabSecretKey));
    if (server && !server->IsOutOfDate()) return server;
    ZBLog::LogInfo("Previous server data unable to parse or old format, deleting for safety.");
    Preferences::DeleteKey(kPlayFabSecretKey);
    return std::nullopt;
}

// An empty value clears the record, after which Reconnect does nothing.
void PlayFabMatchmaking::SetPreviousServer(const ServerData& server) {
    if (server) {
        Preferences::SetString(kPlayFabSecretKey, server->EncodeToString());
    } else {
        Preferences::DeleteKey(kPlayFabSecretKey);
    }
}

void PlayFabMatchmaking::StartMatchmaking(const Ref<GameMode>& mode, const Ref<ContentId>& loadingText,
                                          ServerData serverData) {
    // Holds from the start of a run until ConnectToServer or OnMatchFailed clears the flag.
    if (IsMatchmaking) return LogWarning("Matchmaker is already matchmaking.");
    TotalStartTime = Time::Now();
    // This refusal comes before popups are hidden, events are raised or IsMatchmaking is set, so
    // the player stays in the menu and can simply try again later.
    if (mode->RequireAllAssetsDownloaded && !Singletons().Get<AssetManager>()->SuccessfullyDoneLoading()) {
        return ShowInformationModal(InformationModalType::DownloadingAssets);
    }

    Singletons().Get<PopupManager>()->HideAllPopUps();
    OnStartMatchmaking.Fire(mode);
    AudioManager::OnStartMatchmaking(mode->DoMusic);
    RegisterLifecycleLandmark::SetState(ApplicationState::Matchmaking);
    onMatchmaking.Invoke(mode);
    Singletons().Get<GameModeSync>()->SetGameMode(mode);
    // Set before the loading process starts, because its callback leads on to the code that clears
    // the flag. Set afterwards, it could stay true for good if that callback ran at once.
    IsMatchmaking = true;

    // The mode and server are captured by value, since the callback may run after this method has
    // returned and its arguments are gone.
    loadingProcess->StartProcess({this, [this, mode, serverData] { OnLoadingScreenOpen(mode, serverData); }});
    loading->ShowCancelButton(mode->SupportsCanceling);
    if (mode->ShowLeagueInLoadingScreen) {
        const Ref<LeagueDefinition> league = Singletons().Get<PlayerLeague>()->CurrentLeague().Definition;
        Assert(league, "League was null.");
        loading->SetLeague(league->LeagueSprite);
    }
    loading->ReplaceContentIdForTask(matchmakingTaskId, loadingText);
    loading->SetTitle(mode->LoadingMessageId);
}

void PlayFabMatchmaking::OnLoadingScreenOpen(const Ref<GameMode>& mode, const ServerData& serverData) {
    // The server loads the deck from the backend, so the backend must have heard of every change.
    Singletons().Get<MetagameSystem>()->SendQueueASAP(
        {this, [this, mode, serverData] { StartSequence(SendMatchmakingRequest(mode, serverData)); }});
    const EntityMap* deck = Singletons().Get<PlayerEntityDecks>()->ClientDeck();
    // Loading the prefabs doesn't wait for the queue's callback above, so the time until a server
    // is found is put to use. Modes that don't ask for it, or a missing deck, skip this.
    if (!mode->InstantlyLoadAssetBundles || !deck) return;
    for (const auto& [id, card] : *deck) card->LoadPrefabIntoMemory();
}

// The parameters are taken by value on purpose: a coroutine keeps copies of them across its waits,
// whereas references could dangle once the calling lambda is gone.
Sequence PlayFabMatchmaking::SendMatchmakingRequest(Ref<GameMode> mode, ServerData serverData) {
    // Both conditions are needed. A recorded server without the reconnect flag leads to a new
    // search instead.
    if (serverData && DoReconnect()) {
        LogNotice("Reconnecting to server.");
        ConnectToServer(*serverData);
    } else if (usePlayfabMatchmaking->Value()) {
        LogNotice("Using Playfab Matchmaking");
        const Ref<MatchmakingLogin> login = Singletons().Get<MatchmakingLogin>();
        // Waits until no renewal is outstanding, but for at most kTicketWaitSeconds. After that
        // the search goes on with whatever ticket is there, so a slow backend delays the player
        // without blocking the search.
        co_await CoroutineTimeout(
            kTicketWaitSeconds, [&] { return login->HasFreshTicket(); },
            [&] { LogWarning("Waiting for MatchmakingLogin took too long."); });
        AskMatchmaker(mode);
    } else {
        LogNotice("Bypassing PlayFab Matchmaking.");
        const Ref<NetworkingManager> network = NetworkingManager::Instance();
        // No matchmaker is involved here, but the record still carries the current ticket, if
        // there is one, for the connect token.
        ServerConnectionData server = MakeRecord(*mode, network->address, network->port);
        server.forceUseIP = true;
        ConnectToServer(server);
    }
}

void PlayFabMatchmaking::AskMatchmaker(const Ref<GameMode>& mode) {
    MatchRequest request;
    request.Category = {.BuildVersion = BuildVersion(), .GameMode = mode->Id, .Platform = VersionMatrix::MyPlatform()};
    // A player without a known location is still matched; the request then goes out without
    // country and continent codes.
    SetLocation(request);
    LogInfo("Player location is % on %", request.Category.CountryCode, request.Category.ContinentCode);
    Singletons().Get<MatchmakingLogin>()->StampTicket(request);

    Singletons().Get<BIManager>()->RecordMatchStart(mode->Id);
    MatchmakingStartTime = Time::Now();
    JsonWebRequest::Send<MatchResponse>(
        this, Singletons().Get<PlayFabDataSourceSetter>()->ClientDataSource()->MatchmakingAddress() + "/match",
        json_record::Write(request),
        {this, [this, mode, ticket = static_cast<ClientRequest>(request)](
                   const MatchResponse& found) { OnMatchFound(mode, found, ticket); }},
        {this, [this, mode](const HttpReply& reply) { OnMatchFailed(mode, reply.FailureText()); }});
}

void PlayFabMatchmaking::OnMatchFound(const Ref<GameMode>& mode, const MatchResponse& response,
                                      const ClientRequest& ticket) {
    // A reply can arrive properly and still name no server, and it is then handled like a failed
    // request.
    if (response.IP.empty()) return OnMatchFailed(mode, "The reply names no server.");
    // Taken before connecting, so the recorded time covers the matchmaker alone.
    const float took = Time::Now() - MatchmakingStartTime;
    LogInfo("[TIME] Matchmaking request took: %", took);
    LogNotice("PlayFab Matchmaking found a game. IP % Port % Build %", response.IP, response.Port, BuildVersion());

    // A reply with port 0 gives 7777, while one with port 7801 keeps 7801.
    ServerConnectionData server = MakeRecord(*mode, response.IP, response.Port == 0 ? kDefaultPort : response.Port);
    server.IPv6Address = "";
    // The ticket may have been renewed while the request was under way.
    server.Secret = ticket;
    ConnectToServer(server);
    Singletons().Get<BIManager>()->RecordMatchSuccess(mode->Id, took);
}

// Serves both a failed request and a reply without a server. Clearing the flag allows a new
// search, and GiveUp, handed to the popup, leads back to the menu.
void PlayFabMatchmaking::OnMatchFailed(const Ref<GameMode>& mode, const std::string& error) {
    LogWarning("Failed to matchmake:\n%", error);
    Singletons().Get<BIManager>()->RecordMatchFail(mode->Id, Time::Now() - MatchmakingStartTime);
    IsMatchmaking = false;
    ShowInformationModal(InformationModalType::FailedToMatchmake, {&GiveUp});
}

// Only the first location in the profile is used. The codes are written together after the last
// check, so the request never carries one without the other.
void PlayFabMatchmaking::SetLocation(MatchRequest& request) const {
    const auto& profile = Singletons().Get<PlayerLogin>()->PlayerInfo.PlayerProfile;
    if (!profile) return LogError("Unable to load profile for location");
    if (profile->Locations.empty()) return LogError("Unable to load locations for location");
    const LocationModel& location = profile->Locations.front();
    if (!location.CountryCode || !location.ContinentCode) {
        return LogError("Unable to load codes for location %", json_record::Write(location));
    }
    request.Category.CountryCode = location.CountryCode;
    request.Category.ContinentCode = location.ContinentCode;
}

std::string PlayFabMatchmaking::BuildVersion() const {
    const auto versions = Singletons().TryGet<VersionManager>();
    return versions && versions->GameVersion.Current ? versions->GameVersion.Current->version : "";
}

ServerConnectionData PlayFabMatchmaking::MakeRecord(const GameMode& mode, std::string address, int port) const {
    return {.IpAddress = std::move(address),
            .Port = port,
            .Secret = Singletons().Get<MatchmakingLogin>()->Ticket(),
            .GameMode = mode.Name(),
            .TimeCreated = static_cast<double>(TarnexMetagame::TimeUtil::GetTime())};
}

void PlayFabMatchmaking::ConnectToServer(const ServerConnectionData& server) {
    // Cleared before the early return, since a cancelled run would otherwise leave the flag set
    // and block the next search.
    IsMatchmaking = false;
    // The player has cancelled in this very frame.
    if (Scenes::IsLoadPending()) return;
    // Written before connecting, so that the record is already there if the client dies at any
    // later point.
    SetPreviousServer(server);
    const Ref<NetworkingManager> network = NetworkingManager::Instance();
    // Address, port and token must be in place before Connect, which starts the client from the
    // network manager's fields.
    network->address = server.ServerHost();
    network->port = server.Port;
    network->connectToken = server.Secret ? ConnectToken(*server.Secret) : 0;
    connectionManager->Connect();
}

void PlayFabMatchmaking::Reconnect() {
    const ServerData server = GetPreviousServer();
    // The record stores the mode by name, so a mode that is no longer in the list ends the attempt
    // quietly, just as a missing record does.
    const Ref<GameMode> mode = server ? gameModes->FindByName(server->GameMode) : nullptr;
    if (!mode) return;
    const auto start = [this, mode, server] {
        LogDebug("entities should be loaded now! starting matchmaking!");
        StartMatchmaking(mode, reconnectionText, server);
    };
    // The entities come first and the search starts from the callback. Passing the server along
    // lets SendMatchmakingRequest skip the matchmaker, provided the reconnect flag is set.
    Singletons().Get<EntityDB>()->LoadUsedEntities(ReconnectEntitiesToLoad, {this, start});
}

void JoinBattle::Describe(Type<JoinBattle>& type) {
    type.Field<&JoinBattle::cratesFullTitleId>("cratesFullTitleId")
        .Field<&JoinBattle::cratesFullMessageId>("cratesFullMessageId")
        .Field<&JoinBattle::pvpMode>("pvpMode")
        .Field<&JoinBattle::campaignMode>("campaignMode")
        .Field<&JoinBattle::forceTutorials>("forceTutorials")
        .Method<&JoinBattle::Join>("Join");
}

void JoinBattle::OnEnable() { PlayFabMatchmaking::OnStartMatchmaking += {this, &JoinBattle::OnMatchmaking}; }

// The signal is static and outlives the button, so a subscription left behind would call into a
// button that is gone.
void JoinBattle::OnDisable() { PlayFabMatchmaking::OnStartMatchmaking -= {this, &JoinBattle::OnMatchmaking}; }

// Reacts to a search begun anywhere, not just by this button. StartMatchmaking raises the signal
// after its refusals, so a refused start leaves the button usable.
void JoinBattle::OnMatchmaking() {
    if (const auto button = GetComponent<UiButton>()) button->SetInteractable(false);
}

void JoinBattle::Join() {
    // Forced tutorials take precedence and lead to the campaign without a look at the crate slots.
    if (forceTutorials->Value() && !Singletons().Get<CampaignTutorialProgress>()->DoneTutorials) {
        return ActuallySearch(campaignMode);
    }
    // The player is asked only when no slot is free and the choice to play without crates hasn't
    // been stored yet.
    if (Preferences::HasKey(kPlaysWithoutCratesKey) || HasFreeCrateSlot()) return ActuallySearch(pvpMode);
    const auto playAnyway = [this] {
        // Stored on this device before the search starts, so the question doesn't come up again at
        // the next battle.
        Preferences::SetInt(kPlaysWithoutCratesKey, 1);
        ActuallySearch(pvpMode);
    };
    PopupManager::Confirm(cratesFullTitleId, cratesFullMessageId, {this, playAnyway});
}

void JoinBattle::ActuallySearch(const Ref<GameMode>& mode) {
    LogDebug("Starting matchmaking! GameMode: '%'", mode->Name());
    Singletons().Get<PlayFabMatchmaking>()->StartMatchmaking(mode, mode->LoadingMessageId);
}

}  // namespace tarnex
