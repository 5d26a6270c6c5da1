/*
 * Answers the control endpoints that need no token: whether the server is ready, whether a client
 * is in the foreground, and whether a player has a match to return to. Each processor registers a
 * handler with its HttpServer on start, and HttpServer::OnFrame then runs it for the requests that
 * have queued up. The states that clients report are kept by player id, for GetState and
 * AnyInactive to read.
 */
#include "startup/hosting/open_endpoints.h"

#include "base/printable.h"
#include "battle/entities/entity_db.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/telemetry/ping.h"
#include "startup/hosting/server_life_cycle.h"

namespace tarnex {
namespace {

// Also null while no PlayFabPlayers is registered, so a request that comes that early is treated
// like one from an unknown player.
PlayerEntryPtr FindParticipant(const std::string& id) {
    const Ref<PlayFabPlayers> players = Singletons::MainInstance().TryGet<PlayFabPlayers>();
    return players ? players->GetPlayer(id) : nullptr;
}

std::string_view Explain(ClientActiveState state) {
    if (state == ClientActiveState::Active) return "Active - They probably multitasked back to the game.";
    if (state == ClientActiveState::Inactive) return "Quitting - They probably closed the app or multitasked away.";
    return "Quitting due to network issues - They had network issues before closing or multitasking away.";
}

}  // namespace

TARNEX_REGISTER(StatusProcessor);
TARNEX_REGISTER(ClientQuitProcessor);
TARNEX_REGISTER(PreConnectProcessor);

void StatusProcessor::OnStart() {
    server->RegisterProcessor<HttpRequest>(kEndpoint, false, {this, &StatusProcessor::Process});
}

Json StatusProcessor::Process() {
    // Both answers go out as an ordinary 200, so a caller must read the body.
    // HttpServer::AnswerNotReady gives this same text before the main thread serves, so the two
    // must stay alike.
    if (!ServerLifeCycle::Ready) return kNotReady;
    if (const auto held = lines.Take(Time::RealNow())) LogInfo("Status ok!%", *held);
    return "OK";
}

void ClientQuitProcessor::Describe(Type<ClientQuitProcessor>& type) {
    type.Field<&ClientQuitProcessor::pingTimeToHaveNetworkIssues>("pingTimeToHaveNetworkIssues");
}

void ClientQuitProcessor::OnStart() {
    server->RegisterProcessor<ClientQuitRequest>("client-quit", false, {this, &ClientQuitProcessor::Process});
    Singletons().Register(this);
}

// From here on GetState answers "instance-unavailable" and AnyInactive false.
void ClientQuitProcessor::OnDestroy() { Singletons().Remove<ClientQuitProcessor>(); }

Json ClientQuitProcessor::Process(const ClientQuitRequest& request) {
    using enum ClientActiveState;
    const PlayerEntryPtr entry = FindParticipant(request.PlayfabID);
    ClientActiveState state = Active;
    // The ping matters only for a known player who reports leaving. With the default limit of 5
    // seconds, a last ping 6 seconds old gives InactiveAfterNetworkIssues, and one 4 seconds old
    // gives Inactive.
    if (!request.State) state = entry && HasNetworkIssues(*entry) ? InactiveAfterNetworkIssues : Inactive;
    if (const auto held = lines.Take(Time::RealNow())) {
        LogInfo("Client %, %, says that they are %%", Printable(request.PlayfabID),
                entry ? "was a validated player" : "was an unknown player", Explain(state), *held);
    }
    // Only participants are stored, so invented ids can't make the map grow. Strangers get the
    // same empty answer.
    if (entry) clientState.Set(request.PlayfabID, state);
    return {};
}

// A player without an object or a ping component counts as having no network issues.
bool ClientQuitProcessor::HasNetworkIssues(const PlayerEntry& entry) const {
    const auto ping = entry.UserObject ? entry.UserObject->GetComponent<ReportClientPing>() : nullptr;
    return ping && Time::RealNow() - ping->PreviousPing() > pingTimeToHaveNetworkIssues;
}

// A client's own last report comes first. Without one, the answer is worked out from the player's
// entry: a human whose join message arrived counts as "Active", even though they never reported
// anything.
std::string ClientQuitProcessor::GetState(const std::string& playfabID) {
    const auto& services = Singletons::MainInstance();
    const auto instance = services.TryGet<ClientQuitProcessor>();
    if (!instance) return "instance-unavailable";
    if (const ClientActiveState* state = instance->clientState.Find(playfabID)) return TextOf(*state);
    if (!services.IsRegistered<PlayFabPlayers>()) return "unknown";
    const PlayerEntryPtr entry = FindParticipant(playfabID);
    if (!entry) return "non-existant-player";
    if (entry->IsAi) return "ai";
    return entry->JoinMessage ? "Active" : "never-sent-validation";
}

bool ClientQuitProcessor::AnyInactive() {
    const auto instance = Singletons::MainInstance().TryGet<ClientQuitProcessor>();
    // Players who never reported have no entry and don't count, and one who came back was set to
    // Active again.
    return instance && std::ranges::any_of(instance->clientState,
                                           [](const auto& pair) { return pair.second != ClientActiveState::Active; });
}

void PreConnectProcessor::OnStart() {
    server->RegisterProcessor<PreConnectRequest>("pre-connect", false, {this, &PreConnectProcessor::Process});
}

Json PreConnectProcessor::Process(const PreConnectRequest& request) const {
    if (!FindParticipant(request.PlayfabID)) return "Player was never in this game.";
    // Whoever came back now would collect, on their own copy, a reward that the backend has given them already.
    if (const auto match = Singletons().TryGet<GameLifeCycle>(); match && match->OnMatchEnd.Fired()) {
        return "The match is over.";
    }
    // An object, unlike the strings above, is what makes the client reconnect. TimeLeft isn't set
    // here, so it goes out as its default of 30.
    return json_record::Write(PreConnectResponse{.Entities = Singletons().Get<EntityDB>()->EntitiesInUseString()});
}

}  // namespace tarnex
