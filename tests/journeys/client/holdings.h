#pragma once

#include <map>
#include <memory>
#include <string>

#include "base/json.h"
#include "journeys/client/journey.h"
#include "metagame/client_player_loader.h"
#include "metagame/metagame_system.h"
#include "metagame_rules/model/player.h"
#include "startup/game_restart_manager.h"

// What the player holds, and whether the backend holds the same.

namespace tarnex::journey {

/// For `Setup::editNewAccount`: the new account starts with this many copies of the card.
inline void SetCopies(Json& account, const std::string& card, int copies) {
    Json inventory = Json::Array();
    for (const Json& item : account.At("UserInventory").Items()) {
        if (item.At("ItemId").AsString() != card) inventory.Push(item);
    }
    inventory.Push(Json::Object({{"ItemId", card}, {"RemainingUses", copies}}));
    account.Set("UserInventory", inventory);
}

/// Balances and copies of cards, to compare with what the backend has.
inline std::map<std::string, int> Holdings() {
    const auto& me = *ClientPlayerLoader::Player();
    std::map<std::string, int> holdings{{"SO", me.SoftCurrency().Value()}, {"PR", me.PremiumCurrency().Value()}};
    for (const auto& item : me.UserInventory.GetAll()) holdings[item->ItemId] += item->RemainingUses.Value();
    return holdings;
}

inline Sequence SendActions() {
    const auto sent = std::make_shared<bool>(false);
    Singletons::MainInstance().Get<MetagameSystem>()->SendQueueASAP(Callback<>::Unowned([sent] { *sent = true; }));
    co_await WaitFor("the actions to be sent", [sent] { return *sent; });
}

/// Sends what is queued and loads the player from the backend again, as a new session would.
inline Sequence LogInAgain() {
    co_await SendActions();
    Singletons::MainInstance().Get<GameRestartManager>()->InitiateGameRestart(RestartCause::SessionTimeout);
    co_await WaitFor("the player to go", [] { return !ClientPlayerLoader::Player(); });
    co_await WaitForMenu();
}

inline Sequence ExpectBackendAgrees(Where where = Where::current()) {
    const auto before = Holdings();
    co_await LogInAgain();
    Expect(Holdings() == before, "the backend to have what was shown", where);
}

}  // namespace tarnex::journey
