/*
 * Holds the wire format of the join message and the server's records of who takes part in the
 * match. Both connection and account lookups go through the predicate form of `GetPlayer`, which
 * searches `Players` in order.
 */
#include "battle/match/play_fab_players.h"

#include "metagame_rules/model/player.h"

namespace tarnex {

void PlayFabDataMessage::Serialize(NetWriter& writer) const {
    writer.Write(SelectedMap);
    writer.Int32(RequestedDeck);
    writer.Write(GameModeId, SecurePacket.SecurePacket, SecurePacket.SecurePacketHash, SecurePacket.SecurePacketSalt);
}

// The format carries no field names, so the reads must keep the order and types of the writes in
// `Serialize`.
void PlayFabDataMessage::Deserialize(NetReader& reader) {
    reader.Read(SelectedMap);
    RequestedDeck = reader.Int32();
    reader.Read(GameModeId, SecurePacket.SecurePacket, SecurePacket.SecurePacketHash, SecurePacket.SecurePacketSalt);
}

PlayerEntry::PlayerEntry(std::string id, std::shared_ptr<TarnexMetagame::Player> state,
                         std::optional<tarnex::IncomingPlayer> incomingPlayer)
    : IsAi(id == AiPlayFabId),
      IncomingPlayer(std::move(incomingPlayer)),
      playFabId(std::move(id)),
      player(std::move(state)) {}

// An entry without player state counts as no developer.
bool PlayerEntry::IsDev() const { return player && player->UserReadOnlyData.DevOptions.Value.IsDev; }

void PlayerEntry::Spawn(const Ref<Object>& spawned) {
    ZBLog::Assert(!playerObject, "Player already spawned!");
    // Stored before the event fires, so that subscribers can already read `PlayerObject`.
    playerObject = spawned;
    OnSpawn.Fire(playerObject);
}

PlayFabPlayers::PlayFabPlayers() { Singletons::MainInstance().Register(this); }

PlayerEntryPtr PlayFabPlayers::GetPlayer(std::string_view playFabId) const {
    return GetPlayer([&](const PlayerEntry& entry) { return entry.PlayFabId() == playFabId; });
}

PlayerEntryPtr PlayFabPlayers::GetPlayer(const ConnectionPtr& connection) const {
    return GetPlayer([&](const PlayerEntry& entry) { return entry.Connection == connection; });
}

}  // namespace tarnex
