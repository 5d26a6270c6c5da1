/*
 * Builds analytics events and sends them over two channels. A design event folds its details into
 * a colon-separated name with at most one number, while an engine event has a name and optional
 * Json fields: the start of a match in mode "duel" is "Match:duel:Start" in the one and
 * "Match:Start" with mode "duel" in the other. The Record methods check their input and leave the
 * on/off switches to the Send methods. Currency spent and earned meets in RecordMovement, which
 * sends a resource event where others send a design event.
 */
#include "metagame/analytics/bi_manager.h"

#include "foundation/logging/developer_option.h"
#include "metagame/client_player_loader.h"
#include "metagame_rules/protocol/backend_records.h"
#include "platform/analytics.h"

namespace tarnex {
namespace {

constexpr const char* kNoTutorialId = "Null or empty tutorial ID provided to BI event";

// Cuts to two decimals and does not round: 1.239 becomes 123.9, then 123, then 1.23.
float Hundredths(float seconds) { return static_cast<float>(TruncateToInt(seconds * 100)) / 100; }

/// What a currency was exchanged for, and the key of the metadata that names it.
struct ItemKind {
    std::string_view type;
    std::string_view key;
};

// The key must be the one that callers put into their metadata, such as "card" from
// RecordCardUpgrade. Otherwise the lookup misses and the item is reported with the fallback text.
ItemKind ItemKindOf(CurrencySpendReason reason) {
    switch (reason) {
        case CurrencySpendReason::CratePurchase: return {"crate", "crate"};
        case CurrencySpendReason::StoreItem: return {"purchase", "itemId"};
        case CurrencySpendReason::CrateUnlock: return {"unlock", "crate"};
        case CurrencySpendReason::CardUpgrade: return {"upgrade", "card"};
        case CurrencySpendReason::Debug: return {"DebugCmd", ""};
        default: return {};
    }
}

ItemKind ItemKindOf(CurrencyEarnReason reason) {
    switch (reason) {
        case CurrencyEarnReason::Purchase: return {"purchase", "itemId"};
        case CurrencyEarnReason::Crate: return {"crate", "crate"};
        case CurrencyEarnReason::Debug: return {"DebugCmd", ""};
        default: return {};
    }
}

}  // namespace

// Carries one checked movement from the two currency methods to RecordMovement. The item type can
// be a view because ItemKindOf returns literals; the item id is held as a string of its own.
struct BIManager::CurrencyMovement {
    ResourceFlow flow;
    CurrencyDefinition currency;
    int amount;
    std::string reason;
    std::string_view itemType;
    std::string itemId;
};

TARNEX_REGISTER(BIManager);

void BIManager::Describe(Type<BIManager>& type) {
    type.Field<&BIManager::analyticsEnabled>("analyticsEnabled")
        .Field<&BIManager::engineAnalyticsEnabled>("engineAnalyticsEnabled")
        .Field<&BIManager::gameAnalyticsEnabled>("gameAnalyticsEnabled")
        .Field<&BIManager::serverMode>("serverMode");
}

void BIManager::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
    GetObject().KeepAcrossScenes();
    LogInfo("Initialising the analytics event service");
}

void BIManager::OnStart() {
    // A server gets one fixed id and does not subscribe to loaded players. Unless FollowPlayer is
    // called by another route, PlayerLevel stays 0 there and the card events that need a level are
    // refused.
    if (serverMode) return Analytics::SetCustomId("tarnex-server");
    ClientPlayerLoader::OnPlayerLoaded += {this, &BIManager::FollowPlayer};
}

// With no option assigned, analytics count as enabled; an assigned option is asked again at each
// call.
bool BIManager::AnalyticsEnabled() const { return !analyticsEnabled || analyticsEnabled->Value(); }

void BIManager::SendDesign(std::string name, std::optional<float> value) const {
    if (EventServiceOn()) Analytics::DesignEvent(std::move(name), value);
}

// Depends on the engine switch and SendDesign on the game switch, so either channel can be off
// while the other goes on. An event without values passes a default Json, not an empty object.
void BIManager::SendEngine(std::string name, std::initializer_list<Json::Member> values) const {
    if (!engineAnalyticsEnabled || !AnalyticsEnabled()) return;
    Analytics::CustomEvent(std::move(name), values.size() > 0 ? Json::Object(values) : Json());
}

void BIManager::SendBoth(const std::string& name) const {
    SendDesign(name);
    SendEngine(name);
}

// Returns whether the text can be used, so that a caller can warn and leave in a single line.
bool BIManager::Require(const std::string& text, const char* warning) const {
    if (text.empty()) LogWarning(warning);
    return !text.empty();
}

// Follows the engine switch, not the game one. An empty id is dropped without a warning.
void BIManager::SetPlayerID(const std::string& id) {
    if (AnalyticsEnabled() && engineAnalyticsEnabled && !id.empty()) Analytics::SetUserId(id);
}

void BIManager::RecordInitStep(const std::string& stepName, std::string_view suffix) {
    if (!Require(stepName, "Null or empty step name provided for Game Init step")) return;
    // Step "Catalog" with the suffix ":Start" is sent as "Init:Catalog:Start" on both channels.
    SendBoth("Init:" + stepName + std::string(suffix));
}

void BIManager::RecordLoadingTime(const std::string& loadPhase, float timeInSeconds) {
    if (!Require(loadPhase, "Null or empty loading phase provided")) return;
    // Zero passes as a valid time; only negative ones are refused.
    if (timeInSeconds < 0) {
        return LogWarning("Attempting to log a negative loading time for '%': %", loadPhase, timeInSeconds);
    }
    SendDesign("LoadTime:" + loadPhase, Hundredths(timeInSeconds));
    SendEngine("LoadTime", {{"phase", loadPhase}, {"duration", Hundredths(timeInSeconds)}});
}

// The attempt number is the design event's value and the engine event's "attempt" field, so a
// second try that times out is "Login:Timeout" with 2 on both.
void BIManager::RecordLoginEvent(LoginEventType type, int attemptNum) {
    const std::string name = "Login:" + EnumName(type);
    SendDesign(name, attemptNum);
    SendEngine(name, {{"attempt", attemptNum}});
}

void BIManager::RecordPushNotificationAnswer(bool enabled) {
    SendDesign(enabled ? "PushNotifications:Enabled" : "PushNotifications:Disabled");
}

// Goes straight to the platform's error event, so it has to test the switch itself. It has no
// engine counterpart.
void BIManager::RecordError(const std::string& message) {
    if (EventServiceOn() && !message.empty()) Analytics::ErrorEvent(ErrorSeverity::Error, message);
}

void BIManager::RecordCriticalError(const std::string& message) {
    if (EventServiceOn() && !message.empty()) Analytics::ErrorEvent(ErrorSeverity::Critical, message);
}

void BIManager::RecordMatchStart(const std::string& gameMode) {
    SendDesign("Match:" + gameMode + ":Start");
    SendEngine("Match:Start", {{"mode", gameMode}});
}

// Mode "duel", outcome "Success" and 12.345 seconds give the design event "Match:duel:Success"
// with 12.34, and the engine event "Match:Success" with the mode and the time as fields.
void BIManager::RecordMatchOutcome(const std::string& gameMode, const std::string& outcome, float matchTime) {
    SendDesign("Match:" + gameMode + ":" + outcome, Hundredths(matchTime));
    SendEngine("Match:" + outcome, {{"mode", gameMode}, {"duration", Hundredths(matchTime)}});
}

// The design channel gets a series of small events, one of them for each card played, while the
// engine channel gets a completion event and a single summary. "BattleStatus:Overtime" is sent
// only when there was overtime.
void BIManager::RecordBattleEnd(BattleResult result, float durationInSeconds, bool hadOvertime, int starsEarned,
                                const std::vector<CardUsageStat>& cardUsageCounts) {
    if (hadOvertime) SendDesign("BattleStatus:Overtime");
    SendDesign("BattleResult:" + EnumName(result), starsEarned);
    SendDesign("BattleInfo:Duration", Hundredths(durationInSeconds));
    SendDesign("BattleStatus:Complete");
    int differentCards = 0;
    for (const CardUsageStat& card : cardUsageCounts) {
        // Cards that were never played send nothing and are not counted. Usage counts of 3, 0 and
        // 1 give two "BattleCardUsed" events and a "DiffCardsUsed" of 2.
        if (card.UsageCount < 1) continue;
        SendDesign(LogFormatter::Log("BattleCardUsed:", card.CardId, ":", card.Level), card.UsageCount);
        ++differentCards;
    }
    // An empty list sends no count, whereas a list of unplayed cards sends 0.
    if (!cardUsageCounts.empty()) SendDesign("BattleInfo:DiffCardsUsed", differentCards);

    SendEngine("BattleStatus:Complete");
    SendEngine("BattleSummary", {{"result", EnumName(result)},
                                 {"overtime", hadOvertime ? "true" : "false"},
                                 {"duration", Hundredths(durationInSeconds)},
                                 {"cardsUsed", cardUsageCounts.size()},
                                 {"stars", starsEarned}});
}

// Each card is a design event of its own, but the engine channel gets the whole deck as one string
// in deck order: codes "KN" and "AR" are sent as "KNAR".
void BIManager::RecordBattleDeck(const std::vector<CardUsageStat>& deck) {
    if (deck.empty()) return LogWarning("No card usage count data provided to deck tracking event");
    std::string codes;
    for (const CardUsageStat& card : deck) {
        SendDesign(LogFormatter::Log("BattleCardInDeck:", card.CardId, ":", card.Level));
        codes += card.CardCode;
    }
    // When none of the cards has a code, the engine event is left out; the design events have been
    // sent by then.
    if (!codes.empty()) SendEngine("Battle:DeckUsed", {{"deck", codes}});
}

void BIManager::RecordBattleConnectionStatus(BattleNetworkStatus status) {
    // Indexed by the value of BattleNetworkStatus, so the names must stand in the order of its
    // enumerators, and a new status needs its name at the same position.
    constexpr const char* kNames[] = {"BattleStatus:Disconnect", "BattleStatus:Reconnect:Success",
                                      "BattleStatus:Reconnect:Failure"};
    SendBoth(At(kNames, static_cast<int>(status)));
}

void BIManager::RecordTutorialStart(const std::string& tutorialId) {
    if (!Require(tutorialId, kNoTutorialId)) return;
    SendDesign("Tutorial:Start:" + tutorialId);
    SendEngine("Tutorial:Start", {{"tutorial", tutorialId}});
}

// Time and completion are separate events. Tutorial "t1" done in 61.257 seconds gives
// "Tutorial:Duration:t1" with 61.25 and "Tutorial:Complete:t1" without a value.
void BIManager::RecordTutorialComplete(const std::string& tutorialId, float duration) {
    if (!Require(tutorialId, kNoTutorialId)) return;
    SendDesign("Tutorial:Duration:" + tutorialId, Hundredths(duration));
    SendDesign("Tutorial:Complete:" + tutorialId);
    SendEngine("Tutorial:Duration:" + tutorialId, {{"duration", Hundredths(duration)}});
    SendEngine("Tutorial:Complete", {{"tutorial", tutorialId}});
}

void BIManager::RecordPlayerLevelUp(int playerLevel) {
    SendDesign("LevelUp:" + std::to_string(playerLevel));
    SendEngine("LevelUp", {{"level", playerLevel}});
}

// Negative amounts and the UNDEFINED reason are refused with a warning, but an amount of 0 is
// recorded. The reason decides which metadata entry names the item.
void BIManager::RecordCurrencySpent(int amount, CurrencyDefinition currency, CurrencySpendReason reason,
                                    const MetaData& metaData) {
    if (amount < 0) return LogWarning("Attempting to log a negative currency spend % %", amount, currency);
    if (reason == CurrencySpendReason::UNDEFINED) {
        return LogWarning("Attempting to log a currency spend with bad reason type: %", reason);
    }
    const ItemKind item = ItemKindOf(reason);
    // A store item bought for 30 gems becomes a sink of 30 with reason "StoreItem", type
    // "purchase" and the metadata's "itemId". If that entry is missing, the item is "n/a".
    RecordMovement({ResourceFlow::Sink, currency, amount, EnumName(reason), item.type, metaData.Get(item.key, "n/a")});
}

// Mirrors RecordCurrencySpent with the flow turned round: the same two refusals, but a missing
// item is reported as "none".
void BIManager::RecordCurrencyEarned(int amount, CurrencyDefinition currency, CurrencyEarnReason reason,
                                     const MetaData& metaData) {
    if (amount < 0) return LogWarning("Attempting to log a negative currency earning % %", amount, currency);
    if (reason == CurrencyEarnReason::UNDEFINED) {
        return LogWarning("Attempting to log a currency earning with bad reason type: %", reason);
    }
    const ItemKind item = ItemKindOf(reason);
    RecordMovement(
        {ResourceFlow::Source, currency, amount, EnumName(reason), item.type, metaData.Get(item.key, "none")});
}

void BIManager::RecordMovement(const CurrencyMovement& movement) {
    // Whatever is not Coin is reported as "gems", so a third currency would need a case of its own
    // here.
    const char* currency = movement.currency == CurrencyDefinition::Coin ? "coin" : "gems";
    // The item type goes only to the resource event and the reason only to the engine event; each
    // channel follows its own switch.
    if (EventServiceOn()) {
        Analytics::ResourceEvent(movement.flow, currency, movement.amount, movement.itemType, movement.itemId);
    }
    SendEngine(
        movement.flow == ResourceFlow::Sink ? "CurrencySpent" : "CurrencyEarned",
        {{"currency", currency}, {"amount", movement.amount}, {"reason", movement.reason}, {"item", movement.itemId}});
}

// Translates the codes used by the catalog and by loot, in either case of letters. An unknown code
// gives no value, and the caller chooses what that means: a warning for the currency paid, a
// silent skip for currency received.
std::optional<CurrencyDefinition> BIManager::CurrencyOfCode(std::string_view code) {
    if (EqualsIgnoreCase(code, "SO")) return CurrencyDefinition::Coin;
    if (EqualsIgnoreCase(code, "PR")) return CurrencyDefinition::Gem;
    return std::nullopt;
}

// All checks come before the first event, so a refused purchase leaves no trace of either the
// spending or the earning. A price below 1 is refused, so free items are not recorded.
void BIManager::RecordItemPurchased(const CatalogItem& itemPurchased, const std::string& currencyIdentifier,
                                    int price) {
    if (currencyIdentifier.empty()) {
        return LogWarning("Failed to log item purchased event due to null or empty currency: %", currencyIdentifier);
    }
    if (price < 1) return LogWarning("Failed to log item purchased event due to invalid price: %", price);
    const std::optional<CurrencyDefinition> paidIn = CurrencyOfCode(currencyIdentifier);
    if (!paidIn) return LogWarning("Bad currency identify provided with event: %", currencyIdentifier);

    const MetaData metaData{{"itemId", itemPurchased.ItemId}};
    RecordCurrencySpent(price, *paidIn, CurrencySpendReason::StoreItem, metaData);
    // Only a currency pack goes on to record earnings. A pack bought for 50 "PR" that holds 1000
    // "SO" is a spending of 50 gems followed by an earning of 1000 coins, both under the pack's
    // item id.
    if (!EqualsIgnoreCase(itemPurchased.ItemClass, "Currency") || !itemPurchased.Bundle) return;
    for (const auto& [code, amount] : itemPurchased.Bundle->BundledVirtualCurrencies) {
        if (const auto currency = CurrencyOfCode(code)) {
            RecordCurrencyEarned(amount, *currency, CurrencyEarnReason::Purchase, metaData);
        }
    }
}

void BIManager::RecordCrateEarned(const std::string& crateId) {
    if (!Require(crateId, "Null or empty crate ID provided to BI event")) return;
    SendDesign("CrateAward:" + crateId);
    SendEngine("CrateAward", {{"crateId", crateId}});
}

void BIManager::RecordCrateForceOpen(const std::string& crateId, int gemsSpent) {
    // The id goes in under "crate", the key that ItemKindOf gives for CrateUnlock. Negative
    // amounts are refused by RecordCurrencySpent.
    RecordCurrencySpent(gemsSpent, CurrencyDefinition::Gem, CurrencySpendReason::CrateUnlock, {{"crate", crateId}});
}

}  // namespace tarnex
