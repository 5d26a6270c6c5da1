/*
 * Checks that unsound requests leave a player's balances, items and statistics as they were, and
 * that a repeated request takes effect once. The tests send action batches, purchases, operator
 * commands and match reports, then compare single balances or the whole state with a copy taken
 * before. Comparing the whole state catches side effects that a look at one balance would miss.
 * The last test sends no requests: it damages copies of the content and expects the list of
 * problems to name the damage.
 */
#include "backend_test.h"

namespace tarnex::backend {
namespace {

using enum PlayFabErrorCode;

class Economy : public BackendTest {
protected:
    Json Store(const std::string& id) {
        return Call(who, "GetStoreItems", Json::Object({{"CatalogVersion", "1"}, {"StoreId", id}}))["data"]["Store"];
    }
    int Gold() { return PlayerOf(who)->SoftCurrency().Value(); }
    int Gems() { return PlayerOf(who)->PremiumCurrency().Value(); }
    void SetStatistic(const char* name, int value) {
        Edit(who, [&](rules::Player& player) { player.Statistic(name).Set(value); });
    }

    // Made anew for each test. The base class is constructed before this member, so there is
    // already a backend to log in to.
    const Session who = Login();
    const Json buyGold = R"({"Type": "ConversionAction", "CurrencyCode": "SO", "RequiredNumberOfCurrency": 10})"_json;
};

TEST_F(Economy, ForgedActionsChangeNothing) {
    const Json before = StateOf(who);
    // Among the amounts, 4294967306 is 2^32 + 10: cut down to 32 bits, it would pass for a
    // purchase of 10. The others try a negative amount, a number sent as text and a time stamp one
    // hour ahead.
    const Json forged[] = {
        Win(who, "match")["Reward"].Set("TimeStamp", Clock::UtcSeconds()),
        R"({"Type": "GrantRewardsAction", "currencyGrants": {"PR": {"id": "PR", "count": 9}}})"_json,
        R"({"Type": "Unheard"})"_json,
        R"({"Type": "CurrencyChangeAction", "type": "PR", "value": 9999})"_json,
        R"({"Type": "StatisticsChangeAction", "key": "Wins", "value": 9999})"_json,
        R"({"Type": "CrateRewardBonusAction", "RewardType": "Currency", "RewardID": 0})"_json,
        R"({"Type": "ChestSpeedupAction", "slotId": -1})"_json,
        Json(buyGold).Set("RequiredNumberOfCurrency", -1000),
        Json(buyGold).Set("RequiredNumberOfCurrency", 4294967306),
        Json(buyGold).Set("RequiredNumberOfCurrency", "10"),
        Json(buyGold).Set("TimeStamp", Clock::UtcSeconds() + kHour),
    };
    // Sends one action at a time and compares the state after each, so that a failure points at
    // the action that got through. A refusal may show as an error of the call or as a line in its
    // logs.
    for (const Json& action : forged) {
        const Json answer = Apply(who, Json::Array({action}));
        EXPECT_TRUE(answer.Has("Error") || !answer["Logs"].Empty()) << action;
        EXPECT_EQ(StateOf(who), before) << action;
    }
}

TEST_F(Economy, BatchKeepsWhatCameBeforeAFailure) {
    // One action has an unknown type, the other a known type with a deck that can't be selected.
    // Both times the gold grows by 10 and not by 20: the purchase before the failure stays, and
    // the one after it isn't run.
    for (const Json& failing : {R"({"Type": "Unheard"})"_json, R"({"Type": "SelectDeckAction", "deck": 99})"_json}) {
        const int before = Gold();
        Apply(who, Json::Array({buyGold, failing, buyGold}));
        EXPECT_EQ(Gold(), before + 10) << failing;
    }
}

TEST_F(Economy, BatchAppliesOncePerLoginAlsoAcrossARestart) {
    const int before = Gold();
    const Json first = Apply(who, Json::Array({buyGold}), 1);
    Start(world->content);
    // Batch 1, sent again on the same session, gets the stored answer and adds no gold, although
    // the backend restarted in between. Batch numbers belong to a login, so the player's next
    // session may use 1 again, which brings the gold to 20 more.
    EXPECT_EQ(Apply(who, Json::Array({buyGold}), 1), first);
    EXPECT_EQ(Gold(), before + 10);
    Apply(Login(), Json::Array({buyGold}), 1);
    EXPECT_EQ(Gold(), before + 20);
}

TEST_F(Economy, OperatorUnlocksCheatsAndRankCratesAndSetsTheCampaign) {
    const Json rankCrate = R"([{"Type": "RedeemRankCrateAction", "Rank": "vip"}])"_json;
    EXPECT_EQ(Apply(who, rankCrate)["FunctionResult"]["Applied"], 0);
    Call(who, "UpdateUserTitleDisplayName", R"({"DisplayName": "Ada"})"_json);
    // Finds the player by display name whatever its case: the name set above is "Ada".
    Admin({"membership", "ada", "vip"});
    EXPECT_EQ(Apply(who, rankCrate)["FunctionResult"]["Applied"], 1);
    // Granting the same rank again doesn't make its crate redeemable a second time.
    Admin({"membership", "ada", "vip"});
    EXPECT_EQ(Apply(who, rankCrate)["FunctionResult"]["Applied"], 0);

    Admin({"developer", who.id, "true"});
    Apply(who, R"([{"Type": "CurrencyChangeAction", "type": "PR", "value": 7}])"_json);
    Admin({"credit", who.id, "PR", "5"});
    // The cheat's 7 and the credit's 5 must both be in the polled balance, hence 12.
    const Json polled =
        Call(who, "GetPlayerCombinedInfo", R"({"InfoRequestParameters": {"GetUserVirtualCurrency": true}})"_json);
    EXPECT_EQ(polled["data"]["InfoResultPayload"]["UserVirtualCurrency"]["PR"], 12);
    Admin({"campaign", who.id, "4"});
    EXPECT_EQ(PlayerOf(who)->UserReadOnlyData.CampaignLevel.Value.Value(), 4);

    // Commands that must be refused as a whole: no words, an unknown player, currency or rank, a
    // negative or unreadable number, an argument left out. Adding 2147483647 to the 12 gems held
    // would go past the largest int. The checks after the loop show that none took partial effect.
    for (const std::vector<std::string>& words :
         std::vector<std::vector<std::string>>{{},
                                               {"credit", "nobody", "PR", "5"},
                                               {"credit", who.id, "XX", "5"},
                                               {"credit", who.id, "PR", "-5"},
                                               {"credit", who.id, "PR", "2147483647"},
                                               {"membership", who.id, "gold"},
                                               {"developer", who.id},
                                               {"campaign", who.id, "-1"},
                                               {"campaign", who.id, "first"}}) {
        EXPECT_THROW(Admin(words), Failure) << testing::PrintToString(words);
    }
    EXPECT_EQ(Gems(), 12);
    EXPECT_EQ(PlayerOf(who)->UserReadOnlyData.CampaignLevel.Value.Value(), 4);
}

TEST_F(Economy, AChangeWritesOnlyTheRowsItTouches) {
    Admin({"credit", who.id, "PR", "10000"});
    // Twenty crates give the state some size, so that rewriting all of it would show as more than
    // two rows.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(CodeOf(Buy(who, Store("Crates")[0])), Success);
    const auto written = [&](const Json& actions) {
        const std::int64_t before = world->database.TotalChanges();
        Apply(who, actions);
        return world->database.TotalChanges() - before;
    };
    // The batch's answer, and the one part of the state that the action changed.
    EXPECT_EQ(written(R"([{"Type": "SelectDeckAction", "deck": 1}])"_json), 2);
    // A conversion takes gems and gives gold, yet both balances count as one part of the state.
    EXPECT_EQ(written(Json::Array({buyGold})), 2);
}

TEST_F(Economy, PurchaseChecksPriceAndFundsAndRunsOnce) {
    const Json pouch = Store("Gold")[0];
    const int price = pouch["VirtualCurrencyPrices"].GetInt("PR");
    const Json before = StateOf(who);
    // A price has to match in both currency and amount: one gem too few, the right number in gold,
    // and nothing at all in an unknown currency are refused alike.
    for (const Json& prices : {Json::Object({{"PR", price - 1}}), Json::Object({{"SO", price}}), R"({"XX": 0})"_json}) {
        EXPECT_EQ(CodeOf(Buy(who, Json(pouch).Set("VirtualCurrencyPrices", prices))), WrongPrice) << prices;
    }
    EXPECT_EQ(CodeOf(Buy(who, Json(pouch).Set("ItemId", "nothing"))), NotFound);
    EXPECT_EQ(CodeOf(Buy(who, R"({"ItemId": "social-news", "VirtualCurrencyPrices": {"PR": 0}})"_json)), WrongPrice);
    EXPECT_EQ(CodeOf(Buy(who, Store("Gold")[2])), InsufficientFunds);
    EXPECT_EQ(StateOf(who), before);

    const int gems = Gems();
    const int gold = Gold();
    // The same request id sent twice returns the same sale, down to the item's instance id, and
    // the price is taken once.
    const Json sale = Buy(who, pouch, "attempt");
    EXPECT_NE(sale["data"]["Items"][0].GetString("ItemInstanceId"), "");
    EXPECT_EQ(Buy(who, pouch, "attempt"), sale);
    EXPECT_EQ(Gems(), gems - price);
    const CatalogItem& listed = *world->content.shop.Find(pouch.GetString("ItemId"));
    EXPECT_EQ(Gold(), gold + listed.Bundle->BundledVirtualCurrencies.At("SO"));
}

TEST_F(Economy, EveryCrateOnSaleOpens) {
    Admin({"credit", who.id, "PR", "100000"});
    for (const char* store : {"Crates", "QuorvicCrates"}) {
        // The reply is kept in a variable for the length of the loop, since the items walked over
        // belong to it and a temporary could be gone before the first step.
        for (const Json items = Store(store); const Json& crate : items.Items()) {
            ASSERT_EQ(CodeOf(Buy(who, crate)), Success) << crate;
            const CatalogItem& listed = *world->content.shop.Find(crate.GetString("ItemId"));
            // Some crates are sold directly, others as a bundle whose first item is the crate.
            // Opening right after each purchase leaves one crate waiting at a time, so the answer
            // must list exactly this kind.
            const std::string kind = listed.Bundle ? listed.Bundle->BundledItems.at(0) : listed.ItemId;
            EXPECT_EQ(Function(who, "openCrates")["FunctionResult"]["OpenedCrates"], Json::Array({kind}));
        }
    }
}

TEST_F(Economy, DealsSellOncePerDayFromTheirLevel) {
    Admin({"credit", who.id, "SO", "100000"});
    SetStatistic("Level", 6);
    const Json deals = Store("DailyDeals");
    ASSERT_EQ(deals.Size(), 6U);
    const Json history = StateOf(who)["UserReadOnlyData"]["DailyDealHistory"];

    EXPECT_EQ(CodeOf(Buy(who, Json(deals[3]).Set("VirtualCurrencyPrices", R"({"SO": 1})"_json))), WrongPrice);
    // At level 6, deal 3 can be bought and deal 4 can't. The sale leaves DailyDealHistory as it
    // was: the client can change those flags, so what was sold must be known from elsewhere.
    EXPECT_EQ(CodeOf(Buy(who, deals[3])), Success);
    EXPECT_EQ(CodeOf(Buy(who, deals[4])), ItemNotAvailable);
    EXPECT_EQ(StateOf(who)["UserReadOnlyData"]["DailyDealHistory"], history);

    // Neither resetting the client's flags nor changing league brings the deal back.
    Apply(who, R"([{"Type": "PurchaseDailyDealAction", "id": "made up", "card": 0}])"_json);
    EXPECT_EQ(CodeOf(Buy(who, deals[3])), ItemNotAvailable);
    SetStatistic("Planet", 1);
    const Json higher = Store("DailyDeals");
    // Another league has offers of its own, but a sale counts for the place in the list, so place
    // 3 stays sold out for the day. Back in the first league, the other league's offer isn't found
    // at all.
    EXPECT_EQ(CodeOf(Buy(who, higher[3])), ItemNotAvailable);
    SetStatistic("Planet", 0);
    EXPECT_EQ(CodeOf(Buy(who, higher[0])), NotFound);

    clock.Advance(kDay);
    // Yesterday's offer is gone, while place 3 of the new list can be bought again.
    EXPECT_EQ(CodeOf(Buy(who, deals[0])), NotFound);
    EXPECT_EQ(CodeOf(Buy(who, Store("DailyDeals")[3])), Success);
}

TEST_F(Economy, DealsAreInACatalogFetchedEarlierAndGiveItsCards) {
    Admin({"credit", who.id, "SO", "100000"});
    const Json catalog = Call(who, "GetCatalogItems", R"({"CatalogVersion": "1"})"_json)["data"]["Catalog"];
    // The catalog was fetched a day and two leagues before the purchase, so it has to list offers
    // for later days and for leagues that the player hadn't reached.
    clock.Advance(kDay);
    SetStatistic("Planet", 2);

    const Json deal = Store("DailyDeals")[1];
    const auto listed =
        std::ranges::find(catalog.Items(), deal["ItemId"], [](const Json& item) { return item["ItemId"]; });
    ASSERT_NE(listed, catalog.Items().end());
    EXPECT_EQ((*listed)["VirtualCurrencyPrices"], deal["VirtualCurrencyPrices"]);
    EXPECT_EQ(Json::Parse(listed->GetString("CustomData"))["Index"], 1);

    const Json& cards = (*listed)["Bundle"]["BundledItems"];
    ASSERT_EQ(CodeOf(Buy(who, deal)), Success);
    // The bundle repeats its card once per copy, and the uses expected are one more than that: a
    // list of five copies leaves 6.
    EXPECT_EQ(PlayerOf(who)->Item(cards[0].AsString()).RemainingUses.Value(), 1 + std::ssize(cards.Items()));
}

TEST_F(Economy, MatchReportNeedsTheKeyAndCountsOnce) {
    const Json report = Win(who, "match").Set("CampaignLevel", 2);
    const Json before = StateOf(who);
    for (const char* call : {"ReportMatch", "LoadPlayer", "CheckTicket", "LoadTitle"}) {
        // A player's own ticket, offered as the server key, gets no further than a call without a
        // key.
        const HttpHeaders guessed{{"X-Authorization", who.ticket}, {kServerKeyHeader, who.ticket}};
        EXPECT_EQ(CodeOf(Post(std::string("/Server/") + call, report)), NotAuthenticated);
        EXPECT_EQ(CodeOf(Post(std::string("/Server/") + call, report, guessed)), NotAuthenticated);
    }
    const Json flaws = R"({"NumStars": 4, "Won": "yes", "OverrideVariant": "none"})"_json;
    for (const auto& [field, value] : flaws.Members()) {
        // Starts from the sound report each time, so the one flawed field must be what gets it
        // refused.
        Json unsound = report;
        unsound["Reward"].Set(field, value);
        EXPECT_EQ(CodeOf(AsServer("ReportMatch", unsound)), InvalidParams) << field;
    }
    EXPECT_EQ(StateOf(who), before);

    // The refused reports above named the same match without using it up: the first sound report
    // counts, and its repeat doesn't. For another player, the same match name counts separately.
    EXPECT_EQ(AsServer("ReportMatch", report)["data"]["Applied"], true);
    EXPECT_EQ(AsServer("ReportMatch", report)["data"]["Applied"], false);
    EXPECT_EQ(AsServer("ReportMatch", Win(Login("other"), "match"))["data"]["Applied"], true);
    // A lesson below the level already reached adds a win but doesn't lower CampaignLevel, hence
    // the 2 wins and level 2 expected below.
    AsServer("ReportMatch", Win(who, "replayed lesson").Set("CampaignLevel", 1));

    const Json loaded = AsServer("LoadPlayer", Json::Object({{"PlayFabId", who.id}}))["data"]["Player"];
    EXPECT_EQ(loaded, StateOf(who));
    EXPECT_EQ(AsServer("LoadTitle", {})["data"]["TitleData"], loaded["TitleData"]);
    EXPECT_EQ(PlayerOf(who)->Statistic("Wins").Value(), 2);
    EXPECT_EQ(PlayerOf(who)->UserReadOnlyData.CampaignLevel.Value.Value(), 2);
}

TEST_F(Economy, UnsoundContentIsNamed) {
    using Damage = std::function<void(BackendContent&)>;
    const std::pair<Damage, const char*> cases[] = {
        {[](auto& content) { content.shop.stores["Gold"].push_back("Ghost"); }, "Ghost"},
        {[](auto& content) { content.shop.catalog[0].VirtualCurrencyPrices["SO"] = 5; }, "more than one price"},
        {[](auto& content) { content.shop.catalog[0].ItemId = "GhostCrate"; }, "GhostCrate"},
        {[](auto& content) { content.shop.deals[0].lootTable = "GhostItems"; }, "GhostItems"},
        {[](auto& content) { content.settings.tournamentEveryHours = 0; }, "TournamentEveryHours"},
        {[](auto& content) { content.title.LootTables["Loop"] = {{rules::LootType::LootTable, "Loop", 1, 1, 1}}; },
         "Loop"},
    };
    for (const auto& [damage, word] : cases) {
        // Damages a fresh copy for each case, so that the word looked for can't come from an
        // earlier one.
        BackendContent content = world->content;
        damage(content);
        EXPECT_THAT(content.Problems(), testing::Contains(testing::HasSubstr(word)));
    }
}

}  // namespace
}  // namespace tarnex::backend
