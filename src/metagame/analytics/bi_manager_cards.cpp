/*
 * Records card, crate and reward events, which draw on the player's model and the entity database.
 * FollowPlayer stores the player, and PlayerLevel reads the level from it afresh whenever an event
 * needs one. The Require methods come first in each card event, so a refused card or level sends
 * nothing.
 */
#include "battle/entities/entity_db.h"
#include "battle/match/stats/stat.h"
#include "metagame/analytics/bi_manager.h"
#include "metagame_rules/actions/actions.h"
#include "metagame_rules/actions/match_reward_action.h"
#include "metagame_rules/model/player.h"

namespace tarnex {

// The operations of BIManager that need the player's state.

void BIManager::FollowPlayer(const std::shared_ptr<TarnexMetagame::Player>& loaded) {
    player = loaded;
    // Without a "Level" statistic at this moment there is no level-up subscription, though
    // PlayerLevel looks the statistic up again at each call.
    if (auto* level = TarnexMetagame::StatGetter::GetValueByName(loaded->PlayerStatistics, "Level")) {
        level->OnChangedValue.ClientEvt.Add([this](int value) { RecordPlayerLevelUp(value); }, lifetime);
    }
}

int BIManager::PlayerLevel() const {
    const auto loaded = player.lock();
    const auto* level =
        loaded ? TarnexMetagame::StatGetter::GetValueByName(loaded->PlayerStatistics, "Level") : nullptr;
    return level ? level->Value() : 0;
}

bool BIManager::RequireCard(const EntityPtr& card) const {
    if (!card) LogWarning("No card object provided to the BI event");
    // The null test must come first, because the id is read through the card.
    return card && Require(card->ID(), "Null or empty card ID provided to BI event");
}

bool BIManager::RequirePlayerLevel() const {
    if (PlayerLevel() < 1) LogWarning("Bad player level provided to BI event: %", PlayerLevel());
    return PlayerLevel() >= 1;
}

void BIManager::RecordBattleRewards(const TarnexMetagame::MatchRewardAction& rewardAction) {
    // A reward without a crate records nothing.
    if (const auto* crate = rewardAction.CrateRewarded()) RecordCrateEarned(crate->Key());
}

void BIManager::RecordCratesOpened(const std::vector<std::string>& crateIds, const TarnexMetagame::LootGrants& loot) {
    if (crateIds.empty()) return LogWarning("Null or empty crate ID list provided to BI event");
    for (const std::string& crateId : crateIds) {
        SendDesign("CrateOpen:" + crateId);
        SendEngine("CrateOpen", {{"crateId", crateId}});
    }
    // The loot is one sum for all the crates, so its currency is booked under the first. Crates
    // "a" and "b" with 200 "SO" give two "CrateOpen" events and one earning of 200 coins under
    // "a".
    for (const auto& [code, grant] : loot.CurrencyGrants) {
        if (const auto currency = CurrencyOfCode(code)) {
            RecordCurrencyEarned(grant.count, *currency, CurrencyEarnReason::Crate, {{"crate", crateIds.front()}});
        }
    }
    const Ref<EntityDB> entities = Singletons().TryGet<EntityDB>();
    // Without the entity database only the card events are lost; crates and currency have been
    // recorded by now.
    if (!entities) return;
    for (const auto& [id, grant] : loot.ItemGrants) {
        // Granted items whose id is not in the database are skipped without a warning.
        if (const EntityPtr card = entities->All().Get(id)) RecordCardsEarned(card, grant.count);
    }
}

void BIManager::RecordCardsEarned(const EntityPtr& card, int amount) {
    if (!RequireCard(card)) return;
    SendDesign("CardsEarned:" + card->ID(), amount);
    SendEngine("CardsEarned", {{"card_id", card->ID()}, {"amount", amount}});
}

void BIManager::RecordCardUpgrade(const EntityPtr& card) {
    if (!RequireCard(card)) return;
    const int level = card->PlayerData() ? card->PlayerData()->CustomData.Level.Value() : 0;
    // The level is the one the card has now, so the smallest that an upgrade can lead to is 2. A
    // card without player data counts as 0 and is refused too.
    if (level < 2) return LogWarning("Bad card level provided to BI event: %", level);
    if (!RequirePlayerLevel()) return;
    SendDesign(LogFormatter::Log("CardUpgrade:", card->ID(), ":", level));
    SendEngine("CardUpgrade", {{"cardId", card->ID()}, {"level", level}, {"playerLevel", PlayerLevel()}});

    // The upgrade itself has been sent by this point, so a missing stat costs only the record of
    // the coins spent.
    const auto cost = Assets::Load<Stat>("UpgradeCost");
    if (!cost) return LogWarning("Unable to load stat object: %", "Data/Stats/UpgradeCost");
    RecordCurrencySpent(RoundToInt(card->GlobalStats().value().ByLevel(cost, level)), CurrencyDefinition::Coin,
                        CurrencySpendReason::CardUpgrade, {{"card", card->ID()}});
}

void BIManager::RecordCardUnlock(const EntityPtr& card) {
    if (!RequireCard(card) || !RequirePlayerLevel()) return;
    SendDesign("CardUnlock:" + card->ID());
    SendEngine("CardUnlock", {{"cardId", card->ID()}, {"playerLevel", PlayerLevel()}});
}

}  // namespace tarnex
