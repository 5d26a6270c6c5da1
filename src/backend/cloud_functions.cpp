/*
 * Runs the functions that a client calls by name. Handle looks the name up in a table, calls what
 * it finds, and puts a Failure into the result as an error, with the rules' log beside it. Batches
 * of actions and crate openings go through a stored answer, so that a repeat changes nothing a
 * second time. ApplyActionsTo is a second way into the same batch code, for an account that its
 * caller has loaded and whose writes the caller holds back.
 */
#include "backend/calls.h"
#include "backend/leaderboards.h"
#include "backend/loot.h"
#include "base/json_record.h"
#include "metagame_rules/metagame_manager.h"

// A function saves the player as its last step that can fail, so one that throws has changed nothing.

namespace tarnex::backend {
namespace {

Json GetPlayerData(World& world, const Caller& caller, const Json& /*parameter*/) {
    Account account = world.Load(caller.playerId);
    world.Save(account);
    return account->Write(rules::Form::Wire);
}

/// An action that a client may not send ends the batch, as one that the rules refuse does.
Json ApplyBatchTo(World& world, Account& account, const std::vector<Json>& batch, Writes* held) {
    Json outcome = Json::Object();
    rules::ActionList actions;
    try {
        // Stops at the first action that can't be read. The ones before it are in the list by
        // then, so its size is the position of the bad one, counted from 0: if the third of five
        // is malformed, the message names action 2 and two actions run.
        for (const Json& action : batch) actions.push_back(rules::MetagameAction::FromJson(action));
    } catch (const Failure& failure) {
        outcome.Set("Malformed", "Action " + std::to_string(actions.size()) + " was refused: " + failure.what());
    }
    outcome.Set("Applied", account.Manager().ExecuteActionQueue(actions));
    world.Save(account, held);
    return outcome;
}

/// The one error that leaves changes behind: the actions before it stay applied.
void FailIfMalformed(const Json& outcome) {
    if (outcome.Has("Malformed")) Fail(outcome.GetString("Malformed"));
}

Json ApplyActions(World& world, const Caller& caller, const Json& parameter) {
    const std::string key = BatchKey(parameter);
    // The work returns a malformed batch's outcome instead of throwing, so that this too is
    // stored. The check comes after, on the first run and on each repeat, and a client that sends
    // the batch again gets the same error without its good actions being applied twice.
    Json outcome = OncePerLogin(world, caller, key, [&] {
        Account account = world.Load(caller.playerId);
        return ApplyBatchTo(world, account, parameter.At("Actions").Items(), nullptr);
    });
    FailIfMalformed(outcome);
    return outcome;
}

Json OpenHeldCrates(World& world, const Caller& caller, const Json& /*parameter*/) {
    // Loading, opening and saving all sit inside the work, so another attempt with the same
    // request id gets the first loot back and opens no more crates.
    return OncePerRequest(world, caller, "crates", [&] {
        Account account = world.Load(caller.playerId);
        Json loot = OpenCrates(world.content, *account.player, world.Now()).ToJson();
        world.Save(account);
        return loot;
    });
}

Json GetSecurePacket(World& world, const Caller& caller, const Json& /*parameter*/) {
    return json_record::Write(world.keys.IssueMatchTicket(caller.playerId, world.Now()));
}

Json GetTime(World& world, const Caller& /*caller*/, const Json& /*parameter*/) { return world.Now(); }

/// The cards that the player's battles bring, as their own profile lists them: the selected deck's, then each owned
/// card that every deck brings and that the collection shows.
Json CurrentDeckOf(const World& world, const rules::Player& player) {
    Json cards = Json::Array();
    const rules::PlayerData& data = player.UserReadOnlyData;
    // The selected deck's empty slots are left out, so the list can be shorter than the deck.
    for (const auto& card : At(data.Decks.Value.GetAll(), data.SelectedDeck.Value.Value())->All()) {
        if (!card->Value().empty()) cards.Push(card->Value());
    }
    for (const auto& [id, definition] : world.content.title.Entities) {
        if (definition.IncludedAutomatically && !definition.HiddenFromRoster && player.FindItem(id)) cards.Push(id);
    }
    return cards;
}

/// The player's own client writes the history, so it is checked before another's is given it.
Json CardHistoryOf(World& world, const Caller& caller, const Account& account) {
    const auto data =
        Handle(world, caller, GetUserDataRequest{.Keys = {"CardHistory"}, .PlayFabId = account.Id()}).Data;
    try {
        const Json history = Json::Parse(data.Get("CardHistory").Value);
        // The history is built anew from the members named here, so nothing else that the client
        // stored gets through. Cards that the account doesn't own are dropped; a match that loses
        // all its entries this way stays, with an empty list.
        Json matches = Json::Array();
        for (const Json& match : history.At("matches").Items()) {
            Json entries = Json::Array();
            for (const Json& entry : match.At("entries").Items()) {
                const std::string card = entry.GetString("name");
                if (account->FindItem(card))
                    entries.Push(Json::Object({{"name", card}, {"count", entry.GetInt("count")}}));
            }
            matches.Push(Json::Object({{"age", match.GetInt("age")}, {"entries", entries}}));
        }
        return Json::Object({{"matches", matches}});
    } catch (const JsonError&) {
        // One bad value costs the whole history, not just its match. The profile is still sent,
        // with null in this place.
        return nullptr;
    }
}

Json GetPlayerProfile(World& world, const Caller& caller, const Json& parameter) {
    // The parameter names the player to show, who need not be the caller. The account is only read
    // here and never saved.
    const Account account = world.Load(parameter.At("PlayfabId").AsString());
    Json inventory = Json::Array();
    for (const auto& item : account->UserInventory.GetAll()) {
        // Crates are held in the same inventory as cards, but a profile doesn't list them.
        if (world.content.IsCrateKind(item->ItemId)) continue;
        inventory.Push(Json::Object({{"Name", item->ItemId}, {"Level", item->CustomData.Level.Value()}}));
    }
    const PlayerProfileModel profile = ReadProfile(world, account.Id(), {.ShowStatistics = true});
    return Json::Object({{"CardHistory", CardHistoryOf(world, caller, account)},
                         {"CurrentDeck", CurrentDeckOf(world, *account.player)},
                         {"PlayerStatistics", json_record::Write(profile.Statistics)},
                         {"PlayerInventory", inventory},
                         {"DisplayName", account->AccountInfo.TitleInfo.DisplayName}});
}

// The names that a request may use, matched exactly. All functions share one signature, which is
// why some take parameters that they ignore.
const OrderedMap<std::string, Json (*)(World&, const Caller&, const Json&)> kFunctions = {
    {"getPlayerData", GetPlayerData},     {"applyActions", ApplyActions}, {"openCrates", OpenHeldCrates},
    {"getSecurePacket", GetSecurePacket}, {"getTime", GetTime},           {"getPlayerProfile", GetPlayerProfile},
};

}  // namespace

// An ID of 17 gives "batch 17". Within one login the ID alone tells batches apart: a second batch
// with a used ID gets the first one's answer, whatever its actions are.
std::string BatchKey(const Json& parameter) { return "batch " + std::to_string(parameter.At("ID").AsInt()); }

ExecuteCloudScriptResult ApplyActionsTo(World& world, Account& account, const Json& parameter, Writes& held,
                                        std::string& answer) {
    ExecuteCloudScriptResult result{.FunctionName = "applyActions"};
    // This path may run beside other requests, so it collects the log in an object of its own and
    // not through `world`. It has to exist before the batch runs.
    RulesLogHere log;
    // Outside the try: a Failure from the batch itself leaves this function with `answer` unset,
    // and only a malformed action becomes an error in the result.
    Json outcome = ApplyBatchTo(world, account, parameter.At("Actions").Items(), &held);
    // Taken before the check, so that a malformed batch has an answer to store as well, and before
    // the outcome is moved into the result.
    answer = outcome.Dump();
    try {
        FailIfMalformed(outcome);
        result.FunctionResult = std::move(outcome);
    } catch (const Failure& failure) {
        result.Error = {.Error = "FunctionFailed", .Message = failure.what()};
    }
    result.Logs = log.Take();
    return result;
}

ExecuteCloudScriptResult Handle(World& world, const Caller& caller, const ExecuteCloudScriptRequest& request) {
    const auto function = kFunctions.Get(request.FunctionName);
    // Outside the try below, so an unknown name refuses the request itself and is not reported as
    // a function that failed.
    Require(function, PlayFabErrorCode::CloudScriptNotFound, "There is no such cloud function");

    ExecuteCloudScriptResult result{.FunctionName = request.FunctionName};
    try {
        result.FunctionResult = function(world, caller, request.FunctionParameter);
    } catch (const Failure& failure) {
        result.Error = {.Error = "FunctionFailed", .Message = failure.what()};
    }
    // Taken after a failure too, so the client also gets the log of a call that went wrong.
    result.Logs = world.TakeRulesLog();
    return result;
}

}  // namespace tarnex::backend
