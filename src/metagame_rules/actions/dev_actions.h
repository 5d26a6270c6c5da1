/*
 * Declares three actions that set player values outright instead of earning or spending them. They
 * can be read from a client's JSON like ordinary actions, so the refusal has to happen in Execute.
 */
#pragma once

#include "metagame_rules/actions/metagame_action.h"

namespace tarnex::TarnexMetagame {

// Cheats, refused unless the account is a developer's.

/// Sets the balance of the currency `type`.
class CurrencyChangeAction : public MetagameAction {
public:
    explicit CurrencyChangeAction(std::string type = {}, int value = 0)
        : MetagameAction("CurrencyChangeAction"), type(std::move(type)), value(value) {}
    std::string Execute(Player& player) override;

    std::string type;
    int value;

private:
    std::vector<Field> Fields() override { return {{"type", &type}, {"value", &value}}; }
};

/// Sets the statistic `key`.
class StatisticsChangeAction : public MetagameAction {
public:
    explicit StatisticsChangeAction(std::string key = {}, int value = 0)
        : MetagameAction("StatisticsChangeAction"), key(std::move(key)), value(value) {}
    std::string Execute(Player& player) override;

    std::string key;
    int value;

private:
    std::vector<Field> Fields() override { return {{"key", &key}, {"value", &value}}; }
};

// Puts the campaign level back to 0. It has no parameters, so it keeps the base class's empty
// Fields and sends just the stamp and the type.
class ResetCampaignAction : public MetagameAction {
public:
    ResetCampaignAction() : MetagameAction("ResetCampaignAction") {}
    std::string Execute(Player& player) override;
};

}  // namespace tarnex::TarnexMetagame
