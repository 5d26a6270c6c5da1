/*
 * Runs the three shop purchases against the player's balances and claim records. Each Execute
 * makes its refusal checks before it pays or marks the purchase, and returns an empty string on
 * success or the reason for a refusal. A reason matters beyond its text, since the action queue
 * stops at the first one.
 */
#include "metagame_rules/actions/shop_actions.h"

#include <limits>

#include "metagame_rules/model/player.h"

namespace tarnex::TarnexMetagame {

std::string ConversionAction::Execute(Player& player) {
    if (!CurrencyConstants::HasCurrencyCode(CurrencyCode) || !player.UserVirtualCurrency.Contains(CurrencyCode)) {
        return "Passed in a invalid currency code.";
    }
    DInt& balance = player.UserVirtualCurrency.Get(CurrencyCode);
    const int amount = RequiredNumberOfCurrency;
    // Testing for a negative amount first keeps the subtraction from overflowing. With an amount
    // of 100 the limit is 2147483547, so a balance of 2147483548 is refused and one of 2147483547
    // just fits.
    if (amount < 0 || balance.Value() > std::numeric_limits<int>::max() - amount) {
        return "Conversion amount out of range: " + std::to_string(amount);
    }
    // The price comes from the player's data, not from the action, which carries only the currency
    // and the amount.
    const int price = ConversionRate::GetRequiredNumberOfGems(player, CurrencyCode, amount);
    if (player.PremiumCurrency().Value() < price) return "User did not have enough gems for the conversion.";

    player.PremiumCurrency().Subtract(price, "ExchangeOut");
    balance.Add(amount, "ExchangeIn");
    return {};
}

std::string PurchaseDailyDealAction::Execute(Player& player) {
    DailyDealAvailability& deals = player.UserReadOnlyData.DailyDealHistory.Value;
    if (id != deals.Id.Value()) {
        for (const auto& flag : deals.Availability.GetAll()) flag->Set(true);
        deals.Id.Set(id);
    }
    // True means that the card is still on sale in this rotation.
    DBool& available = deals.Availability.Get(card);
    if (!available.Value()) return "User already bought this daily deal today";
    available.Set(false);
    return {};
}

std::string PurchaseSocialMedia::Execute(Player& player) {
    auto& claimed = player.UserReadOnlyData.SocialMediaRewards.Value;
    if (claimed.Find([&](const DString& id) { return id.Value() == socialMediaId; })) {
        Logger::LogError("Potential player hacking detected with odd SocialMediaReward behavior");
        return "Reward not given";
    }
    const auto& rewards = player.TitleData->SocialMediaRewards;
    // Matches the id against RewardName, so the size of the payout is read from the title data.
    const auto reward = std::ranges::find(rewards, socialMediaId, &SocialMediaReward::RewardName);
    if (reward == rewards.end()) {
        Logger::LogError("Player tried to buy a reward that didn't exist in titledata: " + socialMediaId);
        return "Reward not found";
    }

    player.PremiumCurrency().Add(reward->RewardValue, "SocialMediaReward", Json::Object({{"Network", socialMediaId}}));
    claimed.Add(std::make_shared<DString>(socialMediaId));
    return {};
}

}  // namespace tarnex::TarnexMetagame
