#pragma once

#include <memory>

#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class GameMode;
class PlayerEntry;
using PlayerEntryPtr = std::shared_ptr<PlayerEntry>;

/// Gives each participant a player object (team, energy, hand) and a user object (commands).
class PlayerSpawner : public ZBNetworkBehaviour, public Singleton {
public:
    static void Describe(Type<PlayerSpawner>& type);

    /// Server. The first to be spawned gets the highest team.
    SequenceHandle SpawnPlayer(PlayerEntryPtr entry, Callback<> onSpawned = {});
    /// Server: gives a returning human a new user object for the player object that they left. `onUserSpawned`
    /// runs once the client has its objects, before anything is sent again.
    SequenceHandle ReconnectPlayer(PlayerEntryPtr entry, Callback<> onUserSpawned = {});
    void SpawnUser(PlayerEntry& entry, const Ref<Object>& playerObject, bool networkSpawnPlayer);
    void RaiseAllPlayersSpawned();

    /// On every peer.
    OneTimeEvent<> OnAllPlayersSpawned;
    /// These two fire on the server, with the player object.
    Signal<const Ref<Object>&> OnPlayerSpawned;
    Signal<const Ref<Object>&> OnPlayerReconnected;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void RpcRaiseAllPlayersSpawned() { RaiseAllPlayersSpawned(); }

    Sequence Spawn(PlayerEntryPtr entry, Callback<> onSpawned);
    Sequence Reconnect(PlayerEntryPtr entry, Callback<> onUserSpawned);
    [[nodiscard]] bool MustLetOtherGoFirst(const PlayerEntry& entry) const;
    void FinishSpawning();

    Ref<Object> playerPrefab;
    Ref<Object> aiPrefab;
    Ref<Object> userPrefab;
    Ref<GameMode> campaignMode;
    int playerCount = 0;
    /// Participants still to be spawned, which is also the team of the next one.
    int currentCount = 0;
};

}  // namespace tarnex
