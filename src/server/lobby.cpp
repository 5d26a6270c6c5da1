/*
 * Runs the server from its start until the match begins. Announce reserves a seat and starts
 * HoldSeat, which loads the account and gives the seat up if the player stays away; Arrive checks
 * the ticket and ties a connection to the seat. OnFrame waits until the seats are filled and the
 * players ready, then sets `begun` and hands over to the director. From then on, arrivals and
 * departures go to the director instead of changing the seats. The processors at the end offer the
 * same operations over HTTP.
 */
#include "server/lobby.h"

#include <malloc.h>

#include "battle/match/game_mode.h"
#include "engine/net/net_server.h"
#include "engine/scene/idle_sleep.h"
#include "metagame_rules/protocol/match_ticket.h"
#include "server/battle_data_loader.h"
#include "server/match_director.h"
#include "server/server_call.h"
#include "startup/hosting/server_life_cycle.h"

namespace tarnex {
namespace {

/// A client that runs is heard several times a second.
constexpr double kSilenceOfALostClient = 3;

bool HasArrived(const PlayerEntryPtr& entry) { return entry->Validated; }

/// Whether a player plays on through the connection from another address than `address`. One who crashed has gone
/// quiet, and one who comes back from the same address may have had no time to.
bool IsHeardFromElsewhere(const ConnectionPtr& connection, const std::string& address) {
    return connection && connection->Connected() && connection->Address() != address &&
           NetServer::SecondsSilent(connection) < kSilenceOfALostClient;
}

}  // namespace

TARNEX_REGISTER(Lobby);
TARNEX_REGISTER(IncomingPlayerProcessor);
TARNEX_REGISTER(WithdrawPlayerProcessor);
TARNEX_REGISTER(AddAiProcessor);
TARNEX_REGISTER(QuitProcessor);

void Lobby::Describe(Type<Lobby>& type) {
    type.Field<&Lobby::playerConnectionTimeout>("playerConnectionTimeout")
        .Field<&Lobby::emptyTimeout>("emptyTimeout")
        .ComponentRef<&Lobby::loader>("loader")
        .ComponentRef<&Lobby::director>("director")
        .SingletonRef<&Lobby::gameModeSync>("gameModeSync");
}

void Lobby::OnCreate() {
    ZBBehaviour::OnCreate();
    players = std::make_unique<PlayFabPlayers>();
    openedAt = ServerLifeCycle::WallTime();
}

void Lobby::OnFrame() {
    // The mode is unset until the first accepted announcement, so the timeout for an empty server
    // applies only before that. FreeSeats reads the mode and may not be called without one.
    if (!gameModeSync->GameMode()) {
        if (ServerLifeCycle::WallTime() - openedAt > emptyTimeout) {
            ServerLifeCycle::ServerQuit("Nobody came.", "no-players", false);
        }
    } else if (IsOpen() && FreeSeats() == 0 && EveryoneIsHere()) {
        begun = true;
        IdleSleep::Allow(false);
        // What loading the battle left behind goes back to the system for the match's length.
        malloc_trim(0);
        StopAllSequences();
        director->Begin(computerSeated);
    }
}

bool Lobby::IsOpen() const { return ServerLifeCycle::Ready && !begun; }

int Lobby::FreeSeats() const {
    // The computer holds its seat by the flag alone, not by an entry: a mode for 2 with one player
    // and the computer has 2 - 1 - 1 = 0 left.
    return gameModeSync->GameMode()->Players - static_cast<int>(players->Players.size()) - (computerSeated ? 1 : 0);
}

bool Lobby::EveryoneIsHere() const {
    return std::ranges::all_of(players->Players, [](const PlayerEntryPtr& entry) {
        // A ticket accepted, an account loaded and a connection ready may come in different
        // orders. `Validated` is tested first because Arrive sets the connection before it, so the
        // connection can be used here.
        return entry->Validated && entry->Player() && entry->Connection->Ready();
    });
}

std::string Lobby::Announce(const IncomingPlayer& player, const std::string& gameModeId,
                            const std::string& ticketDigest, const std::string& address) {
    const Ref<GameMode> mode = gameModeSync->FindGameMode(gameModeId);
    const bool human = !player.PlayfabID.empty() && player.PlayfabID != PlayerEntry::AiPlayFabId;
    if (!IsOpen() || !mode || !human) return SeatAnswer::kClosed;
    gameModeSync->SetGameMode(mode);
    // The first mode may stand already: a request for a different one is then turned away.
    if (gameModeSync->GameMode() != mode) return SeatAnswer::kClosed;
    if (gameModeSync->IsTutorial()) computerSeated = mode->Players > 1;

    // Someone who asks again has left their first attempt behind, and may have changed their deck since.
    if (const PlayerEntryPtr earlier = players->GetPlayer(player.PlayfabID)) {
        if (IsHeardFromElsewhere(earlier->Connection, address)) return SeatAnswer::kNotNow;
        if (earlier->Connection) earlier->Connection->Disconnect();
        // Not through Vacate, which would end the server if this was the only player. The HoldSeat
        // of the earlier entry may still be running.
        std::erase(players->Players, earlier);
    }
    if (FreeSeats() == 0) return SeatAnswer::kNotNow;

    LogInfo("Holding a seat for %", player.PlayfabID);
    if (const auto earlier = tickets.find(player.PlayfabID);
        earlier != tickets.end() && earlier->second != ticketDigest)
        ForgetTicket(player.PlayfabID);
    tickets[player.PlayfabID] = ticketDigest;
    NetServer::ExpectToken(ConnectTokenOf(ticketDigest));
    const auto entry = std::make_shared<PlayerEntry>(player.PlayfabID, nullptr, player);
    players->Players.push_back(entry);
    StartSequence(HoldSeat(entry));
    return SeatAnswer::kAccepted;
}

Sequence Lobby::HoldSeat(PlayerEntryPtr entry) {
    // Taken before the load, which therefore uses up part of the time: with 15 seconds, a load of
    // 4 leaves 11 to arrive.
    const float deadline = ServerLifeCycle::WallTime() + playerConnectionTimeout;
    co_await loader->LoadPlayer(entry);
    if (!entry->Player()) co_return Vacate(entry, "could not be loaded");
    co_await Until([&] { return entry->Validated || ServerLifeCycle::WallTime() > deadline; });
    if (!entry->Validated) Vacate(entry, "didn't arrive");
}

std::string Lobby::AddAi() {
    if (!IsOpen()) return SeatAnswer::kClosed;
    if (computerSeated) return SeatAnswer::kAccepted;
    // The computer only ever takes the last seat, once the humans have all arrived. A player in
    // the list also means that the mode is set, which FreeSeats needs.
    const bool someoneWaits = !players->Players.empty() && std::ranges::all_of(players->Players, &HasArrived);
    if (!someoneWaits || FreeSeats() != 1) return SeatAnswer::kNotNow;
    computerSeated = true;
    return SeatAnswer::kAccepted;
}

std::optional<std::string> Lobby::Arrive(const std::string& playFabId, const ConnectionPtr& connection,
                                         const PlayFabDataMessage& message) {
    const PlayerEntryPtr entry = players->GetPlayer(playFabId);
    if (!entry || entry->IsAi || (begun && !director->CanRejoin(*entry))) return "no seat here is " + playFabId + "'s";
    const auto ticket = tickets.find(playFabId);
    if (ticket == tickets.end() || ticket->second != TicketDigest(message.SecurePacket)) {
        return "the ticket of " + playFabId + " is for another match";
    }
    // Whoever else has the ticket may not push aside a player who plays on.
    const ConnectionPtr& current = entry->Connection;
    if (current != connection && IsHeardFromElsewhere(current, connection->Address())) {
        return playFabId + " is connected from " + current->Address() + " already";
    }

    // When a player returns on a new connection, the entry takes it before the old one closes, so
    // that OnDisconnect doesn't mistake that for the player leaving.
    if (const ConnectionPtr stale = std::exchange(entry->Connection, connection)) stale->Disconnect();
    entry->Validated = true;
    if (begun) {
        director->Rejoin(entry);
    } else {
        // MakeComputer reads the requested deck from this message. A rejoin leaves the first one
        // in place.
        entry->JoinMessage = message;
        NetServer::Admit(connection);
    }
    return std::nullopt;
}

bool Lobby::Cancel(const ConnectionPtr& connection) {
    const PlayerEntryPtr entry = players->GetPlayer(connection);
    if (!entry) return true;
    if (!begun) Vacate(entry, "cancelled");
    return !begun;
}

void Lobby::OnDisconnect(const ConnectionPtr& connection) {
    const PlayerEntryPtr entry = players->GetPlayer(connection);
    // Vacate removes the entry before it disconnects, so the disconnect that follows ends here.
    if (!entry) return;
    if (begun) {
        director->OnPlayerLeft(entry);
    } else {
        Vacate(entry, "left");
    }
}

bool Lobby::Withdraw(const std::string& playFabId, const std::string& address) {
    const PlayerEntryPtr entry = players->GetPlayer(playFabId);
    if (!entry) return true;
    if (begun || IsHeardFromElsewhere(entry->Connection, address)) return false;
    Vacate(entry, "searches for another match");
    return true;
}

void Lobby::Vacate(const PlayerEntryPtr& entry, std::string_view reason) {
    // An entry replaced by a newer announcement is no longer in the list. Its late timeout must
    // stop here, or it would forget the ticket of the new entry, which goes by the same player id.
    if (std::erase(players->Players, entry) == 0) return;
    LogInfo("% %, and loses their seat", entry->PlayFabId(), reason);
    ForgetTicket(entry->PlayFabId());
    if (entry->Connection) entry->Connection->Disconnect();
    // A seated computer doesn't count here, so it never keeps the server running alone.
    if (players->Players.empty()) ServerLifeCycle::ServerQuit("The last player has gone.", "no-players", false);
}

void Lobby::ForgetTicket(const std::string& playFabId) {
    const auto ticket = tickets.find(playFabId);
    if (ticket == tickets.end()) return;
    // The token is derived from the stored digest, so it goes before the ticket is erased.
    NetServer::ForgetToken(ConnectTokenOf(ticket->second));
    tickets.erase(ticket);
}

void Lobby::QuitAfterBattle() {
    // A server ends after its one match anyway.
    if (!begun) ServerLifeCycle::ServerQuit("An operator asked for it.", "quit-after-battle", false);
}

void IncomingPlayerProcessor::OnStart() {
    const auto process = [this](const IncomingPlayerRequest& request) {
        return Json(
            GetComponent<Lobby>()->Announce(request.Player, request.GameMode, request.TicketDigest, request.Address));
    };
    // The spelling is part of the endpoint's name, and callers have to match it.
    server->RegisterProcessor<IncomingPlayerRequest>("incomming-player", true, {this, process});
}

void WithdrawPlayerProcessor::OnStart() {
    const auto process = [this](const WithdrawPlayerRequest& request) {
        return Json(GetComponent<Lobby>()->Withdraw(request.PlayfabID, request.Address));
    };
    server->RegisterProcessor<WithdrawPlayerRequest>("withdraw-player", true, {this, process});
}

void AddAiProcessor::OnStart() {
    server->RegisterProcessor<HttpRequest>("add-ai", true,
                                           {this, [this] { return Json(GetComponent<Lobby>()->AddAi()); }});
}

void QuitProcessor::OnStart() {
    const auto process = [this] {
        // Does nothing during a match, and the answer is "OK" either way.
        GetComponent<Lobby>()->QuitAfterBattle();
        return Json("OK");
    };
    server->RegisterProcessor<HttpRequest>("quit-after-battle", true, {this, process});
}

}  // namespace tarnex
