/*
 * Hands out rewards outside of battles: timed crates, the piggybank's contents, a bonus on the
 * latest crate, and direct grants. The crate actions compare a stored time, count or day with the
 * action's stamp or the title's day, and then store the next limit. Planet, supply and rank crates
 * go through GrantLeagueCrate and are also credited to the piggybank. UnlockPiggybankAction later
 * turns that content into a crate override. Apart from GrantRewardsAction, which has no
 * conditions, the actions return a refusal text when a requirement isn't met.
 */
#include "metagame_rules/actions/reward_actions.h"

#include "metagame_rules/model/player.h"

namespace tarnex::TarnexMetagame {
namespace {

using std::to_string;

constexpr std::int64_t kSecondsPerHour = 3600;

// Returns the chosen definition because the variant is picked here, and the piggybank must be
// credited with that same crate.
const CrateDefinition& GrantLeagueCrate(Player& player, std::string_view type, const std::string& reason) {
    const CrateDefinition& crate = CrateDefinition::PickVariant(player, type);
    player.GrantCrate(crate.Type, crate.Variant, reason);
    return crate;
}

void FillOverride(CrateOverrideState& state, const PiggybankLevel& level, const Piggybank& vault) {
    // Both lists are emptied first, so nothing from an earlier override is mixed into this one.
    state.OverridenCurrencies.Clear();
    for (const RewardGrant& grant : level.CurrencyGrants) {
        state.OverridenCurrencies.Add(std::make_shared<CrateRewardGrant>(grant.id, grant.count));
    }
    state.OverridenItems.Clear();
    for (const auto& grant : vault.Contents.GetAll()) {
        const std::string& table = grant->ID.Value();
        // Contents may hold the same table several times, while GetNumCardGrantsFor answers for
        // the table as a whole. Contents of A, B, A therefore give two entries; without the test,
        // A would be added twice.
        if (state.OverridenItems.Find([&](const CrateRewardGrant& other) { return other.ID.Value() == table; }))
            continue;
        state.OverridenItems.Add(std::make_shared<CrateRewardGrant>(table, vault.GetNumCardGrantsFor(table)));
    }
}

}  // namespace

std::string PlanetCrateAction::Execute(Player& player) {
    const MetagameConfig& config = player.TitleData->Config;
    PlayerPlanetCrateStatus& status = player.UserReadOnlyData.PlanetCrateStatus.Value;
    Logger::LogInfo("progress: " + to_string(status.PlanetProgress.Value()) +
                    " max: " + to_string(config.PlanetCrateWinRequirement));
    if (status.PlanetProgress.Value() < config.PlanetCrateWinRequirement) return "Player didn't have enough wins yet.";
    // The comparison is strict, so the count isn't cleared until one second after the reset time.
    if (status.NextResetTime.Value() < TimeStamp) status.UnlockCount.Set(0);
    if (status.UnlockCount.Value() >= config.MaximumPlanetCratesPerInterval) {
        return "Player has unlocked the max number of planets per day, and the day hasn't rolled over yet";
    }

    // The interval starts with its first crate, so this has to come before the count is raised.
    // With an interval of 86400, a first crate at 1000 sets the reset time to 87400, and later
    // crates in the interval don't move it.
    if (status.UnlockCount.Value() == 0)
        status.NextResetTime.Set(std::int64_t{TimeStamp} + config.PlanetCratesInterval);
    status.UnlockCount.Add(1);
    Logger::LogInfo("giving crate and resetting progress");
    // Progress beyond the requirement is dropped, not carried over: 12 of 10 still becomes 0.
    status.PlanetProgress.Set(0);
    Piggybank::AddToPiggybank(player, GrantLeagueCrate(player, "PlanetCrate", "PlanetCrate"), TimeStamp);
    return {};
}

std::string SupplyCrateAction::Execute(Player& player) {
    DLong& nextTime = player.UserReadOnlyData.NextSupplyCrateTimeSeconds.Value;
    // A stamp equal to the stored time is still refused.
    if (TimeStamp <= nextTime.Value()) return "Supply chest time interval has not been passed yet.";

    // Single precision puts the time on a multiple of 128 seconds, on client and backend alike.
    const std::int64_t exact = TimeStamp + player.TitleData->Config.SupplyCrateIntervalHours * kSecondsPerHour;
    // For current Unix times, 1,700,000,050 is stored as 1,700,000,000 and 1,700,000,100 as
    // 1,700,000,128, so the wait can be up to 64 seconds shorter or longer than configured.
    // Rounding in a wider type on one side would make the two sides disagree.
    nextTime.Set(MathI::Round(static_cast<float>(exact)));
    Piggybank::AddToPiggybank(player, GrantLeagueCrate(player, "VideoCrate", "SupplyCrate"), TimeStamp);
    return {};
}

std::string ConsumeDailyCrateAction::Execute(Player& player) {
    const TitleData& title = *player.TitleData;
    DInt& lastDay = player.UserReadOnlyData.DailyDealHistory.Value.LastFreeCrateRedeem;
    if (lastDay.Value() >= title.DayCounter) return "Player has already consumed the daily free crate for today.";

    player.GrantCrate(title.Config.DailyFreeCrateType, "", "DailyCrate");
    // Storing the title's day counter refuses another claim until the counter rises. Unlike the
    // planet, supply and rank crates, this one isn't credited to the piggybank.
    lastDay.Set(title.DayCounter);
    return {};
}

std::string RedeemRankCrateAction::Execute(Player& player) {
    if (!Rank) return "No rank provided!";
    const RankTier& tier = *RankConfiguration::GetPlayerRank(player, Rank, true);
    // One redeem time is shared by the ranks, so claiming for one rank delays the others as well.
    DLong& nextTime = player.UserReadOnlyData.RankStatus.Value.NextCrateRedeem;
    if (TimeStamp < nextTime.Value()) {
        return "Player isn't allowed to redeem another crate for rank " + *Rank + " until " +
               to_string(nextTime.Value());
    }

    const CrateDefinition& crate = GrantLeagueCrate(player, tier.RewardCrate, "RankCrate");
    // Counted from this claim, not from the previous due time, so intervals that went unclaimed
    // don't add up.
    nextTime.Set(std::int64_t{TimeStamp} + tier.RewardInterval);
    Piggybank::AddToPiggybank(player, crate, TimeStamp);
    return {};
}

std::string UnlockPiggybankAction::Execute(Player& player) {
    Piggybank& vault = player.UserReadOnlyData.PiggybankStatus.Value;
    const auto& levels = player.TitleData->PiggybankConfiguration.Levels;
    const int index = vault.Level.Value();
    // Also reached after the last level has been unlocked: with 5 levels, unlocking index 4 raises
    // the stored level to 5, which is refused from then on.
    if (index < 0 || index >= std::ssize(levels)) {
        return "Piggybank level out of range! Requested level " + to_string(index) + " but there are only " +
               to_string(levels.size()) + " levels";
    }
    const PiggybankLevel& level = levels[index];
    DInt& gems = player.PremiumCurrency();
    if (gems.Value() < level.UnlockCost) {
        return "Player only has " + to_string(gems.Value()) + " currency but needs " + to_string(level.UnlockCost);
    }
    if (const int cards = vault.GetTotalCardGrants(); cards < level.MaxCards) {
        return "Piggybank wasn't filled yet! Current contents " + to_string(cards) + " / " + to_string(level.MaxCards);
    }
    // The deadline itself is already too late. This is the last check, and nothing has been
    // changed or charged up to here.
    if (TimeStamp >= vault.ExpirationTime.Value()) {
        return "Piggybank already expired at " + to_string(vault.ExpirationTime.Value());
    }

    gems.Subtract(level.UnlockCost, "UnlockPiggybank", Json::Object({{"PiggyLevel", index}}));
    // Reads the vault's contents, so it has to come before they are cleared, and it comes before
    // the grant so that the override is in place for the "Overriden" crate.
    FillOverride(player.UserReadOnlyData.CurrentCrateOverride.Value, level, vault);
    vault.Contents.Clear();
    player.GrantCrate("VaultCrate", "Overriden", "Piggybank");
    vault.Level.Add(1);
    // The next level starts with no contents and no deadline.
    vault.ExpirationTime.Set(Piggybank::kNoDeadline);
    return {};
}

std::string CrateRewardBonusAction::Execute(Player& player) {
    const bool isCurrency = RewardType == "Currency";
    if (!isCurrency && RewardType != "Item") return "Invalid reward type: " + RewardType;
    LatestCrateRewards& latest = player.UserReadOnlyData.LatestCrate.Value;
    // RewardID is an index into the list that RewardType selects, so the same number can mean a
    // currency or an item.
    const auto& grants = isCurrency ? latest.CurrencyGrants : latest.ItemGrants;
    if (RewardID < 0 || RewardID >= grants.Count()) {
        return "Reward id " + RewardType + "-" + to_string(RewardID) + " out of range!";
    }

    const CrateRewardGrant& grant = grants.Get(RewardID);
    if (isCurrency) {
        player.UserVirtualCurrency.Get(grant.ID.Value()).Add(grant.Count.Value(), "CreateRewardBonus");
    } else {
        player.GrantItem(grant.ID.Value(), grant.Count.Value(), "CrateBonusItem");
    }
    // Both lists are emptied, whichever one was used, so a second bonus for the same crate fails
    // the range check. It has to wait until the grant is paid, since `grant` refers into one of
    // them.
    latest.CurrencyGrants.Clear();
    latest.ItemGrants.Clear();
    return {};
}

GrantRewardsAction::GrantRewardsAction(RewardGrants itemGrants, RewardGrants currencyGrants, std::string reason,
                                       std::string subReason)
    : MetagameAction("GrantRewardsAction"),
      subReason(std::move(subReason)),
      itemGrants(std::move(itemGrants)),
      currencyGrants(std::move(currencyGrants)),
      reason(std::move(reason)) {}

// Pays the currencies first and then the items, and always reports success. The action's own
// reason is recorded for currencies, while items get a fixed one.
std::string GrantRewardsAction::Execute(Player& player) {
    for (const auto& [key, grant] : currencyGrants) {
        player.UserVirtualCurrency.Get(grant.id).Add(grant.count, reason, Json::Object({{"SubSource", subReason}}));
    }
    for (const auto& [key, grant] : itemGrants) player.GrantItem(grant.id, grant.count, "GrantRewardsActionItem");
    return {};
}

}  // namespace tarnex::TarnexMetagame
