#pragma once

#include "metagame_rules/actions/metagame_action.h"
#include "metagame_rules/model/crate_definition.h"

namespace tarnex::TarnexMetagame {

/// Claims the league crate for collected stars.
class PlanetCrateAction : public MetagameAction {
public:
    PlanetCrateAction() : MetagameAction("PlanetCrateAction") {}
    std::string Execute(Player& player) override;
};

/// Claims the crate for watching a video.
class SupplyCrateAction : public MetagameAction {
public:
    SupplyCrateAction() : MetagameAction("SupplyCrateAction") {}
    std::string Execute(Player& player) override;
};

class ConsumeDailyCrateAction : public MetagameAction {
public:
    ConsumeDailyCrateAction() : MetagameAction("ConsumeDailyCrateAction") {}
    std::string Execute(Player& player) override;
};

/// Claims the periodic crate of the membership `Rank`.
class RedeemRankCrateAction : public MetagameAction {
public:
    explicit RedeemRankCrateAction(std::optional<std::string> rank = {})
        : MetagameAction("RedeemRankCrateAction"), Rank(std::move(rank)) {}
    std::string Execute(Player& player) override;

    std::optional<std::string> Rank;

private:
    std::vector<Field> Fields() override { return {{"Rank", &Rank}}; }
};

/// Buys the full vault.
class UnlockPiggybankAction : public MetagameAction {
public:
    UnlockPiggybankAction() : MetagameAction("UnlockPiggybankAction") {}
    std::string Execute(Player& player) override;
};

/// Grants one reward of the latest crate again. `RewardType` is "Currency" or "Item", `RewardID` an index.
class CrateRewardBonusAction : public MetagameAction {
public:
    explicit CrateRewardBonusAction(int rewardID = 0, std::string rewardType = {})
        : MetagameAction("CrateRewardBonusAction"), RewardType(std::move(rewardType)), RewardID(rewardID) {}
    std::string Execute(Player& player) override;

    std::string RewardType;
    int RewardID;

private:
    std::vector<Field> Fields() override { return {{"RewardType", &RewardType}, {"RewardID", &RewardID}}; }
};

/// Mirrors on the client the loot that the backend has granted. Never sent.
class GrantRewardsAction : public MetagameAction {
public:
    GrantRewardsAction(RewardGrants itemGrants, RewardGrants currencyGrants, std::string reason, std::string subReason);
    std::string Execute(Player& player) override;

    std::string subReason;

private:
    std::vector<Field> Fields() override { return {{"subReason", &subReason}}; }

    RewardGrants itemGrants;
    RewardGrants currencyGrants;
    std::string reason;
};

}  // namespace tarnex::TarnexMetagame
