/*
 * Tests the player's deck set and leagues against the title's data. The fixture publishes the
 * player after the components are spawned, so the deck service has a player to build its set from.
 * Leagues are spawned by the tests themselves, once the player's Planet statistic is set, and
 * answer which cards and crates belong to a league and what a given crate holds.
 */
#include "battle/entities/entity.h"
#include "metagame/player_entity_decks.h"
#include "metagame/player_league.h"
#include "support/player_test.h"

namespace tarnex {
namespace {

using TarnexMetagame::LootType;
using Rarity = TarnexMetagame::EntityRarityDefinition;

class DecksAndLeaguesTest : public PlayerTest {
protected:
    DecksAndLeaguesTest() {
        // Comes first so that no player published earlier reaches the new components. The player
        // of this test follows when they are there to take it.
        ClientPlayerLoader::Forget();
        Spawn(R"({"components": {"StatRegistry": {}, "EntityDB": {}, "PlayerEntityDecks": {}}})");
        ClientPlayerLoader::Publish(player);
    }

    static Ref<PlayerLeague> SpawnLeagues() {
        Spawn(R"({"components": {"PlayerLeague": {"leagueCollection": "Leagues/All", "playFabItems": "AllItems"}}})");
        return Service<PlayerLeague>();
    }
};

TEST_F(DecksAndLeaguesTest, TheBattleSetFollowsTheDeckAndLeavesOutWhatIsNotOwned) {
    const auto decks = Service<PlayerEntityDecks>();
    EXPECT_TRUE(decks->ClientDeck()->Contains("ship-building"));
    EXPECT_TRUE(decks->ClientDeck()->Contains("basic-turret-building"));

    int changes = 0;
    decks->OnClientDeckChanged() += Callback<>::Unowned([&] { ++changes; });
    // Puts a card that the player doesn't own over the turret. The set then holds neither of the
    // two, listeners hear of one change, and the missing card is reported as an error.
    player->UserReadOnlyData.Decks.Value.Get(0).Entities.Get(0).Set("gate-building");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(decks->ClientDeck()->Contains("basic-turret-building"));
    EXPECT_FALSE(decks->ClientDeck()->Contains("gate-building"));
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("inventory: 'gate-building'")));
}

TEST_F(DecksAndLeaguesTest, EachLeagueHasItsCardsAndCrates) {
    player->Statistic("Planet").Set(2);
    const auto leagues = SpawnLeagues();
    const LeagueUserData& league = leagues->CurrentLeague();
    // The statistic is used as an index into the title's list of requirements, counted from zero.
    EXPECT_EQ(league.TrophyRequirement, player->TitleData->Config.PlanetInfo.PlanetTrophyRequirements.at(2));
    // A league's own gold crate starts higher than the figure over all leagues, which has to allow
    // for the poorest one.
    EXPECT_GT(league.CrateMetas.At("GoldCrate").GoldMin, leagues->AllCrateMetas().At("GoldCrate").GoldMin);
    ASSERT_FALSE(league.UnlockedEntities.empty());
    // Compares addresses, so the lookup has to return the very league held by the service and not
    // a copy.
    EXPECT_EQ(leagues->GetFirstLeagueForUnit(*league.UnlockedEntities.front()), &league);
}

// A crate that was won holds its own variant, whatever league the player is in now; one without a variant is the
// league's.
TEST_F(DecksAndLeaguesTest, ACratesContentsAreThoseOfTheCrateItOpensAs) {
    player->Statistic("Planet").Set(1);
    const auto leagues = SpawnLeagues();
    const auto& crates = player->TitleData->Crates;
    const auto first = leagues->GenerateMetas({&crates.At("GoldCrate_1")}).At("GoldCrate");
    // A missing result becomes -1 and -1, so it fails the comparison with real amounts and is
    // never dereferenced.
    const auto gold = [](const std::optional<CrateDisplayMetadata>& meta) {
        return meta ? std::tuple(meta->GoldMin, meta->GoldMax) : std::tuple(-1, -1);
    };
    EXPECT_EQ(gold(leagues->ContentsOf("GoldCrate", "1")), std::tuple(first.GoldMin, first.GoldMax));
    // An unknown variant falls back on the first one and not on the league's.
    EXPECT_EQ(gold(leagues->ContentsOf("GoldCrate", "unknown")), std::tuple(first.GoldMin, first.GoldMax));
    const CrateDisplayMetadata& league = leagues->CurrentLeague().CrateMetas.At("GoldCrate");
    EXPECT_EQ(gold(leagues->ContentsOf("GoldCrate")), std::tuple(league.GoldMin, league.GoldMax));
    // Makes the checks above mean something: if the two crates held the same gold, they couldn't
    // tell the variant's contents from the league's.
    EXPECT_NE(league.GoldMin, first.GoldMin);
    EXPECT_FALSE(leagues->ContentsOf("NoSuchCrate", "1"));
    EXPECT_FALSE(leagues->ContentsOf("NoSuchCrate"));
}

TEST_F(DecksAndLeaguesTest, ACrateSummaryPromisesOnlyWhatEveryVariantHolds) {
    // The two variants differ on purpose: only this one has a skin, and only the large one has
    // gems.
    const TarnexMetagame::CrateDefinition small{.Type = "GoldCrate",
                                                .Contents = {{LootType::Currency, "SO", 10, 20},
                                                             {LootType::LootTable, "RareItems", 2},
                                                             {LootType::LootTable, "SkinsA", 1}}};
    const TarnexMetagame::CrateDefinition large{.Type = "GoldCrate",
                                                .Contents = {{LootType::Currency, "SO", 15, 40},
                                                             {LootType::Currency, "PR", 3, 5},
                                                             {LootType::LootTable, "RareItems", 4}}};
    const CrateDisplayMetadata meta = SpawnLeagues()->GenerateMetas({&small, &large}).At("GoldCrate");
    // Gold runs from the lower minimum, 10, to the higher maximum, 40. Gems begin at 0 because the
    // small crate has none, and end at the large one's 5.
    EXPECT_EQ(std::tuple(meta.GoldMin, meta.GoldMax, meta.GemsMin, meta.GemsMax), std::tuple(10, 40, 0, 5));
    EXPECT_EQ(meta.MinCounts.at(Rarity::Rare), 2);
    // Rare cards keep the smaller count, 2 of 2 and 4, while the skin drops to 0 as the large
    // crate lacks one.
    EXPECT_EQ(meta.MinCounts.at(Rarity::Skin), 0);
}

}  // namespace
}  // namespace tarnex
