/*
 * Turns actions into JSON and back, using each class's Fields list for both directions. Reading
 * looks the type up in a fixed table, makes an empty action and lets ReadFields fill it.
 * ActionQueue wraps a batch of written actions in a request, in the order they were queued.
 */
#include "metagame_rules/actions/metagame_action.h"

#include "base/json_record.h"
#include "metagame_rules/actions/actions.h"

namespace tarnex::TarnexMetagame {

using ActionMakers = OrderedMap<std::string, std::shared_ptr<MetagameAction> (*)()>;

// Builds one throwaway instance of each class to learn its Type, so the table's keys can't drift
// from the names that the constructors set.
template <class... Actions>
static ActionMakers MakersOf() {
    return {{Actions().Type, []() -> std::shared_ptr<MetagameAction> { return std::make_shared<Actions>(); }}...};
}

std::shared_ptr<MetagameAction> MetagameAction::FromJson(const Json& json) {
    // Rewards are left out: only the backend and the game server may say what a player has won.
    static const ActionMakers sendable =
        MakersOf<ChangeSkinAction, ChestSpeedupAction, ConsumeDailyCrateAction, ConversionAction,
                 CrateRewardBonusAction, JoinTournamentAction, OpenCrateSlotAction, PlanetCrateAction,
                 PurchaseDailyDealAction, PurchaseSocialMedia, RedeemRankCrateAction, RosterChangeAction,
                 SelectDeckAction, SupplyCrateAction, TournamentQuitAction, UnlockPiggybankAction, UpgradeAction,
                 UseCrateSlotAction, WeeklyLeaderboardAction, WinStreakRecoverAction, CurrencyChangeAction,
                 ResetCampaignAction, StatisticsChangeAction>();
    const std::string type = json.GetString("Type");
    const auto make = sendable.Get(type);
    // The table is the complete list of what is accepted here, so a new client action has to be
    // added to it.
    if (!make) throw JsonError("A client can't send an action of type \"" + type + "\"");
    auto action = make();
    action->ReadFields(json);
    return action;
}

void MetagameAction::ReadFields(const Json& json) {
    // Needed for callers that already know the class, such as MatchRewardAction::FromJson, which
    // does no lookup by type.
    if (json.GetString("Type") != Type) throw JsonError("Expected an action of type " + Type);
    TimeStamp = json.GetInt("TimeStamp");
    for (const Field& field : Fields()) {
        // The variant holds a typed pointer, so visiting it selects the reader that matches the
        // member's type.
        const auto read = [&](auto* target) { json_record::ReadInto(json.Get(field.name), *target); };
        json_record::Within(field.name, [&] { std::visit(read, field.target); });
    }
}

Json MetagameAction::ToJson() const {
    Json json = Json::Object({{"TimeStamp", TimeStamp}, {"Type", Type}});
    // The one list of fields serves reading too, so it can't be const.
    for (const Field& field : const_cast<MetagameAction*>(this)->Fields()) {
        json.Set(field.name, std::visit([](const auto* target) { return json_record::Write(*target); }, field.target));
    }
    return json;
}

Json ActionQueue::ToJson() const {
    Json actions = Json::Array();
    for (const auto& action : Actions) actions.Push(action->ToJson());
    Json json = CloudScriptRequest::ToJson();
    json.Set("ID", ID).Set("Actions", std::move(actions));
    return json;
}

}  // namespace tarnex::TarnexMetagame
