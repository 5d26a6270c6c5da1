#pragma once

#include "battle/entities/team.h"
#include "battle/entities/team_id.h"
#include "engine/net/net_connection.h"
#include "foundation/zb_network_behaviour.h"
#include "metagame/skins/skin_manager.h"
#include "metagame_ui/skin_ui.h"

namespace tarnex {

class BootstrapId;
class EntityId;
class SkeletonData;

/// Tells the clients which skin each ship wears, and gives the visuals their skeletons.
class SkinSync : public ZBNetworkBehaviour, public Singleton {
public:
    struct SkinEntry {
        TeamID Team;
        Ref<tarnex::EntityId> EntityId;
        SkinColor Color;
        std::shared_ptr<LoadedSkin> Skin;
    };

    static void Describe(Type<SkinSync>& type);

    [[nodiscard]] static SkinColor ColorFromOwner(Ownership owner) {
        return owner == Ownership::Mine ? SkinColor::Blue : SkinColor::Red;
    }

    /// Null for an entity that keeps its own look.
    [[nodiscard]] const SkinEntry* GetSkin(TeamID team, const Ref<EntityId>& entityId, SkinColor color) const;
    [[nodiscard]] Ref<SkeletonData> GetHeadOrBodyFromBootstrapId(const SkinEntry& entry,
                                                                 const Ref<BootstrapId>& id) const {
        return id == headId ? entry.Skin->Head : entry.Skin->Body;
    }

    /// Server. An empty connection stands for everyone.
    void SyncSkinsToPlayers(const ConnectionPtr& only = nullptr);

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    void RpcLoadSkin(TeamID team, const std::string& entityId, const std::string& skinId);

    Ref<BootstrapId> headId;
    Ref<AllSkins> allSkins;
    Ref<SkinManager> skinManager;
    std::vector<SkinEntry> skinEntries;
};

}  // namespace tarnex
