#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/net_connection.h"
#include "foundation/singletons.h"
#include "metagame_rules/protocol/backend_records.h"

namespace tarnex {

namespace TarnexMetagame {
class Player;
}

/// The game's numbered network messages.
struct TarnexMessages {
    static constexpr int PlayFabDataMessage = 48;
    static constexpr int Ping = 49;
    /// Reserved.
    static constexpr int GameMode = 50;
    /// Reserved.
    static constexpr int Campaign = 51;
    static constexpr int CancelRequest = 52;
};

/// What a client tells the server on arrival.
struct PlayFabDataMessage {
    static constexpr int kNoDeck = -1;

    void Serialize(NetWriter& writer) const;
    void Deserialize(NetReader& reader);

    /// A developer's choices: the map, and the deck of the computer opponent.
    std::string SelectedMap;
    int RequestedDeck = kNoDeck;
    std::string GameModeId;
    ClientRequest SecurePacket;
};

/// One participant of a match. The server has one for each; a client only one for itself.
class PlayerEntry {
public:
    /// The account id that stands for the computer opponent.
    static inline std::string AiPlayFabId = "00000000000000A1";

    PlayerEntry(std::string playFabId, std::shared_ptr<TarnexMetagame::Player> player,
                std::optional<tarnex::IncomingPlayer> incomingPlayer = {});

    [[nodiscard]] const std::string& PlayFabId() const { return playFabId; }
    [[nodiscard]] const std::shared_ptr<TarnexMetagame::Player>& Player() const { return player; }
    void SetPlayer(std::shared_ptr<TarnexMetagame::Player> state) { player = std::move(state); }
    [[nodiscard]] const Ref<Object>& PlayerObject() const { return playerObject; }
    [[nodiscard]] bool IsDev() const;

    /// Stores the player object, once, and fires `OnSpawn`.
    void Spawn(const Ref<Object>& spawned);

    bool Validated = false;
    /// None for the computer, and on a client.
    ConnectionPtr Connection;
    bool IsAi;
    Ref<Object> UserObject;
    std::optional<PlayFabDataMessage> JoinMessage;
    std::string Country;
    std::string PlayerName;
    int SkillRating = 0;
    int MatchmakingRating = 0;
    std::optional<tarnex::IncomingPlayer> IncomingPlayer;
    OneTimeEvent<Ref<Object>> OnSpawn;
    /// Lost the match by leaving it.
    bool Disconnected = false;

private:
    std::string playFabId;
    std::shared_ptr<TarnexMetagame::Player> player;
    Ref<Object> playerObject;
};
using PlayerEntryPtr = std::shared_ptr<PlayerEntry>;

/// The participants of the match. Only the server has one; it is a service while it lives.
class PlayFabPlayers : public Referable, public Singleton {
public:
    using PlayerEntry = tarnex::PlayerEntry;

    PlayFabPlayers();

    /// Each gives the first that fits, or none.
    [[nodiscard]] PlayerEntryPtr GetPlayer(std::string_view playFabId) const;
    [[nodiscard]] PlayerEntryPtr GetPlayer(const ConnectionPtr& connection) const;
    template <std::predicate<const PlayerEntry&> Predicate>
    [[nodiscard]] PlayerEntryPtr GetPlayer(Predicate matches) const {
        const auto found = std::ranges::find_if(Players, [&](const auto& entry) { return matches(*entry); });
        return found == Players.end() ? nullptr : *found;
    }

    /// Whether the computer stands in for a human opponent.
    bool IsRealAIMatch = false;
    std::vector<PlayerEntryPtr> Players;
};

}  // namespace tarnex
