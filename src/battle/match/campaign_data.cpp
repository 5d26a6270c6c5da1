/*
 * Holds the index of the campaign battle being fought, passes it from the server to the clients,
 * and adjusts stats for that battle. SetCampaign limits the level and calls SetCampaignLevel,
 * which sends an RPC when a server is active; the RPC's handler runs SetCampaignLevel on the
 * receiving side, so both store the index and fire OnCampaignSet. Campaign, StartCampaign and the
 * resend all depend on that event having fired. Stat changes are made on the server, whereas
 * progress is counted on the local player's copy.
 */
#include "battle/match/campaign_data.h"

#include "battle/entities/entity_db.h"
#include "battle/entities/players/local_player.h"
#include "battle/entities/players/player_id.h"
#include "battle/entities/team.h"
#include "battle/match/game_mode.h"
#include "battle/match/map/map_selector.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/stats/game_data_cache.h"
#include "metagame_rules/model/player.h"
#include "tutorial/tutorial_id.h"

namespace tarnex {
namespace {

void Modify(StatCollection& stats, const Ref<Stat>& stat, float change) {
    const StatValuePtr value = stats.Get(stat);
    // A stat missing from the collection is an error in the modifier's data, so it throws instead
    // of leaving the battle quietly unchanged.
    if (!value) throw StatNotFoundException(stat, "a campaign battle");
    value->AddModification(change);
}

}  // namespace

TARNEX_REGISTER(CampaignData);
TARNEX_REGISTER(ApplyStatModifiers);
TARNEX_REGISTER(UpdateCampaignProgress);

void CampaignData::Describe(Type<CampaignData>& type) {
    type.Field<&CampaignData::tutoralCollection>("tutoralCollection");
    Networked(type).Rpc<&CampaignData::RpcSetCampaignLevel>("RpcSetCampaignLevel", 0xC846D342);
}

void CampaignData::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    Singletons().Register(this);
}

void CampaignData::OnDestroy() { Singletons().Withdraw(this); }

Ref<TutorialId> CampaignData::Campaign() const {
    Assert(OnCampaignSet.Fired(), "Tried to get Campaign before it was set.");
    return At(tutoralCollection->Tutorials(), campaignLevelIdx);
}

void CampaignData::SetCampaignLevel(int level) {
    const Ref<TutorialId> campaign = At(tutoralCollection->Tutorials(), level);
    // On a client this is false, so a level received by RPC isn't sent on.
    if (NetServer::Active()) Send<&CampaignData::RpcSetCampaignLevel>(level);
    campaignLevelIdx = level;
    // The event fires for the first level only. A later level changes what Campaign returns, but
    // subscribers aren't called again.
    if (!OnCampaignSet.Fired()) OnCampaignSet.Fire(campaign);
}

Ref<TutorialId> CampaignData::SetCampaign(int level) {
    // With 5 tutorials the last index is 4, so level 7 becomes 4. Only the upper end is limited,
    // so a negative level passes through unchanged.
    SetCampaignLevel(std::min(level, static_cast<int>(tutoralCollection->Tutorials().size()) - 1));
    LogInfo("Selected campaign %", Campaign()->Name());
    return Campaign();
}

void CampaignData::StartCampaign() {
    Assert(Campaign(), "Campaign was null when StartCampaign() was called");
    Singletons().Get<MapSelector>()->ServerSetMap(Campaign()->Map->Name());
}

void CampaignData::ResendRpcREEEEEEEE() {
    // Without this check the initial index 0 would go out as if it had been chosen.
    Assert(OnCampaignSet.Fired(), "OnCampaignSet.Fired");
    Assert(NetServer::Active(), "Only the server sends the campaign level.");
    Send<&CampaignData::RpcSetCampaignLevel>(campaignLevelIdx);
}

void EntityStatMod::Describe(tarnex::Type<EntityStatMod>& type) {
    type.Field<&EntityStatMod::Type>("Type")
        .Field<&EntityStatMod::Entity>("Entity")
        .Field<&EntityStatMod::Stat>("Stat")
        .Field<&EntityStatMod::Change>("Change");
}

void GameStatMod::Describe(Type<GameStatMod>& type) {
    type.Field<&GameStatMod::Stat>("Stat").Field<&GameStatMod::Change>("Change");
}

void ApplyStatModifiers::Describe(Type<ApplyStatModifiers>& type) {
    type.Field<&ApplyStatModifiers::entityAndPlayerMods>("entityAndPlayerMods")
        .Field<&ApplyStatModifiers::gameMods>("gameMods");
}

void ApplyStatModifiers::OnStart() {
    // A map looked at by itself has nobody to change.
    const auto players = Singletons().TryGet<PlayFabPlayers>();
    if (!NetServer::Active() || !players) return;
    for (const PlayerEntryPtr& entry : players->Players) {
        // The entry owns this subscription, so a plain pointer to it can't dangle.
        entry->OnSpawn.Add(this, [this, spawned = entry.get()] { ApplyTo(*spawned); });
    }
    // The cache may be registered after this component starts, so the game-wide changes wait for
    // it.
    Singletons().Depend<GameDataCache>(this, [this](const Ref<GameDataCache>& cache) {
        for (const auto& [stat, change] : gameMods) Modify(*cache->Stats, stat, change);
    });
}

void ApplyStatModifiers::ApplyTo(const PlayerEntry& entry) const {
    for (const EntityStatMod& mod : entityAndPlayerMods) {
        // Skips the modifiers meant for the other kind: an AI entry passes over Players, a human
        // one passes over Ai, and All reaches both.
        if (mod.Type == (entry.IsAi ? EntityStatModType::Players : EntityStatModType::Ai)) continue;
        StatCollectionPtr target = Singletons().Get<GameDataCache>()->Players.At(entry.PlayFabId()).Stats;
        if (mod.Entity) {
            const EntityMap& owned = Singletons().Get<EntityDB>()->PlayerEntities().At(entry.PlayFabId());
            const EntityPtr entity = owned.Get(mod.Entity->Name());
            // A participant who doesn't own the named entity yields null, and the modifier is
            // skipped. That differs from an owned entity without the stat, for which Modify
            // throws.
            target = entity ? entity->BattleStats() : nullptr;
        }
        if (target) Modify(*target, mod.Stat, mod.Change);
    }
}

void UpdateCampaignProgress::UpdateProgress(TeamID winner) {
    const auto local = Singletons().TryGet<LocalPlayer>();
    // A process without a local player has no copy to update.
    if (!local || !Singletons().Get<GameModeSync>()->IsTutorial()) return;
    if (!local->GetComponent<Team>()->TeamMatches(winner)) return;
    // The backend hears of it from the server, so this copy is only brought level with it.
    auto& level = local->GetComponent<PlayerID>()->PlayerEntry()->Player()->UserReadOnlyData.CampaignLevel.Value;
    // A win at level 3 makes this copy 4; a loss has already returned above.
    level.SetQuietly(level.Value() + 1);
}

}  // namespace tarnex
