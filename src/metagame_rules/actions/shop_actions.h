#pragma once

#include "metagame_rules/actions/metagame_action.h"

namespace tarnex::TarnexMetagame {

/// Buys an amount of another currency with gems.
class ConversionAction : public MetagameAction {
public:
    explicit ConversionAction(std::string currencyCode = {}, int requiredNumberOfCurrency = 0)
        : MetagameAction("ConversionAction"),
          CurrencyCode(std::move(currencyCode)),
          RequiredNumberOfCurrency(requiredNumberOfCurrency) {}
    std::string Execute(Player& player) override;

    std::string CurrencyCode;
    int RequiredNumberOfCurrency;

private:
    std::vector<Field> Fields() override {
        return {{"CurrencyCode", &CurrencyCode}, {"RequiredNumberOfCurrency", &RequiredNumberOfCurrency}};
    }
};

/// Marks a deal of the rotation `id` as sold. The purchase itself goes through the catalog.
class PurchaseDailyDealAction : public MetagameAction {
public:
    explicit PurchaseDailyDealAction(std::string id = {}, int card = 0)
        : MetagameAction("PurchaseDailyDealAction"), id(std::move(id)), card(card) {}
    std::string Execute(Player& player) override;

    std::string id;
    int card;

private:
    std::vector<Field> Fields() override { return {{"id", &id}, {"card", &card}}; }
};

/// Claims the one-time gems for following one of the game's pages.
class PurchaseSocialMedia : public MetagameAction {
public:
    explicit PurchaseSocialMedia(std::string socialMediaId = {})
        : MetagameAction("PurchaseSocialMedia"), socialMediaId(std::move(socialMediaId)) {}
    std::string Execute(Player& player) override;

    std::string socialMediaId;

private:
    std::vector<Field> Fields() override { return {{"socialMediaId", &socialMediaId}}; }
};

}  // namespace tarnex::TarnexMetagame
