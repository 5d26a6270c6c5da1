/*
 * Carries skin choices from the server to the clients and keeps the loaded results for lookup.
 * Once the spawner reports all players, the server sends one RPC per player with the team, the
 * ship's id and the skin's id. Each receiver resolves those ids, picks a colour from its own point
 * of view and stores an entry that GetSkin finds later.
 */
#include "battle/presentation/skin_sync.h"

#include "battle/entities/bootstrapper.h"
#include "battle/entities/entity_db.h"
#include "battle/entities/entity_id.h"
#include "battle/entities/players/local_player.h"
#include "battle/entities/team.h"
#include "battle/entities/team_id.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/player_spawner.h"
#include "battle/presentation/local_side.h"
#include "engine/animation/skeleton_data.h"
#include "engine/net/net_connection.h"
#include "engine/net/net_manager.h"
#include "engine/net/networked.h"
#include "metagame/skins/skin_manager.h"
#include "metagame_ui/skin_ui.h"

namespace tarnex {

TARNEX_REGISTER(SkinSync);

void SkinSync::Describe(Type<SkinSync>& type) {
    type.Field<&SkinSync::headId>("headId")
        .Field<&SkinSync::allSkins>("allSkins")
        .SingletonRef<&SkinSync::skinManager>("skinManager");
    Networked(type).Rpc<&SkinSync::RpcLoadSkin>("RpcLoadSkin", 1311566993);
}

void SkinSync::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    Singletons().Register(this);
    Singletons().Depend<PlayerSpawner>(this, [this](const Ref<PlayerSpawner>& spawner) {
        spawner->OnAllPlayersSpawned.Add(this, [this] { SyncSkinsToPlayers(); });
    });
}

void SkinSync::SyncSkinsToPlayers(const ConnectionPtr& only) {
    // The spawn callback is hooked up without regard to role, so a process that isn't a server
    // stops here.
    if (!NetServer::Active()) return;
    const std::string ship = EntityDB::ShipId()->Id();
    for (const PlayerEntryPtr& entry : Singletons().Get<PlayFabPlayers>()->Players) {
        const TeamID team = entry->PlayerObject()->GetComponent<Team>()->TeamIdentifier();
        const std::string skin = allSkins->GetSkinDefinitionForPlayer(*entry->Player())->Id();
        only ? SendTo<&SkinSync::RpcLoadSkin>(only, team, ship, skin) : Send<&SkinSync::RpcLoadSkin>(team, ship, skin);
    }
}

void SkinSync::RpcLoadSkin(TeamID team, const std::string& entityId, const std::string& skinId) {
    const Ref<EntityId>* kind = EntityDB::IDs().Find(entityId);
    if (!kind) return LogError("Couldn't find entity: %", entityId);
    // The colour depends on which side is local, so the entry waits for the local player. The
    // lambda owns copies of its arguments because it may run after this call has returned.
    Singletons().Depend<LocalPlayer>(this, [this, team, id = *kind, skinId] {
        // Blue is the viewer's own team: one message for team one gives Blue on a team one client
        // and Red on its opponent's.
        const SkinColor color = team == LocalSide() ? SkinColor::Blue : SkinColor::Red;
        skinEntries.push_back({team, id, color, skinManager->GetLoadedSkin(id, skinId, color)});
    });
}

const SkinSync::SkinEntry* SkinSync::GetSkin(TeamID team, const Ref<EntityId>& entityId, SkinColor color) const {
    const auto found = std::ranges::find_if(skinEntries, [&](const SkinEntry& entry) {
        return entry.Team == team && entry.EntityId == entityId && entry.Color == color;
    });
    // The first match wins, so a repeated sync doesn't displace an earlier entry with the same
    // key. The pointer goes into skinEntries and may dangle once another skin is added: use it at
    // once, don't keep it.
    return found == skinEntries.end() ? nullptr : &*found;
}

}  // namespace tarnex
