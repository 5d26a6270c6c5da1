/*
 * Checks crates from two sides. Through the backend, a crate is granted and opened by a call, and
 * the tests look at what a failed, repeated or paid opening leaves behind. Directly on LootRoller,
 * a seeded random source makes draws repeatable, and the tests look at weights, nested tables,
 * leagues and the amounts that a crate promises.
 */
#include "backend/loot.h"

#include "backend_test.h"
#include "metagame_rules/actions/reward_actions.h"

namespace tarnex::backend {
namespace {

using rules::LootGrants;
using rules::LootType;

class Loot : public BackendTest {
protected:
    // Passing the same requestId twice asks for the first answer again, not for a new opening.
    LootGrants Open(const std::string& requestId = "") {
        return LootGrants::FromJson(Function(who, "openCrates", {}, requestId).At("FunctionResult"));
    }
    void Give(const std::string& kind, const std::string& variant = "") {
        Edit(who, [&](rules::Player& player) { player.GrantCrate(kind, variant, "Test"); });
    }
    /// The balances, and the copies of each item.
    static Json Holdings(const rules::Player& player) {
        // Currency codes and item ids go into one object, so that two copies of a player can be
        // compared in one step.
        Json holdings = player.UserVirtualCurrency.AsSerializable();
        for (const auto& item : player.UserInventory.GetAll()) holdings.Set(item->ItemId, item->RemainingUses.Value());
        return holdings;
    }

    // Not const, since the test of the monthly crate logs in again.
    Session who = Login();
};

TEST_F(Loot, AnOpeningThatFailsHalfwayChangesNothing) {
    Give("VideoCrate");
    Edit(who, [](rules::Player& player) { player.SoftCurrency().Set(INT_MAX, "Test"); });  // no room for its gold
    const Json before = StateOf(who);
    ASSERT_TRUE(Function(who, "openCrates").Has("Error"));
    EXPECT_EQ(StateOf(who), before);
    // After a restart the state has to come from the database, so an opening that was half written
    // would show here even if the comparison before passed.
    Start(world->content);
    EXPECT_EQ(StateOf(who), before);
}

TEST_F(Loot, WonCrateOpensForItsExactPriceAndTheClientsCopyAgrees) {
    AsServer("ReportMatch", Win(who, "match"));
    Apply(who, R"([{"Type": "UseCrateSlotAction", "SlotID": 0}])"_json);
    // The client's own copy, taken before the payment. It doesn't follow what the backend does
    // next; the end of the test brings it up to date by hand.
    const auto client = PlayerOf(who);
    // The test's clock stands still, so the seconds left, and the price that the shared rules work
    // out from them, are the same on both sides.
    const auto left = client->UserReadOnlyData.CrateSlots.Value.Slots.Get(0).UnlockTime.Value() - Clock::UtcSeconds();
    const int price = rules::PremiumUtil::BuyTime(*client, static_cast<double>(left));
    Json open = R"({"Type": "OpenCrateSlotAction", "SlotID": 0, "PayWithPremium": true})"_json;

    // One gem less than the price leaves the crate shut. Set changes the action in place, so the
    // next attempt replaces this price.
    Apply(who, Json::Array({open.Set("ExpectedPremium", price - 1)}));
    EXPECT_THAT(Open().OpenedCrates, testing::IsEmpty());
    Apply(who, Json::Array({open.Set("ExpectedPremium", price)}));
    const LootGrants loot = Open("attempt");
    ASSERT_EQ(loot.OpenedCrates.size(), 1U);
    EXPECT_EQ(Open("attempt").ToJson().Dump(), loot.ToJson().Dump());
    EXPECT_EQ(Open("another").ToJson(), LootGrants().ToJson());

    // Pays and grants the loot on the client's copy through the same rules the game uses. Equal
    // holdings mean that both sides agree on the balances and items.
    client->PremiumCurrency().Subtract(price);
    rules::GrantRewardsAction(loot.ItemGrants, loot.CurrencyGrants, "Test", "").Execute(*client);
    EXPECT_EQ(Holdings(*PlayerOf(who)), Holdings(*client));
}

TEST_F(Loot, BonusDoublesTheGrantAtTheIndexShown) {
    Give("GoldCrate");
    const LootGrants loot = Open();
    ASSERT_TRUE(loot.AdBonusEnabled);
    const rules::RewardGrant second = At(loot.ItemGrants.Values(), 1);
    const int held = PlayerOf(who)->Item(second.id).RemainingUses.Value();

    const Json bonus = R"({"Type": "CrateRewardBonusAction", "RewardType": "Item", "RewardID": 1})"_json;
    // RewardID counts from 0, so 1 is the second grant. The bonus is sent twice but may count
    // once: with 10 held after a grant of 3, 13 is right and 16 isn't.
    Apply(who, Json::Array({bonus, bonus}));
    EXPECT_EQ(PlayerOf(who)->Item(second.id).RemainingUses.Value(), held + second.count);

    // An opening without the offer also withdraws the one before it.
    Give("GoldCrate");
    Open();
    // Two crates waiting at the same time are what makes the next opening come without an offer.
    Give("GoldCrate");
    Give("GoldCrate");
    EXPECT_FALSE(Open().AdBonusEnabled);
    EXPECT_EQ(Apply(who, Json::Array({bonus}))["FunctionResult"]["Applied"], 0);
}

TEST_F(Loot, EveryCrateKeepsItsPromiseInEveryLeague) {
    const BackendContent& content = world->content;
    const OrderedMap<std::string, rules::EntityRarityDefinition> rarities = {
        {"CommonItems", rules::EntityRarityDefinition::Common},
        {"RareItems", rules::EntityRarityDefinition::Rare},
        {"EpicItems", rules::EntityRarityDefinition::Epic},
        {"SkinsA", rules::EntityRarityDefinition::Skin},
        {"SkinsB", rules::EntityRarityDefinition::Skin}};
    RandomSource random(1);
    for (const auto& [key, crate] : content.title.Crates) {
        for (int round = 0; round < 50; ++round) {
            const int league = round % content.LeagueCount();
            LootRoller roller(content, league, random);
            roller.Open(crate);

            // Adds up the minimum promised per rarity, then takes off what was given; anything
            // above 0 is a promise not kept. A minimum of 3 with grants of 2 and 2 ends at -1,
            // which is fine, while 1 and 1 end at 1.
            std::map<rules::EntityRarityDefinition, int> owed;
            for (const auto& entry : crate.Contents) {
                if (entry.Type == LootType::LootTable) owed[rarities.At(entry.Entry)] += entry.Min;
                if (entry.Type == LootType::Item) owed[content.title.Entities.At(entry.Entry).Rarity] += entry.Min;
                if (entry.Type == LootType::Currency)
                    ASSERT_GE(roller.loot.CurrencyGrants.At(entry.Entry).count, entry.Min);
            }
            for (const auto& [id, grant] : roller.loot.ItemGrants) {
                owed[content.title.Entities.At(id).Rarity] -= grant.count;
                ASSERT_LE(content.title.Entities.At(id).MinimumLeague, league) << key << " gave " << id;
            }
            for (const auto& [rarity, count] : owed) ASSERT_LE(count, 0) << key;
        }
    }
}

TEST_F(Loot, DrawsFollowWeightsThroughNestedTablesAndSkipWhatIsLocked) {
    BackendContent content = world->content;
    content.title.Entities = {{"rare", {.Enabled = true}},
                              {"usual", {.Enabled = true}},
                              {"off", {}},
                              {"later", {.MinimumLeague = 2, .Enabled = true}}};
    // In league 0, Late holds nothing that may drop, so its weight of 50 in Top is left out and 1
    // + 3 remain. In Inner, "off" is disabled and "rare" weighs 0, which leaves "usual". So "rare"
    // comes up once in four draws.
    content.title.LootTables = {
        {"Top",
         {{LootType::Item, "rare", 1, 1, 1},
          {LootType::LootTable, "Inner", 1, 1, 3},
          {LootType::LootTable, "Late", 1, 1, 50}}},
        {"Inner",
         {{LootType::Item, "usual", 1, 1, 1}, {LootType::Item, "off", 1, 1, 50}, {LootType::Item, "rare", 1, 1, 0}}},
        {"Late", {{LootType::Item, "later", 1, 1, 1}}}};

    RandomSource random(1);
    std::map<std::string, int> drawn;
    for (int round = 0; round < 4000; ++round) {
        LootRoller roller(content, 0, random);
        roller.Draw("Top", 1);
        ++drawn[roller.loot.ItemGrants.begin()->first];
    }
    EXPECT_EQ(drawn.size(), 2U);
    // A quarter of 4000 is 1000, with a standard deviation of about 27, so the margin of 120
    // allows for chance but not for wrong weights.
    EXPECT_NEAR(drawn["rare"], 1000, 120);
    // Where the league allows nothing in the table, Pick still returns an entry.
    EXPECT_EQ(LootRoller(content, 0, random).Pick("Late").Entry, "later");
}

TEST_F(Loot, VariantComesFromTheItemTheLeagueOrTheFallback) {
    BackendContent content = world->content;
    for (auto& [key, crate] : content.title.Crates) {
        // Makes each crate pay as much gold as its variant's number, so that the amount received
        // tells which variant was opened.
        const int gold = std::stoi(crate.Variant);
        crate.Contents = {{LootType::Currency, "SO", gold, gold, 1}};
    }
    Start(content);
    Edit(who, [](rules::Player& player) { player.Statistic("Planet").Set(2); });

    // The item's own variant 2 goes before the league. An empty one falls to the league, where
    // Planet 2 means variant 3. The unknown 77, and Overriden with no contents collected, end at
    // variant 1.
    for (const auto& [variant, gold] : {std::pair{"2", 2}, {"", 3}, {"77", 1}, {"Overriden", 1}}) {
        Give("GoldCrate", variant);
        EXPECT_EQ(Open().CurrencyGrants.At("SO").count, gold) << variant;
    }
}

TEST_F(Loot, VaultGivesWhatItCollectedOnce) {
    Edit(who, [](rules::Player& player) {
        auto& contents = player.UserReadOnlyData.CurrentCrateOverride.Value;
        contents.OverridenCurrencies.Add(std::make_shared<rules::CrateRewardGrant>("SO", 123));
        contents.OverridenItems.Add(std::make_shared<rules::CrateRewardGrant>("RareItems", 17));
    });
    // This variant pays what the player's record collected: 123 gold, and 17 copies that all go to
    // one item. Opening it also empties the record, so that the next crate can't pay the same
    // again.
    Give("VaultCrate", "Overriden");
    const LootGrants loot = Open();
    EXPECT_EQ(loot.CurrencyGrants.At("SO").count, 123);
    ASSERT_EQ(loot.ItemGrants.size(), 1U);
    EXPECT_EQ(loot.ItemGrants.begin()->second.count, 17);
    EXPECT_EQ(PlayerOf(who)->UserReadOnlyData.CurrentCrateOverride.Value.OverridenItems.Count(), 0);
}

TEST_F(Loot, MonthlyCrateGivesThisMonthsMissingSkins) {
    for (const char* table : {"SkinsA", "SkinsB"}) {
        who = Login();
        const auto& skins = world->content.title.LootTables.At(table);
        // Opens as many crates as the table has skins. One repeated skin would leave another one
        // out, so owning the full set shows that no crate was wasted.
        for (std::size_t bought = 0; bought < skins.size(); ++bought) {
            Give("QuorvicCrate");
            Open();
        }
        for (const auto& skin : skins) EXPECT_TRUE(PlayerOf(who)->FindItem(skin.Entry)) << skin.Entry;
        // Thirty days from 10 March is 9 April, a new month, in which the crate gives the skins of
        // the other table.
        clock.Advance(30 * kDay);
    }
}

}  // namespace
}  // namespace tarnex::backend
