#pragma once

#include <vector>

#include "battle/entities/team_id.h"
#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class EntityId;
class PlayerEntry;
class Stat;
class TutorialCollection;
class TutorialId;

/// Which battle of the campaign is being fought. The server chooses, and tells the clients.
class CampaignData : public ZBNetworkBehaviour, public Singleton {
public:
    static void Describe(Type<CampaignData>& type);

    /// Fails until a level is set.
    [[nodiscard]] Ref<TutorialId> Campaign() const;

    void SetCampaignLevel(int level);
    /// Server. A level past the last is the last.
    Ref<TutorialId> SetCampaign(int level);
    /// Server: spawns the battle's map.
    void StartCampaign();
    void ResendRpcREEEEEEEE();

    OneTimeEvent<Ref<TutorialId>> OnCampaignSet;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void RpcSetCampaignLevel(int level) { SetCampaignLevel(level); }

    Ref<TutorialCollection> tutoralCollection;
    int campaignLevelIdx = 0;
};

enum class EntityStatModType { All = 0, Players = 1, Ai = 2 };
TARNEX_ENUM(EntityStatModType, All, Players, Ai);

struct EntityStatMod {
    static void Describe(tarnex::Type<EntityStatMod>& type);

    EntityStatModType Type = EntityStatModType::All;
    /// None for the participant's own numbers.
    Ref<EntityId> Entity;
    Ref<tarnex::Stat> Stat;
    float Change = 0;
};

struct GameStatMod {
    static void Describe(Type<GameStatMod>& type);

    Ref<tarnex::Stat> Stat;
    float Change = 0;
};

/// Changes the numbers of a campaign battle. It reaches the participants who are seated when it starts.
class ApplyStatModifiers : public ZBBehaviour {
public:
    static void Describe(Type<ApplyStatModifiers>& type);

private:
    void OnStart() override;
    void ApplyTo(const PlayerEntry& entry) const;

    std::vector<EntityStatMod> entityAndPlayerMods;
    std::vector<GameStatMod> gameMods;
};

/// Counts a won campaign battle on the client's own copy of the player.
class UpdateCampaignProgress : public ZBBehaviour {
public:
    void UpdateProgress(TeamID winner);
};

}  // namespace tarnex
