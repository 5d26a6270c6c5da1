/*
 * Declares the single object through which the game reports its analytics, with the enums and the
 * card record that its events are made from. Public Record methods turn a happening into names and
 * values and hand them to the private Send methods, which decide whether anything goes out. Card
 * unlocks and upgrades also carry the player's level, so they are refused until FollowPlayer has
 * been given a player whose level is at least 1.
 */
#pragma once

#include "base/ordered_map.h"
#include "battle/entities/entity_fwd.h"
#include "foundation/zb_behaviour.h"
#include "metagame_rules/event.h"

namespace tarnex {

namespace TarnexMetagame {
// Declarations are enough for these types, since the class below handles them through references
// and smart pointers only.
class MatchRewardAction;
class Player;
struct LootGrants;
}  // namespace TarnexMetagame

class DeveloperOption;
struct CatalogItem;

enum class CurrencyDefinition { Gem, Coin };
TARNEX_ENUM(CurrencyDefinition, Gem, Coin);
// EnumName puts these names into the events as the reason, so renaming one changes what is
// recorded. UNDEFINED has the value 0, which a zero-initialised reason takes, and is refused.
enum class CurrencySpendReason { UNDEFINED, CratePurchase, StoreItem, CrateUnlock, CardUpgrade, Debug = 100 };
TARNEX_ENUM(CurrencySpendReason, UNDEFINED, CratePurchase, StoreItem, CrateUnlock, CardUpgrade, Debug);
enum class CurrencyEarnReason { UNDEFINED, Purchase, Crate, Debug = 100 };
TARNEX_ENUM(CurrencyEarnReason, UNDEFINED, Purchase, Crate, Debug);
// The name becomes the last part of the event's name, as in "Login:Timeout".
enum class LoginEventType { Attempt, Success, Timeout, Error };
TARNEX_ENUM(LoginEventType, Attempt, Success, Timeout, Error);
enum class BattleResult { Win, Loss, Draw };
TARNEX_ENUM(BattleResult, Win, Loss, Draw);
// The values 0 to 2 pick the event's name from an array in RecordBattleConnectionStatus, so the
// order matters.
enum class BattleNetworkStatus { Disconnected, ReconnectSuccess, ReconnectFailure };
TARNEX_ENUM(BattleNetworkStatus, Disconnected, ReconnectSuccess, ReconnectFailure);

// Serves for a deck and for the usage in a battle: RecordBattleDeck does not look at UsageCount,
// and RecordBattleEnd does not look at CardCode.
struct CardUsageStat {
    std::string CardId;
    /// The first two characters of the id, in upper case.
    std::string CardCode;
    int Level = 0;
    int UsageCount = 0;
};

/// Turns what happens in the game into analytics events. Times are in seconds. Bad input is a warning and records
/// nothing. It never leaves the registry, so it keeps its object across scenes.
class BIManager final : public ZBBehaviour, public Singleton {
public:
    using MetaData = OrderedMap<std::string, std::string>;

    static void Describe(Type<BIManager>& type);

    [[nodiscard]] bool AnalyticsEnabled() const;
    void SetPlayerID(const std::string& id);

    // The start and the end of a step differ only in the suffix, so both calls must pass the same
    // step name to be matched.
    void RecordGameInitStepStart(const std::string& stepName) { RecordInitStep(stepName, ":Start"); }
    void RecordGameInitStepEnd(const std::string& stepName) { RecordInitStep(stepName, ":End"); }
    void RecordLoadingTime(const std::string& loadPhase, float timeInSeconds);
    void RecordLoginEvent(LoginEventType type, int attemptNum);
    template <DescribedEnum RestartCause>
    void RecordGameRestart(RestartCause cause) {
        // The enum is a template parameter, so this header need not know the type; EnumName
        // supplies the text.
        SendBoth("GameRestart:" + EnumName(cause));
    }
    void RecordPushNotificationAnswer(bool enabled);
    void RecordError(const std::string& message);
    void RecordCriticalError(const std::string& message);

    void RecordMatchStart(const std::string& gameMode);
    void RecordMatchSuccess(const std::string& gameMode, float matchTime) {
        RecordMatchOutcome(gameMode, "Success", matchTime);
    }
    void RecordMatchFail(const std::string& gameMode, float matchTime) {
        RecordMatchOutcome(gameMode, "Fail", matchTime);
    }
    // A design event only, and the time goes out as given, without being cut to hundredths.
    void RecordOpponentSearchSuccess(float timeToComplete) { SendDesign("OpponentSearch:Success", timeToComplete); }
    void RecordOpponentSearchFail(float timeToComplete) { SendDesign("OpponentSearch:Fail", timeToComplete); }

    void RecordBattleStart() { SendBoth("BattleStatus:Start"); }
    void RecordBattleEnd(BattleResult result, float durationInSeconds, bool hadOvertime, int starsEarned,
                         const std::vector<CardUsageStat>& cardUsageCounts);
    void RecordBattleFalseEnd() { SendBoth("BattleStatus:FalseComplete"); }
    void RecordBattleDeck(const std::vector<CardUsageStat>& deck);
    void RecordBattleConnectionStatus(BattleNetworkStatus status);
    /// With the networking layer's error code, or its name.
    template <class Error>
    void RecordBattleDisconnectError(const Error& error) {
        SendBoth("BattleStatus:Error:" + TextOf(error));
    }

    void RecordTutorialStart(const std::string& tutorialId);
    void RecordTutorialComplete(const std::string& tutorialId, float duration);

    void RecordPlayerLevelUp(int playerLevel);
    // The metadata key depends on the reason: "crate" for CratePurchase and CrateUnlock, "itemId"
    // for StoreItem, "card" for CardUpgrade.
    void RecordCurrencySpent(int amount, CurrencyDefinition currency, CurrencySpendReason reason,
                             const MetaData& metaData = {});
    // Here the key is "itemId" for Purchase and "crate" for Crate.
    void RecordCurrencyEarned(int amount, CurrencyDefinition currency, CurrencyEarnReason reason,
                              const MetaData& metaData = {});
    void RecordItemPurchased(const CatalogItem& itemPurchased, const std::string& currencyIdentifier, int price);
    void RecordCrateEarned(const std::string& crateId);
    void RecordCrateForceOpen(const std::string& crateId, int gemsSpent);
    void RecordCratesOpened(const std::vector<std::string>& crateIds, const TarnexMetagame::LootGrants& loot);
    void RecordBattleRewards(const TarnexMetagame::MatchRewardAction& rewardAction);
    void RecordCardsEarned(const EntityPtr& card, int amount);
    void RecordCardUpgrade(const EntityPtr& card);
    void RecordCardUnlock(const EntityPtr& card);

    /// Records this player's level-ups from now on, and takes the level for card events from them.
    void FollowPlayer(const std::shared_ptr<TarnexMetagame::Player>& loaded);

private:
    // Defined beside the methods that use it; RecordMovement takes it by reference, so a
    // declaration is enough here.
    struct CurrencyMovement;

    void OnCreate() override;
    void OnStart() override;

    [[nodiscard]] static std::optional<CurrencyDefinition> CurrencyOfCode(std::string_view code);
    /// Warns when the text is empty.
    [[nodiscard]] bool Require(const std::string& text, const char* warning) const;
    // Warns and returns false for a null card and for a card with an empty id.
    [[nodiscard]] bool RequireCard(const EntityPtr& card) const;
    // Warns below level 1, which covers the 0 that stands for no player.
    [[nodiscard]] bool RequirePlayerLevel() const;
    /// 0 until a player is loaded.
    [[nodiscard]] int PlayerLevel() const;
    void RecordInitStep(const std::string& stepName, std::string_view suffix);
    void RecordMatchOutcome(const std::string& gameMode, const std::string& outcome, float matchTime);
    void RecordMovement(const CurrencyMovement& movement);

    // Tested before design, resource and error events; engine events have their own test in
    // SendEngine.
    [[nodiscard]] bool EventServiceOn() const { return gameAnalyticsEnabled && AnalyticsEnabled(); }
    void SendDesign(std::string name, std::optional<float> value = {}) const;
    void SendEngine(std::string name, std::initializer_list<Json::Member> values = {}) const;
    void SendBoth(const std::string& name) const;

    // May be left unassigned, which counts as enabled.
    Ref<DeveloperOption> analyticsEnabled;
    // These two switches work independently, one for each channel. The engine switch also decides
    // whether SetPlayerID has any effect.
    bool engineAnalyticsEnabled = true;
    bool gameAnalyticsEnabled = true;
    bool serverMode = false;
    // Weak, so that analytics do not keep a player alive. PlayerLevel locks it at each call and
    // treats a player that is gone like one never loaded.
    std::weak_ptr<TarnexMetagame::Player> player;
    // Handed over with the level-up subscription, whose callback captures this object.
    TarnexMetagame::Lifetime lifetime;
};

}  // namespace tarnex
