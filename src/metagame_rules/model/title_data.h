#pragma once

#include <cstdint>
#include <optional>

#include "metagame_rules/model/crate_definition.h"
#include "metagame_rules/model/entity_definition.h"

namespace tarnex::TarnexMetagame {

class DInt;

/// Leagues, shown as planets.
struct PlanetInfo {
    /// Moves the "Planet" statistic after the rating, and returns it.
    static DInt& UpdateCurrentPlanet(Player& player, const std::vector<int>& requirements, int demotionThreshold);
    static DInt* GetCurrentPlanet(const Player& player);

    std::vector<int> PlanetTrophyRequirements;
    /// How far the rating may fall below a league's requirement without losing the league.
    int PlanetDemotionThreshold = 0;

    void Fields(auto&& field) {
        field("PlanetTrophyRequirements", PlanetTrophyRequirements);
        field("PlanetDemotionThreshold", PlanetDemotionThreshold);
    }
};

/// What a membership is good for.
struct RankTier {
    std::string MembershipId;
    std::string RankName;
    std::string RewardCrate;
    /// Seconds.
    int RewardInterval = 0;
    double CrateTimerMultiplier = 0;
    int MaxCrateSlotsOverride = 0;

    void Fields(auto&& field) {
        field("MembershipId", MembershipId)("RankName", RankName)("RewardCrate", RewardCrate);
        field("RewardInterval", RewardInterval)("CrateTimerMultiplier", CrateTimerMultiplier);
        field("MaxCrateSlotsOverride", MaxCrateSlotsOverride);
    }
};

struct RankConfiguration {
    /// The tier of the membership `rank`, or of the player's first one. Without it: null, or an exception that says
    /// why.
    static const RankTier* GetPlayerRank(const Player& player, std::optional<std::string> rank, bool mustHaveRank);
    static const RankTier* GetPlayerDefaultRank(const Player& player);

    std::vector<RankTier> Ranks;

    void Fields(auto&& field) { field("Ranks", Ranks); }
};

struct ConversionTier {
    /// The largest amount that this tier prices.
    int Max = 0;
    /// Units per gem.
    float Rate = 0;

    void Fields(auto&& field) { field("Max", Max)("Rate", Rate); }
};

struct ConversionDefinition {
    std::vector<ConversionTier> CurrencyDefinitions;

    void Fields(auto&& field) { field("CurrencyDefinitions", CurrencyDefinitions); }
};

struct ConversionRate {
    static int GetRequiredNumberOfGems(const Player& player, const std::string& currencyCode, int requiredFunding);
};

struct MetagameConfig {
    int SupplyCrateIntervalHours = 0;
    /// Stars.
    int PlanetCrateWinRequirement = 0;
    /// Seconds.
    int ActionSendInterval = 0;
    /// Minutes of waiting that one price step buys.
    int TimeBuyInterval = 0;
    int TimeBuyPremiumPerInterval = 0;
    /// Seconds that a speed-up takes off a crate.
    int CrateTimeReduction = 0;
    int MaxCrateSlots = 0;
    OrderedMap<std::string, ConversionDefinition> ConversionRate;
    TarnexMetagame::PlanetInfo PlanetInfo;
    int MaximumPlanetCratesPerInterval = 0;
    /// Seconds.
    int PlanetCratesInterval = 0;
    std::string DailyFreeCrateType;
    int MaximumMmrForAiIncrease = 0;
    float AiSkillRatingRatio = 0;
    int MinimumSkillRatingForAiRatioEffect = 0;
    TarnexMetagame::RankConfiguration RankConfiguration;

    void Fields(auto&& field) {
        field("SupplyCrateIntervalHours", SupplyCrateIntervalHours);
        field("PlanetCrateWinRequirement", PlanetCrateWinRequirement)("ActionSendInterval", ActionSendInterval);
        field("TimeBuyInterval", TimeBuyInterval)("TimeBuyPremiumPerInterval", TimeBuyPremiumPerInterval);
        field("CrateTimeReduction", CrateTimeReduction)("MaxCrateSlots", MaxCrateSlots);
        field("ConversionRate", ConversionRate)("PlanetInfo", PlanetInfo);
        field("MaximumPlanetCratesPerInterval", MaximumPlanetCratesPerInterval);
        field("PlanetCratesInterval", PlanetCratesInterval)("DailyFreeCrateType", DailyFreeCrateType);
        field("MaximumMmrForAiIncrease", MaximumMmrForAiIncrease)("AiSkillRatingRatio", AiSkillRatingRatio);
        field("MinimumSkillRatingForAiRatioEffect", MinimumSkillRatingForAiRatioEffect);
        field("RankConfiguration", RankConfiguration);
    }
};

/// Entry i holds the total XP that ends level i + 1. The top level is one less than the number of entries.
struct PlayerLevelDefinition {
    int MinimumXP = 0;

    void Fields(auto&& field) { field("MinimumXP", MinimumXP); }
};

/// Entry i holds what it takes to upgrade the ship from level i + 1.
struct ShipLevelDefinition {
    int MinimumPlayerLevel = 0;

    void Fields(auto&& field) { field("MinimumPlayerLevel", MinimumPlayerLevel); }
};

struct AIDeck {
    int MinimumMmr = 0;
    std::vector<std::string> Towers;

    void Fields(auto&& field) { field("MinimumMmr", MinimumMmr)("Towers", Towers); }
};

struct AIDifficulty {
    int MmrMinimum = 0;
    int ShipLevelAdd = 0;
    int TurretLevelAdd = 0;
    float DecisionMakingSkill = 0;
    float DecisionMakingSlowness = 0;
    float TurretShootingSlowness = 0;
    float CheatMoneyPerSecond = 0;
    float Accuracy = 0;
    int MaxActiveTurrets = 0;

    void Fields(auto&& field) {
        field("MmrMinimum", MmrMinimum)("ShipLevelAdd", ShipLevelAdd)("TurretLevelAdd", TurretLevelAdd);
        field("DecisionMakingSkill", DecisionMakingSkill)("DecisionMakingSlowness", DecisionMakingSlowness);
        field("TurretShootingSlowness", TurretShootingSlowness)("CheatMoneyPerSecond", CheatMoneyPerSecond);
        field("Accuracy", Accuracy)("MaxActiveTurrets", MaxActiveTurrets);
    }
};

struct SocialMediaReward {
    std::string RewardName;
    int RewardValue = 0;

    void Fields(auto&& field) { field("RewardName", RewardName)("RewardValue", RewardValue); }
};

struct WinStreakTier {
    /// The crate kind for reaching the tier; may be empty.
    std::string ChestReward;
    /// At 0, a loss on this tier doesn't break the streak.
    int CostToRecover = 0;
    bool IsBronzeCutoff = false;
    bool IsSilverCutoff = false;
    bool IsGoldCutoff = false;

    void Fields(auto&& field) {
        field("ChestReward", ChestReward)("CostToRecover", CostToRecover)("IsBronzeCutoff", IsBronzeCutoff);
        field("IsSilverCutoff", IsSilverCutoff)("IsGoldCutoff", IsGoldCutoff);
    }
};

struct TournamentDefinition {
    /// Also links the definition to an `ActiveTournament`.
    std::string DisplayName;
    int TournamentPointReward = 0;
    int EntryGemCost = 0;
    std::vector<WinStreakTier> Tiers;

    void Fields(auto&& field) {
        field("DisplayName", DisplayName)("TournamentPointReward", TournamentPointReward);
        field("EntryGemCost", EntryGemCost)("Tiers", Tiers);
    }
};

/// The crate kind for the placements after the previous entry's, down to this one's.
struct EventReward {
    int LowestPlacement = 0;
    std::string Reward;

    void Fields(auto&& field) { field("LowestPlacement", LowestPlacement)("Reward", Reward); }
};

struct TournamentConfiguration {
    [[nodiscard]] const TournamentDefinition* Find(std::string_view displayName) const;

    int MinLevelRequired = 0;
    /// Seconds before the end.
    int TooLateToJoin = 0;
    /// Seconds.
    int WinStreakRecoveryTimeout = 0;
    std::vector<TournamentDefinition> Tournaments;
    std::vector<EventReward> EventRewards;

    void Fields(auto&& field) {
        field("MinLevelRequired", MinLevelRequired)("TooLateToJoin", TooLateToJoin);
        field("WinStreakRecoveryTimeout", WinStreakRecoveryTimeout)("Tournaments", Tournaments);
        field("EventRewards", EventRewards);
    }
};

struct ActiveTournament {
    std::string DisplayName;
    std::string ID;

    void Fields(auto&& field) { field("DisplayName", DisplayName)("ID", ID); }
};

struct CurrentTournamentStatus {
    [[nodiscard]] const ActiveTournament* Find(std::string_view id) const;

    std::vector<ActiveTournament> ActiveTournaments;
    bool Active = false;
    std::int64_t NextTournamentStart = 0;
    std::int64_t TournamentEnd = 0;

    void Fields(auto&& field) {
        field("ActiveTournaments", ActiveTournaments)("Active", Active)("NextTournamentStart", NextTournamentStart);
        field("TournamentEnd", TournamentEnd);
    }
};

/// The economy's configuration, the same for every player. The rules only read it.
struct TitleData {
    /// From the stored form: one JSON text per key, but for the plain text of "DailyDealRotation".
    static TitleData New(const Json& raw);
    static TitleData FromWire(const Json& json);
    [[nodiscard]] Json ToStored() const;
    [[nodiscard]] Json ToWire() const;

    OrderedMap<std::string, StringEntityStats> EntityStats;
    OrderedMap<std::string, EntityDefinition> Entities;
    std::vector<AIDeck> AIDecks;
    std::vector<AIDifficulty> AIDifficulties;
    std::vector<PlayerLevelDefinition> PlayerLevels;
    std::vector<ShipLevelDefinition> ShipLevels;
    std::vector<CrateSlotDefinition> CrateSlots;
    /// By `CrateDefinition::Key`.
    OrderedMap<std::string, CrateDefinition> Crates;
    MetagameConfig Config;
    /// The crate kinds that wins award, in turn.
    std::vector<std::string> CrateCycle;
    /// When the daily deals change next. Like `TournamentStatus` and `DayCounter`, the backend sets it by the clock.
    std::string DailyDealRotation;
    std::vector<SocialMediaReward> SocialMediaRewards;
    OrderedMap<std::string, std::vector<LootEntryDefinition>> LootTables;
    CurrentTournamentStatus TournamentStatus;
    TarnexMetagame::PiggybankConfiguration PiggybankConfiguration;
    TarnexMetagame::TournamentConfiguration TournamentConfiguration;
    int DayCounter = 0;

    void Fields(auto&& field) {
        field("EntityStats", EntityStats)("Entities", Entities)("AIDecks", AIDecks)("AIDifficulties", AIDifficulties);
        field("PlayerLevels", PlayerLevels)("ShipLevels", ShipLevels)("CrateSlots", CrateSlots)("Crates", Crates);
        field("Config", Config)("CrateCycle", CrateCycle)("DailyDealRotation", DailyDealRotation);
        field("SocialMediaRewards", SocialMediaRewards)("LootTables", LootTables);
        field("TournamentStatus", TournamentStatus)("PiggybankConfiguration", PiggybankConfiguration);
        field("TournamentConfiguration", TournamentConfiguration)("DayCounter", DayCounter);
    }
};

}  // namespace tarnex::TarnexMetagame
