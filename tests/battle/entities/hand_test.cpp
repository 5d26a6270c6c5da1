/*
 * Tests a player's hand of cards and energy on the server, where cards may be placed, and what the
 * owner's client shows of it. HandTest joins one player and deals decks directly; its client tests
 * capture the server's packets, reset the engine and replay them into an offline client. DropTest
 * adds ground, a grid and influence and follows a match's order: the ship is placed, the hand is
 * dealt, a drop takes payment, and BuilderPlaceEntity then cycles the slot or refunds. A turret
 * costs 8 and energy stops at 10, so a drop from full leaves 2.
 */
#include "base/random.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/input/placement_rules.h"
#include "battle/entities/players/local_player.h"
#include "battle/entities/players/player_ship.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/map/game_grid.h"
#include "battle/match/player_spawner.h"
#include "entity_fixture.h"
#include "support/allocations.h"
#include "tutorial/tutorial_id.h"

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

    /// Ends the server, and starts the client of the account's owner, which has yet to hear anything.
    Mailbox& BecomeTheOwnersClient(const TarnexMetagame::Player& account) {
        // The reset ends the server's scene, so player, hand and energy must not be used after it;
        // callers take the account, packets and stats they need beforehand.
        Engine::Reset();
        Mailbox& mailbox = NetClient::StartOffline();
        Spawn(R"({"extends": "Ui/Localization", "components": {"StatRegistry": {}, "EntityDB": {}, "AssetManager": {},
            "EntityManager": {}, "GlobalEntitySpawner": {}, "PlayerLogin": {"enabled": false}}})");
        RunFrames();
        Singletons::MainInstance().Get<EntityDB>()->LoadPlayer(account, *title);
        return mailbox;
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
    // Six cards for a hand of five and one next card: each has to turn up exactly once, so a next
    // card that is already held fails the match.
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

// A campaign battle's guide may ask for any of the battle's towers the moment the hand is dealt, so each first hand
// holds all of them, whatever the shuffle.
TEST_F(HandTest, EveryCampaignBattleDealsAllItsTowersIntoTheFirstHand) {
    for (const Ref<TutorialId>& battle : Assets::Load<TutorialCollection>("Campaign")->Tutorials()) {
        Ids towers;
        for (const Ref<EntityId>& id : battle->PlayerEntities()) towers.push_back(id->Name());
        EXPECT_FALSE(towers.empty()) << battle->Name() << " leaves the player their own deck";
        Ids deck = towers;
        // A deck without a lantern is refused. The lantern takes one of five slots, so a battle
        // with five other towers would fail here.
        deck.push_back(kLantern);
        // HasFailure stays true once set, so after a failing seed the remaining seeds are skipped,
        // for later battles too.
        for (std::uint64_t seed = 0; seed < 50 && !HasFailure(); ++seed) {
            const ScopedRandom random(seed);
            Deal(deck);
            EXPECT_THAT(Hand(), testing::IsSupersetOf(towers)) << battle->Name() << ", seed " << seed;
        }
    }
}

TEST_F(HandTest, AShortDeckRepeatsAndOneOfLanternsIsRefused) {
    // Two cards fill five slots: the lantern is held once, and the turret repeats in the other
    // four and as the next card.
    Deal({kTurret, kLantern});
    EXPECT_THAT(Hand(), ElementsAre(kLantern, kTurret, kTurret, kTurret, kTurret));
    EXPECT_EQ(hand->NextEntity()->ID(), kTurret);
    EXPECT_THROW(Deal({kLantern}), AssertionFailure);
    EXPECT_THROW(Deal({kTurret}), AssertionFailure);
}

TEST_F(HandTest, QueuedCardsComeFirstUnlessTheDeckLacksThem) {
    // Queued before the deal. The machine gun isn't in the deck, so it is passed over with one
    // logged error and the shield moves up to slot 1, behind the lantern. The shield is also the
    // next card although it is held: a queued next card overrides the usual choice.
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
    // 0 + 25 is cut to the cap of 10. The spent total stays at 8, to which the refused purchase
    // added nothing.
    energy->Add(25, {});
    EXPECT_EQ(energy->Currency(), 10);
    EXPECT_EQ(energy->SpentCurrency(), 8);
}

TEST_F(HandTest, AForgedIndexGetsRoundNoLock) {
    Deal({kTurret, kLantern});
    hand->SetCardLock(1, true);
    // The hand is a lantern in slot 0 and turrets in slots 1 to 4. Index 0 points at the wrong
    // card and -1 and 99 at no slot, yet they get the same answers as index 1, because the card's
    // ID decides.
    for (const int index : {0, 1, -1, 99}) {
        Vec2 point;
        EXPECT_EQ(hand->CanSpawnEntity(index, point, 2, EntityDB::BasicTurretId()), DropperResult::CardLocked);
        EXPECT_EQ(hand->CanSpawnEntity(index, point, 2, EntityDB::LaserId()), DropperResult::CardNotInHand);
        EXPECT_FALSE(hand->TrySpawnEntity(index, point, 2, EntityDB::BasicTurretId()));
    }
    EXPECT_EQ(energy->Currency(), 10);
}

TEST_F(HandTest, EnemyInfluenceBlocksWhereItOverlapsOurs) {
    // Ours covers x from -10 to 10 and the enemy's from 7 to 17, so 5 is ours alone, 9 lies in
    // both, and -11 lies outside ours.
    Influence(TeamID::TeamOne, {0, 0}, 10);
    Influence(TeamID::TeamTwo, {12, 0}, 5);
    const auto rules = player->GetComponent<PlacementLocationRestrictor>();
    const auto selector = Card(kTurret)->Prefab()->GetComponent<PlacableLocationSelector>();
    EXPECT_TRUE(rules->CanPlace(*selector, {5, 0}));
    EXPECT_FALSE(rules->CanPlace(*selector, {9, 0}));
    EXPECT_FALSE(rules->CanPlace(*selector, {-11, 0}));
    // The calls above have already made any one-time allocations, so this counts what a repeated
    // check costs.
    EXPECT_EQ(CountAllocations([&] { EXPECT_TRUE(rules->CanPlace(*selector, {1, 0})); }), 0U);
}

TEST_F(HandTest, TheOwnersClientMirrorsHandAndEnergyAndKnowsWhichTowerIsItsOwn) {
    Build(player, kTurret)->GetComponent<Health>()->TakeDamage(10, {}, false);
    Deal({kTurret, kLantern, "shield-building"});
    const Ids dealt = Hand();
    energy->SetCurrency(4);
    Build(Join(NewAccount("B"), TeamID::TeamTwo), kTurret);
    const float fullHealth = Card(kTurret)->GlobalStats()->ByLevel(StatOf("MaxHealth"), 1);
    const auto account = players->Players[0]->Player();
    const auto packets = players->Players[0]->Connection->Mail().TakeOutgoing();

    Mailbox& mailbox = BecomeTheOwnersClient(*account);
    // Each packet gets frames of its own, in the order sent, so later ones find what earlier ones
    // set up.
    for (const Mailbox::Packet& packet : packets) {
        mailbox.Accept(packet.bytes);
        RunFrames();
    }

    // Two players joined the server, but their own hand is the one that reaches this client.
    ASSERT_EQ(Scenes::FindAll<EntityHandManager>().size(), 1U);
    // From here on Hand() reads the client's copy, since the server's object is gone.
    hand = Singletons::MainInstance().Get<LocalPlayer>()->GetComponent<EntityHandManager>();
    EXPECT_EQ(Hand(), dealt);
    EXPECT_TRUE(Singletons::MainInstance().IsRegistered<LocalUser>());
    EXPECT_EQ(Singletons::MainInstance().Get<PlayerCurrency>()->Currency(), 4);
    const auto towers = Scenes::FindAll<Health>();
    ASSERT_EQ(towers.size(), 2U);
    EXPECT_NE(towers[0]->GetComponent<Team>()->Mine(), towers[1]->GetComponent<Team>()->Mine());
    for (const Ref<Health>& tower : towers) {
        const bool mine = tower->GetComponent<Team>()->Mine();
        EXPECT_EQ(tower->CurrentHealth(), mine ? fullHealth - 10 : fullHealth);
        EXPECT_EQ(tower->GetComponent<EntityReference>()->Entity() != nullptr, mine);
    }
}

// The owner lets go of a card: until the server's answer arrives, the energy that the card costs is already gone on the
// owner's screen, so that a second card isn't picked up on it only to be refused when it is let go.
TEST_F(HandTest, TheOwnersClientSetsAsideWhatADropCostsUntilTheServerAnswers) {
    Deal({kTurret, kLantern, "shield-building"});
    energy->SetCurrency(10);
    const auto account = players->Players[0]->Player();
    Mailbox& serverMail = players->Players[0]->Connection->Mail();
    // Taking the mail empties it, which splits the packets into those before the purchase and
    // those that answer it.
    const auto before = serverMail.TakeOutgoing();
    ASSERT_TRUE(energy->Purchase(*Card(kTurret), {}));
    RunFrames();
    const auto paid = serverMail.TakeOutgoing();

    Mailbox& mailbox = BecomeTheOwnersClient(*account);
    const auto deliver = [&](const auto& packets) {
        for (const Mailbox::Packet& packet : packets) {
            mailbox.Accept(packet.bytes);
            RunFrames();
        }
    };
    deliver(before);
    const Ref<PlayerCurrency> mine = Singletons::MainInstance().Get<PlayerCurrency>();
    ASSERT_EQ(mine->Currency(), 10);

    const EntityPtr turret = Singletons::MainInstance().Get<EntityDB>()->All().At(kTurret);
    // 10 - 8 leaves 2 on show, too little for a second turret.
    mine->Reserve(mine->CostOf(*turret));
    EXPECT_EQ(mine->Currency(), 2);
    EXPECT_FALSE(mine->CanAfford(*turret));
    // The answer carries the spent value, and the amount spent: it is not taken twice.
    deliver(paid);
    EXPECT_EQ(mine->Currency(), 2);

    mine->Reserve(1);
    mine->Unreserve(1);
    EXPECT_EQ(mine->Currency(), 2) << "a refused drop gives its energy back";
    mine->Reserve(1);
    // 40 frames of 0.1 s make 4 s, within which an unanswered reserve has to run out.
    RunFrames(40, 0.1);
    EXPECT_EQ(mine->Currency(), 2) << "a drop that is never answered gives its energy back in the end";
}

/// A flat field with the real grid. The tests play the drone themselves.
class DropTest : public HandTest {
protected:
    // The turret needs its own side's influence, while other cards go anywhere: StartMatch can so
    // place the ship at x -40, beyond the circle of 20 that SetUp spawns.
    std::string CardTemplate(const std::string& id) const override {
        return R"({"extends": "Entities/Damageable", "components": {"BuildingOffset": {}, "GridSettings": {},
            "BuildTimer": {"buildTimeStat": "BuildTime"},
            "PlacableLocationSelector": {"location": ")" +
               std::string(id == kTurret ? "AreaOfInfluence" : "Anywhere") +
               R"("}, "EntityReference": {"entityId": ")" + id + R"("}}})";
    }

    void SetUp() override {
        HandTest::SetUp();
        // Centred at y -1 and 2 high, so the ground's top is at y 0; its width of 100 matches the
        // grid's half width of 50.
        Spawn(R"({"layer": "Terrain", "position": [0, -1], "components": {"BoxCollider": {"size": [100, 2]}}})");
        const auto grid =
            Spawn(R"({"components": {"NetObject": {}, "TerrainManager": {}, "GameGrid": {"worldMask": ["Terrain"]}}})")
                ->GetComponent<GameGrid>();
        // With no builders, a drop stays unsettled until the test calls BuilderPlaceEntity.
        Spawn(R"({"components": {"NetObject": {}, "StatLoader": {}, "EntityBuilders": {"numBuilders": 0}}})");
        grid->HalfMapWidth = grid->HalfMapHeight = 50;
        Influence(TeamID::TeamOne, {0, 0}, 20);
    }

    // The ship is the sole first card and placing it empties the hand; the end of the entrance
    // then deals the deck, with the queued turret in slot 1, DropTurret's default index. A failed
    // ASSERT leaves this helper but not the test that called it.
    void StartMatch() {
        ASSERT_THAT(Hand(), ElementsAre("ship-building"));
        ASSERT_TRUE(hand->TrySpawnEntity(0, {-40, 1}, 2, EntityDB::ShipId()));
        ASSERT_THAT(Hand(), testing::IsEmpty());
        hand->QueueHandCard(kTurret);
        Singletons::MainInstance().Get<GameLifeCycle>()->RaiseOnMatchEntranceEnd();
        RunFrames(3);
    }

    Ref<Object> DropTurret(int index = 1) { return hand->TrySpawnEntity(index, {5, 1}, 2, EntityDB::BasicTurretId()); }

    /// What the owner was sent since the last call.
    std::string TakeMail() {
        // Lets pending changes go out first. Card IDs stand in the packets as plain bytes, so a
        // test can search the joined string for them.
        RunFrames();
        std::string bytes;
        for (const auto& packet : players->Players[0]->Connection->Mail().TakeOutgoing())
            bytes.append(packet.bytes.begin(), packet.bytes.end());
        return bytes;
    }
};

TEST_F(DropTest, ADropSnapsToANodeWithinReach) {
    StartMatch();
    // With a reach of 6, the first point lies about 5 from the node at (5, 1.2) and is moved onto
    // it in place; the second lies 7 above the node and is refused.
    Vec2 near(5.2f, 6.2f), far(5, 8.2f);
    EXPECT_EQ(hand->CanSpawnEntity(1, near, 6, EntityDB::BasicTurretId()), DropperResult::CanPlace);
    EXPECT_NEAR(Distance(near, {5, 1.2f}), 0, 0.05f);
    EXPECT_EQ(hand->CanSpawnEntity(1, far, 6, EntityDB::BasicTurretId()), DropperResult::PlaceOnWrench);
    energy->SetCurrency(7.9f);
    EXPECT_EQ(hand->CanSpawnEntity(1, near, 6, EntityDB::BasicTurretId()), DropperResult::NotEnoughMoney);
}

TEST_F(DropTest, TheCardThatWasCheckedIsBoughtAndItsSlotCyclesWhenTheDroneArrives) {
    StartMatch();
    Ids expected = Hand();
    // Slot 0 holds the lantern, but the turret named by ID is what gets built and paid for.
    const Ref<Object> tower = DropTurret(0);
    ASSERT_TRUE(tower);
    EXPECT_TRUE(EntityReference::IsKind(*tower, EntityDB::BasicTurretId()));
    EXPECT_EQ(energy->Currency(), 2);
    EXPECT_EQ(Hand(), expected);

    // Read before the call below, which moves this card into slot 1.
    expected[1] = hand->NextEntity()->ID();
    hand->BuilderPlaceEntity(tower, 1);
    EXPECT_EQ(Hand(), expected);
}

TEST_F(DropTest, ALostNodeRefundsWhatWasPaidEvenForAnObjectThatWasSwapped) {
    StartMatch();
    const Ids before = Hand();
    const Ref<Object> tower = DropTurret();
    // The enemy's circle covers the spot after payment, so the drone's arrival fails: the tower is
    // destroyed, 2 + 8 makes 10 again, and the slot doesn't cycle.
    Influence(TeamID::TeamTwo, {5, 0}, 5);
    hand->BuilderPlaceEntity(tower, 1);
    RunFrames();
    EXPECT_FALSE(tower);
    EXPECT_EQ(energy->Currency(), 10);
    EXPECT_EQ(Hand(), before);

    // The enemy's circle spans x from 0 to 10, so a drop at -5 goes through and is paid for. A
    // shield-building is then handed over in the tower's place, and the refund still goes by what
    // was paid.
    NetServer::Destroy(hand->TrySpawnEntity(1, {-5, 1}, 2, EntityDB::BasicTurretId()));
    const Ref<Object> fake = Build(player, "shield-building");
    fake->SetPosition({0, 30, 0});
    hand->BuilderPlaceEntity(fake, 1);
    EXPECT_EQ(energy->Currency(), 10);
}

TEST_F(DropTest, ACancelledCardIsSentBackAndAReturningPlayerGetsTheHand) {
    StartMatch();
    NetServer::Destroy(DropTurret());
    // Discards the mail so far, since the deal's packets could hold the same IDs and satisfy the
    // check below.
    TakeMail();
    hand->ReturnCard(1);
    EXPECT_THAT(TakeMail(), testing::AllOf(HasSubstr(kTurret), HasSubstr(hand->NextEntity()->ID())));

    Singletons::MainInstance().Get<PlayerSpawner>()->OnPlayerReconnected.Fire(player);
    EXPECT_THAT(TakeMail(), HasSubstr(kLantern));
}

TEST_F(DropTest, AnIdlePlayersShipDropsAfterTwentySeconds) {
    Spawn(
        R"({"components": {"MapData": {"DefaultCastlePlacement": "Pad", "cameraNormalZoom": 60, "cameraEntranceZoom": 68,
                                        "gridSizeX": 100, "gridSizeY": 50, "killZoneY": -34}},
              "children": {"Pad": {"position": [-43, 2]}}})");
    Singletons::MainInstance().Get<GameLifeCycle>()->RaiseOnAllowPlacingShips();
    const auto ship = player->GetComponent<PlayerShip>();
    // 19.8 s falls just short of the twenty, and the 0.5 s after it ends just past them.
    RunFor(19.8);
    EXPECT_FALSE(ship->Ship());
    RunFor(0.5);
    ASSERT_TRUE(ship->Ship());
    EXPECT_NEAR(ship->Ship()->Position().x, -43, 0.1f);
}

}  // namespace
}  // namespace tarnex
