/*
 * Checks the shipped title content against the assumptions the rules make about it, then plays the
 * rules on that content. The first tests validate the real files, damage copies in one way at a
 * time, and load a folder with an added card. The economy tests build on helpers that open crates
 * and invent actions. They compare a long-lived client with a backend rebuilt from its store for
 * each request, and measure how fast a new player gets on. Their random choices are seeded, so a
 * failure can be repeated.
 */
#include <map>
#include <set>

#include "base/strings.h"
#include "rules_fixture.h"
#include "support/temp_dir.h"

namespace tarnex::TarnexMetagame {
namespace {

using testing::HasSubstr;

TEST(TitleContentTest, TheRealContentIsSound) {
    // The trainings further down give this crate; the validator takes such names as an optional
    // second argument.
    const std::string campaignCrates[] = {"TutorialCrate"};
    EXPECT_THAT(ValidateTitleContent(RealContent(), campaignCrates), testing::IsEmpty());
}

// Each case pairs one act of damage with a piece of the message it must cause. Removing
// GoldCrate_3 leaves no variant for Planet:2, while a second Planet:0 tag on a VipCrate variant
// makes two where one is allowed. Merely indexing ConversionRate with "PR" is damage as well,
// since that inserts the missing key.
TEST(TitleContentTest, BrokenAssumptionsAreNamed) {
    using Damage = void (*)(TitleData&, Json& account);
    const std::pair<const char*, Damage> cases[] = {
        {"GoldCrate: needs exactly one variant tagged Planet:2",
         [](TitleData& t, Json&) { t.Crates.Remove("GoldCrate_3"); }},
        {"VipCrate: needs exactly one variant tagged Planet:0",
         [](TitleData& t, Json&) { t.Crates["VipCrate_2"].Tags.push_back("Planet:0"); }},
        {"VaultCrate_1 is missing", [](TitleData& t, Json&) { t.Crates.Remove("VaultCrate_1"); }},
        {"Month:December", [](TitleData& t, Json&) { t.Crates["QuorvicCrate_2"].Tags.pop_back(); }},
        {"Min equal to Max", [](TitleData& t, Json&) { ++t.Crates["GoldCrate_1"].Contents.back().Max; }},
        {"one to six grants", [](TitleData& t, Json&) { t.Crates["GoldCrate_1"].Contents.resize(7); }},
        {"neither PR nor SO", [](TitleData& t, Json&) { t.Crates["GoldCrate_1"].Contents.front().Entry = "AS"; }},
        {"SkinsB is missing", [](TitleData& t, Json&) { t.LootTables.Remove("SkinsB"); }},
        {"nothing for the first league", [](TitleData& t, Json&) { t.Entities["hailstorm-spell"].MinimumLeague = 1; }},
        {"has no MinimumShipLevel",
         [](TitleData& t, Json&) { t.EntityStats["rally-spell"].Remove("MinimumShipLevel"); }},
        {"one entry longer", [](TitleData& t, Json&) { t.EntityStats[kShipId]["UpgradeXP"].pop_back(); }},
        {"spare row", [](TitleData& t, Json&) { t.PlayerLevels.pop_back(); }},
        {"requirement must be 0", [](TitleData& t, Json&) { t.Config.PlanetInfo.PlanetTrophyRequirements[0] = 1; }},
        {"two tiers or more", [](TitleData& t, Json&) { t.TournamentConfiguration.Tournaments[0].Tiers.resize(1); }},
        {"no tier \"vip\"", [](TitleData& t, Json&) { t.Config.RankConfiguration.Ranks.clear(); }},
        {"\"SO\" only", [](TitleData& t, Json&) { t.Config.ConversionRate["PR"]; }},
        {"record SocialMediaRewards", [](TitleData&, Json& a) { a["UserReadOnlyData"].Remove("SocialMediaRewards"); }},
        {"far in the future", [](TitleData&, Json& a) { a["UserReadOnlyData"]["RankStatus"]["Value"] = "{}"; }},
        {"\"PR\"", [](TitleData&, Json& a) { a["UserVirtualCurrency"].Remove("PR"); }},
        {"can't be in its deck", [](TitleData&, Json& a) { a["UserInventory"].Items().pop_back(); }},
        {"the band from 0 holds \"flame-tower-building\", which unlocks in league 1, above its league 0",
         [](TitleData& t, Json&) { t.AIDecks[0].Towers.back() = "flame-tower-building"; }},
        {"the band from 120 holds \"wind-tower-building\", which unlocks in league 2, above its league 1",
         [](TitleData& t, Json&) { t.AIDecks[2].Towers.back() = "wind-tower-building"; }},
        {"statistic TournamentPoints", [](TitleData&, Json& a) { a["PlayerStatistics"].Items().pop_back(); }},
    };
    for (const auto& [problem, damage] : cases) {
        // A fresh copy for each case keeps the damage from adding up and from reaching the content
        // the other tests share.
        TitleContent content = RealContent();
        damage(content.title, content.newAccount);
        // One act of damage may break several rules, so it is enough that the expected problem is
        // among those reported.
        EXPECT_THAT(ValidateTitleContent(content), testing::Contains(HasSubstr(problem)));
    }
    // Content with nothing in it must be reported as a list of problems, not pass for want of
    // anything to check.
    EXPECT_THAT(ValidateTitleContent({}), testing::Not(testing::IsEmpty()));
}

TEST(TitleContentTest, ACardIsOneFileAndAMisspeltFieldIsRefused) {
    const TempDir folder;
    // The loader gets a full copy of the content folder, so the test can add a broken card without
    // touching the real files.
    std::filesystem::copy(Paths::Content() / "title", folder.Path(), std::filesystem::copy_options::recursive);
    const auto file = folder.Path() / "cards/new-spell.json";
    WriteFileAtomically(file, R"({"Definition": {"Rarity": "Epic"}, "Stats": {"Cost": 3}})");
    // The file name becomes the card's id. A plain number serves as a stat with a single level,
    // and levels past the last take the last, so level 5 still costs 3.
    EXPECT_EQ(LoadTitleContent(folder.Path()).title.EntityStats["new-spell"].ByLevel("Cost", 5), 3);

    // This replaces the same file. The error must lead to the spot: file, section, then the
    // unknown field.
    WriteFileAtomically(file, R"({"Definition": {"Rarety": "Epic"}})");
    EXPECT_THAT([&] { (void)LoadTitleContent(folder.Path()); },
                testing::ThrowsMessage<Failure>(HasSubstr("new-spell.json: Definition: Rarety")));
}

/// Plays the real economy.
class EconomyTest : public RulesTest {
protected:
    /// Takes the crates out of the inventory and rolls their loot, more simply than the backend does.
    LootGrants OpenCrates(Player& owner) {
        LootGrants loot;
        // Iterates over a copy of the list, because Remove changes the inventory during the loop.
        for (const auto& item : std::vector(owner.UserInventory.GetAll())) {
            // Whatever the title lists as an entity is a card and stays; the rest is taken for
            // crates.
            if (title->Entities.Contains(item->ItemId)) continue;
            owner.UserInventory.Remove(item);
            // Variant 1 is used whatever league the owner is in, each inventory entry is opened
            // once, and amounts are the minimum, so only the choice of cards is random.
            for (const auto& entry : title->Crates.At(item->ItemId + "_1").Contents) {
                if (entry.Type == LootType::Currency) {
                    loot.AddCurrency(entry.Entry, entry.Min);
                } else {
                    loot.AddItem(entry.Type == LootType::Item ? entry.Entry : DrawCard(entry.Entry), entry.Min);
                }
            }
        }
        return loot;
    }

    std::string DrawCard(const std::string& table) {
        // Draws again until the card's league is within the player's reach. This ends only if the
        // table holds a card for that league, which the validator ensures by demanding one for the
        // first league. The league is read from the fixture's player, even when the crates belong
        // to the client.
        while (true) {
            const std::string& id = Random::Pick(title->LootTables.At(table)).Entry;
            if (title->Entities.At(id).MinimumLeague <= Stat("Planet")) return id;
        }
    }

    std::shared_ptr<MetagameAction> RandomAction() {
        const auto oneOf = [](std::initializer_list<const char*> texts) {
            return std::string(texts.begin()[Random::Range(0, static_cast<int>(texts.size()))]);
        };
        const auto make = []<class T>(T action) -> std::shared_ptr<MetagameAction> {
            // Copies the action as its concrete type, so that the shared base pointer still runs
            // the right Execute and ToJson.
            return std::make_shared<T>(action);
        };
        const auto cards = title->Entities.Keys();
        const std::string card = Random::Pick(cards);
        // Gives -1 to 4, as the upper bound is excluded: the four crate slots plus one bad index
        // on either side. The "?" texts below likewise make sure that refusals are exercised, not
        // just successes.
        const int index = Random::Range(-1, 5);
        const int rating = Stat("Skill Rating");
        // These are resulting ratings for a win, a loss and a draw. From 100 they are 130, 60 and
        // 100; below 40 the loss value is negative.
        const MatchOutcomeStatEffect effect{rating + 30, rating - 40, rating};
        // Draws 0 to 27. Upgrades own two of the 28 numbers and matches the three left to the
        // default, so both come up more often than most other actions.
        switch (Random::Range(0, 28)) {
            case 0: return make(ChangeSkinAction(card));
            case 1: return make(ChestSpeedupAction(index));
            case 2: return make(ConsumeDailyCrateAction());
            case 3: return make(ConversionAction(oneOf({"SO", "SO", "PR", "AS", "?"}), Random::Range(-300, 300)));
            case 4: return make(CrateRewardBonusAction(index, oneOf({"Currency", "Item", "?"})));
            case 5: return make(JoinTournamentAction(oneOf({"cup-1", "?"})));
            case 6: return make(OpenCrateSlotAction(index));
            case 7: return make(OpenCrateSlotAction(index, Random::Range(-1, 3), Random::Chance(0.5f)));
            case 8: return make(PlanetCrateAction());
            case 9: return make(PurchaseDailyDealAction(oneOf({"A", "B"}), index));
            case 10: return make(PurchaseSocialMedia(oneOf({"social-news", "?"})));
            case 11: return make(RedeemRankCrateAction(oneOf({"vip", "?"})));
            case 12: return make(RosterChangeAction(oneOf({"Add", "Remove", "?"}), Random::Range(-1, 4), card, index));
            case 13: return make(SelectDeckAction(index));
            case 14: return make(SupplyCrateAction());
            case 15: return make(TournamentQuitAction());
            case 16: return make(UnlockPiggybankAction());
            case 17: return make(UseCrateSlotAction(index));
            case 18: return make(WeeklyLeaderboardAction());
            case 19: return make(WinStreakRecoverAction());
            case 20: return make(CurrencyChangeAction("PR", -5));
            case 21: return make(StatisticsChangeAction("Level", 99));
            case 22: return make(ResetCampaignAction());
            case 23:
            case 24: return make(UpgradeAction(card));
            default:
                // Index 1 to 3 is a win, -1 a loss and 0 neither. Index 4 sets both flags, a
                // contradictory result that both sides must still treat alike.
                return make(MatchRewardAction(index > 0, index < 0 || index > 3, Random::Range(0, 4), effect, effect));
        }
    }
};

// Each training names a variant of its crate, which a player there, in the first league, is given; each holds other
// cards than the one before.
TEST_F(EconomyTest, EachTrainingGivesItsOwnCrateWithOtherCardsThanTheOneBefore) {
    // Starts empty, so the first crate must hold at least one card to differ from it.
    std::map<std::string, int> before;
    for (const std::string variant : {"1", "2", "3", "4"}) {
        Do(MatchRewardAction(true, false, 0, {}, {}, "TutorialCrate", variant, true));
        const std::string key = Slot(0).Key();
        EXPECT_EQ(key, "TutorialCrate_" + variant);
        std::map<std::string, int> cards;
        for (const LootEntryDefinition& entry : title->Crates.At(key).Contents) {
            // Currency is left out: two crates that differ only in their gold would count as the
            // same.
            if (entry.Type == LootType::Item) cards[entry.Entry] = entry.Min;
        }
        EXPECT_NE(cards, before) << key;
        before = cards;
        // The slot has to be free again before the next match, whose crate is also looked for in
        // slot 0.
        EXPECT_EQ(Do(OpenCrateSlotAction(0)), "");
    }
    // The answers of the matches are not checked above, so a problem that was merely logged would
    // show up here.
    EXPECT_THAT(errors, testing::IsEmpty());
}

TEST_F(EconomyTest, ClientAndBackendStayEqualThroughThousandsOfRandomActions) {
    const ScopedRandom seed(7);
    // The clock may advance by up to 400 * 3999 seconds, about 1.6 million, far past the fixture's
    // tournament end. Without this, joining would soon be impossible.
    title->TournamentStatus.TournamentEnd = std::numeric_limits<int>::max();
    player->PlayerProfile.Memberships = {{"vip"}};
    // A new account's next redeem lies far in the future; 0 makes it due, so that the vip crate
    // can be claimed in this run.
    data.RankStatus.Value.NextCrateRedeem.Set(0);
    // The client lives on, while the backend's player is read from the store for each request.
    const auto client = Player::FromWire(player->Write(Form::Wire));
    client->Init();
    // Replaces the copy that came over the wire, so that the day counter set for each request
    // reaches both sides.
    client->TitleData = title;
    MetagameManager clientManager(client);
    Json stored = player->AsSerializable();
    std::set<std::string> succeeded;

    for (int request = 0; request < 400; ++request) {
        now += Random::Range(0, 4000);
        title->DayCounter = now / 86400;
        ActionList made, received;
        for (int i = 0; i < 12; ++i) {
            const auto action = made.emplace_back(RandomAction());
            // Actions are dated up to 42 seconds back and in no particular order, as the stamps
            // are drawn independently.
            action->TimeStamp = now - Random::Range(0, 43);
            // Going through text ensures that the backend knows only what the JSON carries, while
            // the client runs the original objects. A field missing from ToJson then shows up as a
            // difference in state.
            const Json sent = Json::Parse(action->ToJson().Dump());
            received.push_back(action->Type == "MatchRewardAction" ? MatchRewardAction::FromJson(sent)
                                                                   : MetagameAction::FromJson(sent));
        }

        // The platform is global and the rules differ by it, so it must be switched before either
        // side's half of the request.
        Host::Platform = Platform::CloudScript;
        // The player is replaced first, then initialised, then given a new manager, as the old
        // manager still belongs to the old player. Stat, Gold and Gems follow the new one.
        player = Player::New(stored, title);
        player->Init();
        manager = std::make_unique<MetagameManager>(player);
        for (const auto& action : received) {
            // Queues of one action each, so that a result of 1 tells which type succeeded.
            if (manager->ExecuteActionQueue({action}) == 1) succeeded.insert(action->Type);
        }
        const LootGrants loot = OpenCrates(*player);
        Do(GrantRewardsAction(loot.ItemGrants, loot.CurrencyGrants, "Crate", "Test"));
        stored = player->AsSerializable();

        Host::Platform = Platform::Client;
        for (const auto& action : made) clientManager.ExecuteActionQueue({action});
        // Called only to take the same crates out of the client's inventory. Its loot is dropped
        // because the draws would differ; the client is granted the backend's loot instead.
        OpenCrates(*client);
        GrantRewardsAction(loot.ItemGrants, loot.CurrencyGrants, "Crate", "Test").Execute(*client);

        // Stops at the first difference, since every later request would build on it. The stored
        // state is the backend's after its loot was granted, so both sides are compared at the
        // same point.
        ASSERT_EQ(client->AsSerializable(), stored) << "request " << request;
        ASSERT_GE(std::min(Gold(), Gems()), 0);
        // An item whose last copy is spent must leave the inventory instead of staying at 0.
        for (const auto& item : player->UserInventory.GetAll()) ASSERT_GE(item->RemainingUses.Value(), 1);
    }
    // All but the three cheats and the bonus, for which there never is a latest crate here.
    EXPECT_EQ(succeeded.size(), 20u) << Join(succeeded, " ");
}

TEST_F(EconomyTest, ANewPlayerUpgradesSoonAndReachesTheSecondLeagueInAnEvening) {
    const ScopedRandom seed(3);
    int firstUpgrade = 0;
    for (int match = 1; match <= 20; ++match) {
        // Twenty matches 300 seconds apart make 6000 seconds, or 100 minutes of play.
        now += 300;
        const int rating = Stat("Skill Rating");
        // Of every five matches the first and third are lost: 3 * 30 - 2 * 20 = 50 points gained,
        // a little more where a loss is cut off at 0. The very first match is a loss, so the start
        // is not flattering.
        Do(match % 5 == 1 || match % 5 == 3 ? Loss(std::max(rating - 20, 0)) : Win(rating + 30, 2));
        for (int slot = 0; slot < 4; ++slot) {
            // Both actions are tried on every slot after each match and refusals are ignored, so
            // whatever is possible by then gets done.
            Do(OpenCrateSlotAction(slot));
            Do(UseCrateSlotAction(slot));
        }
        Do(PlanetCrateAction());
        const LootGrants loot = OpenCrates(*player);
        Do(GrantRewardsAction(loot.ItemGrants, loot.CurrencyGrants, "Crate", "Test"));
        for (const auto& item : player->UserInventory.GetAll()) {
            // An empty answer means the upgrade went through. Every item is tried, but only the
            // first success is noted.
            if (Do(UpgradeAction(item->ItemId)).empty() && firstUpgrade == 0) firstUpgrade = match;
        }
    }
    // 0 stands for no upgrade at all, so the lower bound matters as much as the upper one.
    EXPECT_THAT(firstUpgrade, testing::AllOf(testing::Ge(1), testing::Le(3)));
    // Leagues count from 0, so 1 is the second.
    EXPECT_EQ(Stat("Planet"), 1);
    EXPECT_GE(Stat("Level"), 2);
}

}  // namespace
}  // namespace tarnex::TarnexMetagame
