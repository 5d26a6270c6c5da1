/*
 * Describes the title's enums and records so that generic code can walk them. A NamesOf overload
 * is chosen by the enum's type alone and returns pairs of value and text. A VisitFields overload
 * is chosen by the record's type and calls the given visitor once for each listed member, with its
 * JSON key and the member itself. No JSON is read or written here: the visitor does that, and it
 * also decides how to go down into nested records. A member without a line here is never shown to
 * the visitor, so a new member needs its line too.
 */
#pragma once

// The JSON members of the title's records. For the library's own source files.

#include <array>

#include "metagame_rules/model/record_json.h"
#include "metagame_rules/model/title_data.h"

namespace tarnex::TarnexMetagame {

// The parameter is unnamed because only its type matters, so any value will do, such as
// EntityClassDefinition{}. As an ordinary function in a header this has to be inline, or two
// source files that include it would both define it.
inline auto NamesOf(EntityClassDefinition) {
    using enum EntityClassDefinition;
    // The pair type is spelled out because it can't be deduced from nested braces. The texts are
    // string literals, so the pointers stay valid after the array has been returned by value.
    return std::to_array<std::pair<EntityClassDefinition, const char*>>({{Unit, "Unit"}, {Skin, "Skin"}});
}

// Skin is a value of EntityClassDefinition too. With using enum inside each function body the two
// never meet; at namespace scope they would clash.
inline auto NamesOf(EntityRarityDefinition) {
    using enum EntityRarityDefinition;
    // The array takes its length from the list, five here. A value added to the enum but not to
    // this list still compiles and merely has no text.
    return std::to_array<std::pair<EntityRarityDefinition, const char*>>(
        {{Undefined, "Undefined"}, {Common, "Common"}, {Rare, "Rare"}, {Epic, "Epic"}, {Skin, "Skin"}});
}

inline auto NamesOf(LootType) {
    using enum LootType;
    return std::to_array<std::pair<LootType, const char*>>(
        {{LootTable, "LootTable"}, {Item, "Item"}, {Bundle, "Bundle"}, {Currency, "Currency"}});
}

// The record comes by plain reference, so a visitor can assign to the members as well as read
// them, and a const record can't be passed. The visitor comes by value, so one that gathers
// results must keep them behind a pointer or reference for its caller to see them. The auto
// parameter makes this a template, which is why it needs no inline, unlike NamesOf.
void VisitFields(AssetDefinition& record, auto field) {
    field("Crc", record.Crc);
    field("Version", record.Version);
    field("Link", record.Link);
}

// Each call is a statement of its own and its result is dropped, so a visitor may return anything,
// even void. Members are visited in the order written.
void VisitFields(EntityDefinition& record, auto field) {
    field("Class", record.Class);
    field("Stackable", record.Stackable);
    field("Asset", record.Asset);
    field("MinimumLeague", record.MinimumLeague);
    field("Enabled", record.Enabled);
    field("IncludedAutomatically", record.IncludedAutomatically);
    field("HiddenFromRoster", record.HiddenFromRoster);
    field("Rarity", record.Rarity);
    field("ComingSoon", record.ComingSoon);
}

void VisitFields(LootEntryDefinition& record, auto field) {
    field("Type", record.Type);
    field("Entry", record.Entry);
    field("Min", record.Min);
    field("Max", record.Max);
    field("Weight", record.Weight);
}

void VisitFields(CrateDefinition& record, auto field) {
    field("Type", record.Type);
    field("Variant", record.Variant);
    field("Tags", record.Tags);
    field("UnlockTime", record.UnlockTime);
    field("Contents", record.Contents);
}

// The key is "ID" in capitals here and in ActiveTournament but "id" in RewardGrant. JSON keys are
// case sensitive, so they can't be brought into line without changing the data as well.
void VisitFields(CrateSlotDefinition& record, auto field) {
    field("ID", record.ID);
    field("UnlockLevel", record.UnlockLevel);
}

// The only record here whose member names and keys are in lower case.
void VisitFields(RewardGrant& record, auto field) {
    field("id", record.id);
    field("count", record.count);
}

void VisitFields(LootGrants& record, auto field) {
    field("CurrencyGrants", record.CurrencyGrants);
    field("ItemGrants", record.ItemGrants);
    field("OpenedCrates", record.OpenedCrates);
    field("AdBonusEnabled", record.AdBonusEnabled);
}

void VisitFields(PiggybankLevel& record, auto field) {
    field("MaxCards", record.MaxCards);
    field("CurrencyGrants", record.CurrencyGrants);
    field("UnlockCost", record.UnlockCost);
}

// Levels is handed over whole. Reaching the members of the records inside it takes a further
// VisitFields call, which is the visitor's job.
void VisitFields(PiggybankConfiguration& record, auto field) {
    field("ExpirationTime", record.ExpirationTime);
    field("Levels", record.Levels);
}

void VisitFields(PlanetInfo& record, auto field) {
    field("PlanetTrophyRequirements", record.PlanetTrophyRequirements);
    field("PlanetDemotionThreshold", record.PlanetDemotionThreshold);
}

void VisitFields(RankTier& record, auto field) {
    field("MembershipId", record.MembershipId);
    field("RankName", record.RankName);
    field("RewardCrate", record.RewardCrate);
    field("RewardInterval", record.RewardInterval);
    field("CrateTimerMultiplier", record.CrateTimerMultiplier);
    field("MaxCrateSlotsOverride", record.MaxCrateSlotsOverride);
}

void VisitFields(RankConfiguration& record, auto field) { field("Ranks", record.Ranks); }

void VisitFields(ConversionTier& record, auto field) {
    field("Max", record.Max);
    field("Rate", record.Rate);
}

void VisitFields(ConversionDefinition& record, auto field) { field("CurrencyDefinitions", record.CurrencyDefinitions); }

// PlanetInfo and RankConfiguration are names of record types with overloads above and also names
// of members here; after "record." they mean the members.
void VisitFields(MetagameConfig& record, auto field) {
    field("SupplyCrateIntervalHours", record.SupplyCrateIntervalHours);
    field("PlanetCrateWinRequirement", record.PlanetCrateWinRequirement);
    field("ActionSendInterval", record.ActionSendInterval);
    field("TimeBuyInterval", record.TimeBuyInterval);
    field("TimeBuyPremiumPerInterval", record.TimeBuyPremiumPerInterval);
    field("CrateTimeReduction", record.CrateTimeReduction);
    field("MaxCrateSlots", record.MaxCrateSlots);
    field("ConversionRate", record.ConversionRate);
    field("PlanetInfo", record.PlanetInfo);
    field("MaximumPlanetCratesPerInterval", record.MaximumPlanetCratesPerInterval);
    field("PlanetCratesInterval", record.PlanetCratesInterval);
    field("DailyFreeCrateType", record.DailyFreeCrateType);
    field("MaximumMmrForAiIncrease", record.MaximumMmrForAiIncrease);
    field("AiSkillRatingRatio", record.AiSkillRatingRatio);
    field("MinimumSkillRatingForAiRatioEffect", record.MinimumSkillRatingForAiRatioEffect);
    field("RankConfiguration", record.RankConfiguration);
}

void VisitFields(PlayerLevelDefinition& record, auto field) { field("MinimumXP", record.MinimumXP); }

void VisitFields(ShipLevelDefinition& record, auto field) { field("MinimumPlayerLevel", record.MinimumPlayerLevel); }

void VisitFields(AIDeck& record, auto field) {
    field("MinimumMmr", record.MinimumMmr);
    field("Towers", record.Towers);
}

void VisitFields(AIDifficulty& record, auto field) {
    field("MmrMinimum", record.MmrMinimum);
    field("ShipLevelAdd", record.ShipLevelAdd);
    field("TurretLevelAdd", record.TurretLevelAdd);
    field("DecisionMakingSkill", record.DecisionMakingSkill);
    field("DecisionMakingSlowness", record.DecisionMakingSlowness);
    field("TurretShootingSlowness", record.TurretShootingSlowness);
    field("CheatMoneyPerSecond", record.CheatMoneyPerSecond);
    field("Accuracy", record.Accuracy);
    field("MaxActiveTurrets", record.MaxActiveTurrets);
}

void VisitFields(SocialMediaReward& record, auto field) {
    field("RewardName", record.RewardName);
    field("RewardValue", record.RewardValue);
}

// The three cutoffs are independent flags with a key each; nothing here makes them exclude one
// another.
void VisitFields(WinStreakTier& record, auto field) {
    field("ChestReward", record.ChestReward);
    field("CostToRecover", record.CostToRecover);
    field("IsBronzeCutoff", record.IsBronzeCutoff);
    field("IsSilverCutoff", record.IsSilverCutoff);
    field("IsGoldCutoff", record.IsGoldCutoff);
}

void VisitFields(TournamentDefinition& record, auto field) {
    field("DisplayName", record.DisplayName);
    field("TournamentPointReward", record.TournamentPointReward);
    field("EntryGemCost", record.EntryGemCost);
    field("Tiers", record.Tiers);
}

void VisitFields(EventReward& record, auto field) {
    field("LowestPlacement", record.LowestPlacement);
    field("Reward", record.Reward);
}

void VisitFields(TournamentConfiguration& record, auto field) {
    field("MinLevelRequired", record.MinLevelRequired);
    field("TooLateToJoin", record.TooLateToJoin);
    field("WinStreakRecoveryTimeout", record.WinStreakRecoveryTimeout);
    field("Tournaments", record.Tournaments);
    field("EventRewards", record.EventRewards);
}

void VisitFields(ActiveTournament& record, auto field) {
    field("DisplayName", record.DisplayName);
    field("ID", record.ID);
}

// Active is passed on as stored. It isn't worked out from ActiveTournaments or from the two times,
// so whoever fills the record has to keep them in step.
void VisitFields(CurrentTournamentStatus& record, auto field) {
    field("ActiveTournaments", record.ActiveTournaments);
    field("Active", record.Active);
    field("NextTournamentStart", record.NextTournamentStart);
    field("TournamentEnd", record.TournamentEnd);
}

// The root from which a visitor can reach the nested records. The keys listed here are the
// top-level names of the title data.
void VisitFields(TitleData& record, auto field) {
    field("EntityStats", record.EntityStats);
    field("Entities", record.Entities);
    field("AIDecks", record.AIDecks);
    field("AIDifficulties", record.AIDifficulties);
    field("PlayerLevels", record.PlayerLevels);
    field("ShipLevels", record.ShipLevels);
    field("CrateSlots", record.CrateSlots);
    field("Crates", record.Crates);
    field("Config", record.Config);
    field("CrateCycle", record.CrateCycle);
    field("DailyDealRotation", record.DailyDealRotation);
    field("SocialMediaRewards", record.SocialMediaRewards);
    field("LootTables", record.LootTables);
    field("TournamentStatus", record.TournamentStatus);
    field("PiggybankConfiguration", record.PiggybankConfiguration);
    field("TournamentConfiguration", record.TournamentConfiguration);
    field("DayCounter", record.DayCounter);
}

}  // namespace tarnex::TarnexMetagame
