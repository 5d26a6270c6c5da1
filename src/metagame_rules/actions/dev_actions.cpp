/*
 * Carries out the developer actions, which overwrite values directly. Each Execute asks
 * IsDeveloper first and returns a refusal before it touches the player.
 */
#include "metagame_rules/actions/dev_actions.h"

#include "metagame_rules/model/player.h"

namespace tarnex::TarnexMetagame {

// The flag is read from the player's own data, not from the action, so nothing in the action's
// JSON can set it.
static bool IsDeveloper(const Player& player) { return player.UserReadOnlyData.DevOptions.Value.IsDev; }

std::string CurrencyChangeAction::Execute(Player& player) {
    if (!IsDeveloper(player)) return "Non-developer attempted to override their " + type + " currency D:<";
    player.UserVirtualCurrency.Get(type).Set(value, "DeveloperCurrencyChange");
    return {};
}

std::string StatisticsChangeAction::Execute(Player& player) {
    if (!IsDeveloper(player)) return "Non-developer attempted to override statistics D:<";
    player.Statistic(key).Set(value);
    return {};
}

std::string ResetCampaignAction::Execute(Player& player) {
    if (!IsDeveloper(player)) return "Non-developer attempted to reset their campaign >:O";
    player.UserReadOnlyData.CampaignLevel.Value.Set(0);
    return {};
}

}  // namespace tarnex::TarnexMetagame
