#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/match/play_fab_players.h"
#include "startup/hosting/http_server.h"

namespace tarnex {

class BattleDataLoader;
class GameModeSync;
class MatchDirector;

/// Keeps the seats until the match begins, which is when all are taken by players who have arrived and are loaded.
/// docs/backend.md says what the matchmaker may expect.
class Lobby : public ZBBehaviour {
public:
    static void Describe(Type<Lobby>& type);

    /// These two give a `SeatAnswer`. The player may come in with the ticket of `ticketDigest` alone. `address` is
    /// where the search came from: a player who is here and heard from elsewhere keeps their seat as it is.
    [[nodiscard]] std::string Announce(const IncomingPlayer& player, const std::string& gameModeId,
                                       const std::string& ticketDigest, const std::string& address);
    [[nodiscard]] std::string AddAi();
    /// Gives up the player's seat for a search of theirs from `address` for another match. Whether they hold none
    /// now: the one who plays, or is here and heard from elsewhere, keeps it.
    bool Withdraw(const std::string& playFabId, const std::string& address);

    /// The ticket says who the player is. Why they may not take their seat, or none.
    std::optional<std::string> Arrive(const std::string& playFabId, const ConnectionPtr& connection,
                                      const PlayFabDataMessage& message);
    /// False once the match has begun: then a player can only leave by losing.
    bool Cancel(const ConnectionPtr& connection);
    void OnDisconnect(const ConnectionPtr& connection);

    /// Takes no more players, and ends the server as soon as no match is under way.
    void QuitAfterBattle();

    [[nodiscard]] PlayFabPlayers& Players() const { return *players; }

private:
    void OnCreate() override;
    void OnFrame() override;

    [[nodiscard]] bool IsOpen() const;
    [[nodiscard]] int FreeSeats() const;
    [[nodiscard]] bool EveryoneIsHere() const;
    Sequence HoldSeat(PlayerEntryPtr entry);
    void Vacate(const PlayerEntryPtr& entry, std::string_view reason);
    /// Lets the connect token of the player's ticket in no more.
    void ForgetTicket(const std::string& playFabId);

    /// In seconds by the wall's clock: for an announced player to arrive, and for anyone to be announced.
    float playerConnectionTimeout = 15;
    float emptyTimeout = 60;
    Ref<BattleDataLoader> loader;
    Ref<MatchDirector> director;
    Ref<GameModeSync> gameModeSync;

    std::unique_ptr<PlayFabPlayers> players;
    /// By player: the digest of the one ticket that lets them in.
    std::map<std::string, std::string> tickets;
    float openedAt = 0;
    bool computerSeated = false;
    bool begun = false;
};

/// "incomming-player"
class IncomingPlayerProcessor : public EndpointProcessor {
private:
    void OnStart() override;
};

/// "withdraw-player"
class WithdrawPlayerProcessor : public EndpointProcessor {
private:
    void OnStart() override;
};

/// "add-ai"
class AddAiProcessor : public EndpointProcessor {
private:
    void OnStart() override;
};

/// "quit-after-battle"
class QuitProcessor : public EndpointProcessor {
private:
    void OnStart() override;
};

}  // namespace tarnex
