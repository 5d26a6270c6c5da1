/*
 * Stores which participant an object belongs to and answers lookups from it: the entry gives the
 * backend id, and that id finds the participant's record in the data cache.
 */
#include "battle/entities/players/player_id.h"

#include "battle/entities/players/local_player.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/stats/game_data_cache.h"
#include "engine/net/net_client.h"

namespace tarnex {

TARNEX_REGISTER(PlayerID);

void PlayerID::SetPlayerEntry(const Entry& entry) {
    // A repeated call returns here, before the one-time value and event are touched again.
    if (playerEntry.Value()) return;
    playerEntry.SetValue(entry);
    OnPlayerEntrySet.Fire(entry);
}

Ref<Object> PlayerID::Player() const {
    if (NetClient::Active()) return &Singletons().Get<LocalPlayer>()->GetObject();
    return player.Value();
}

void PlayerID::SetPlayer(const Ref<Object>& playerObject) {
    player.SetValue(playerObject);
    OnPlayerObjectSet.Fire(playerObject);
}

std::string PlayerID::ID() const {
    Assert(playerEntry.Value(), "% doesn't know its participant.", ObjectName());
    return playerEntry.Value()->PlayFabId();
}

// Needs both the entry and a registered cache, and asserts on either.
BattleData::PlayerData& PlayerID::PlayerData() const {
    const Ref<GameDataCache> dataCache = Singletons().TryGet<GameDataCache>();
    Assert(dataCache, "Tried to get PlayerData before DataCache was registered.");
    return dataCache->Players.At(ID());
}

}  // namespace tarnex
