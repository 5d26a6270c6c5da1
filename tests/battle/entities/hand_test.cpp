#include "base/random.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/input/placement_rules.h"
#include "battle/entities/players/player_ship.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/player_spawner.h"
#include "entity_fixture.h"
#include "support/allocations.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr const char* kLantern = "lantern-building";
constexpr const char* kTurret = "basic-turret-building";

class HandTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        title->EntityStats.At(kTurret).Set("Cost", {8});
        player = Join(NewAccount("A"), TeamID::TeamOne);
        hand = player->GetComponent<EntityHandManager>();
        energy = player->GetComponent<PlayerCurrency>();
    }

    EntityPtr Card(const std::string& id) const { return db->All().At(id); }

    void Deal(const Ids& ids) {
        EntityHandManager::Cards deck;
        for (const std::string& id : ids) deck.push_back(Card(id));
        hand->SetDeck(deck, false);
    }

    Ids Hand() const {
        Ids ids;
        for (const EntityPtr& card : hand->CurrentHand()) ids.push_back(card->ID());
        return ids;
    }

    static Ref<Object> Influence(TeamID team, Vec2 centre, float radius) {
        Ref<Object> area = Spawn(
            R"({"layer": "Influence", "components": {"NetObject": {}, "Team": {}, "CircleCollider": {"radius": )" +
            TextOf(radius) + "}}}");
        area->GetComponent<Team>()->SetTeamIdentifier(team);
        area->SetPosition(centre);
        return area;
    }

    Ref<Object> player;
    Ref<EntityHandManager> hand;
    Ref<PlayerCurrency> energy;
};

TEST_F(HandTest, TheLanternLeadsAndTheNextCardIsOneThatIsNotHeld) {
    const Ids deck = {kTurret, "shield-building", kLantern, "machine-gun-building", "laser-building", "heal-building"};
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        const ScopedRandom random(seed);
        Deal(deck);
        Ids seen = Hand();
        EXPECT_EQ(seen.front(), kLantern);
        seen.push_back(hand->NextEntity()->ID());
        EXPECT_THAT(seen, testing::UnorderedElementsAreArray(deck));
    }
}

TEST_F(HandTest, AShortDeckRepeatsAndOneOfLanternsIsRefused) {
    Deal({kTurret, kLantern});
    EXPECT_THAT(Hand(), ElementsAre(kLantern, kTurret, kTurret, kTurret, kTurret));
    EXPECT_EQ(hand->NextEntity()->ID(), kTurret);
    EXPECT_THROW(Deal({kLantern}), AssertionFailure);
    EXPECT_THROW(Deal({kTurret}), AssertionFailure);
}

TEST_F(HandTest, QueuedCardsComeFirstUnlessTheDeckLacksThem) {
    hand->QueueHandCard("machine-gun-building");
    hand->QueueHandCard("shield-building");
    hand->QueueNextCard("shield-building");
    Deal({kTurret, kLantern, "shield-building"});
    EXPECT_EQ(Hand().at(1), "shield-building");
    EXPECT_EQ(hand->NextEntity()->ID(), "shield-building");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("wasn't in their deck")));
}

TEST_F(HandTest, ACostOfEightNeedsEightWholeUnits) {
    energy->SetCurrency(7.9f);
    EXPECT_FALSE(energy->Purchase(*Card(kTurret), {}));
    energy->SetCurrency(8);
    EXPECT_TRUE(energy->Purchase(*Card(kTurret), {}));
    EXPECT_EQ(energy->Currency(), 0);
    energy->Add(25, {});
    EXPECT_EQ(energy->Currency(), 10);
    EXPECT_EQ(energy->SpentCurrency(), 8);
}

TEST_F(HandTest, AForgedIndexGetsRoundNoLock) {
    Deal({kTurret, kLantern});
    hand->SetCardLock(1, true);
    for (const int index : {0, 1, -1, 99}) {
        Vec2 point;
        EXPECT_EQ(hand->CanSpawnEntity(index, point, 2, EntityDB::BasicTurretId()), DropperResult::CardLocked);
        EXPECT_EQ(hand->CanSpawnEntity(index, point, 2, EntityDB::LaserId()), DropperResult::CardNotInHand);
        EXPECT_FALSE(hand->TrySpawnEntity(index, point, 2, EntityDB::BasicTurretId()));
    }
    EXPECT_EQ(energy->Currency(), 10);
}

TEST_F(HandTest, EnemyInfluenceBlocksWhereItOverlapsOurs) {
    Influence(TeamID::TeamOne, {0, 0}, 10);
    Influence(TeamID::TeamTwo, {12, 0}, 5);
    const auto rules = player->GetComponent<PlacementLocationRestrictor>();
    const auto selector = Card(kTurret)->Prefab()->GetComponent<PlacableLocationSelector>();
    EXPECT_TRUE(rules->CanPlace(*selector, {5, 0}));
    EXPECT_FALSE(rules->CanPlace(*selector, {9, 0}));
    EXPECT_FALSE(rules->CanPlace(*selector, {-11, 0}));
    EXPECT_EQ(CountAllocations([&] { EXPECT_TRUE(rules->CanPlace(*selector, {1, 0})); }), 0U);
}

}  // namespace
}  // namespace tarnex
