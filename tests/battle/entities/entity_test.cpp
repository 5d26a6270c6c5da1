/*
 * Checks how cards become entities and how those entities behave: deck loading and the catalogue,
 * each owner's level and observers, the entity lists, health, movement steps, and visuals put
 * together from slots and ids. Tests on EntityTest use its server and cards, and HealthTest adds a
 * joined player with one turret. The tests on SceneTest at the end need no cards and spawn their
 * objects from inline JSON. Expected numbers depend on simulated time, which passes only through
 * RunFrames and RunFor.
 */
#include "battle/entities/bootstrapper.h"
#include "battle/entities/entity_manager.h"
#include "battle/entities/entity_tags.h"
#include "battle/entities/healable.h"
#include "battle/entities/movement.h"
#include "battle/entities/state_manager.h"
#include "battle/entities/visuals/visual_spine.h"
#include "engine/animation/world_skeleton.h"
#include "entity_fixture.h"
#include "support/allocations.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr const char* kTurret = "basic-turret-building";

// Emptied slots fall back silently, while an unknown id falls back with one error that names it.
// However many slots fall back, the turret is listed once, next to the ship and the lantern, and
// loading a second time adds no duplicates.
TEST_F(EntityTest, ADeckCardThatIsNotOwnedGivesWayToTheBasicTurretInTheListInUse) {
    const auto entry = NewAccount("A");
    for (const auto& id : entry->Player()->UserReadOnlyData.Decks.Value.Get(0).All()) id->Set(std::nullopt);
    db->LoadPlayerBattleDeck(*entry, cache->Stats, *title);
    EXPECT_THAT(TakeErrors(), IsEmpty());

    entry->Player()->UserReadOnlyData.Decks.Value.Get(0).All()[0]->Set("no-such-card");
    db->LoadPlayerBattleDeck(*entry, cache->Stats, *title);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("no-such-card")));
    EXPECT_THAT(Split(db->EntitiesInUseString(), ';'),
                testing::UnorderedElementsAre(kTurret, "ship-building", "lantern-building"));
}

// A disabled kind is left out of the catalogue altogether; one that the account does not own is in
// All() but not in the returned map.
TEST_F(EntityTest, TheCatalogueSkipsDisabledKindsAndInsistsOnStats) {
    const auto player = NewAccount("A")->Player();
    title->Entities.At("laser-building").Enabled = false;
    const EntityMap owned = db->LoadPlayer(*player, *title);
    EXPECT_FALSE(db->All().Contains("laser-building"));
    EXPECT_TRUE(owned.Contains(kTurret));
    EXPECT_TRUE(db->All().Contains("gate-building") && !owned.Contains("gate-building"));

    // Missing stats make the load throw unless the kind is marked as coming soon, which leaves its
    // entry without global stats. The first load had found stats for it, so a reload must not keep
    // the old entry.
    title->EntityStats.Remove("gate-building");
    EXPECT_THROW(db->LoadPlayer(*player, *title), AssertionFailure);
    title->Entities.At("gate-building").ComingSoon = true;
    db->LoadPlayer(*player, *title);
    EXPECT_FALSE(db->All().At("gate-building")->GlobalStats());
}

TEST_F(EntityTest, EveryRowOfACardIsAStatThatItHas) {
    db->LoadPlayer(*NewAccount("A")->Player(), *title);
    for (const auto& [id, entity] : db->All()) {
        for (const DisplayStatEntry& row : entity->UnityID()->StatsToDisplay()) {
            // These two rows may be shown without a stat of that name behind them.
            if (row.Stat->Name() == "CardType" || row.Stat->Name() == "CardRange") continue;
            EXPECT_TRUE(entity->GlobalStats()->Contains(row.Stat)) << id << " " << row.Stat->Name();
        }
    }
}

TEST_F(EntityTest, EachOwnerBringsItsOwnLevelAndIsSeenByItsOwnSideOnly) {
    // The list runs by level: the new account gets the first value, and level 7, past the end of a
    // list of two, gets the last. Both changes come before Join, which loads the stats.
    title->EntityStats.At(kTurret).Set("MaxHealth", {100, 150});
    const auto novice = NewAccount("A"), veteran = NewAccount("B");
    veteran->Player()->Item(kTurret).CustomData.Level.Set(7);
    const Ref<Object> one = Join(novice, TeamID::TeamOne), two = Join(veteran, TeamID::TeamTwo);
    EXPECT_EQ(Build(one, kTurret)->GetComponent<Health>()->CurrentHealth(), 100);
    EXPECT_EQ(Build(two, kTurret)->GetComponent<Health>()->CurrentHealth(), 150);
    EXPECT_THAT(one->GetComponent<NetObject>()->Observers(), ElementsAre(novice->Connection));
    EXPECT_THAT(two->GetComponent<NetObject>()->Observers(), ElementsAre(veteran->Connection));
}

TEST_F(EntityTest, AnEntityIsListedOnceAndLeavesEveryList) {
    const Ref<Object> tower = Build(Join(NewAccount("A"), TeamID::TeamOne), kTurret);
    // Switching off and on again must not list the tower a second time.
    tower->SetActive(false);
    tower->SetActive(true);
    const auto manager = Singletons::MainInstance().Get<EntityManager>();
    EXPECT_EQ(manager->AllEntities.size(), 1U);
    DestroyNow(tower);
    EXPECT_THAT(manager->AllEntities, IsEmpty());
    // A team may keep its key in the map, but its list has to be empty.
    for (const auto& [team, entities] : manager->AllEntitiesByTeam) EXPECT_THAT(entities, IsEmpty());
}

class HealthTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        // Set before Join loads the deck, so that the turret starts with 100 whatever the shipped
        // stats say.
        title->EntityStats.At(kTurret).Set("MaxHealth", {100});
        tower = Build(Join(NewAccount("A"), TeamID::TeamOne), kTurret);
        health = tower->GetComponent<Health>();
    }

    Ref<Object> tower;
    Ref<Health> health;
};

TEST_F(HealthTest, AKillingHitReportsWhatWasLeftAfterOneDeath) {
    // None of these may change the health: the 70 below has to leave exactly 30. Only two of the
    // three log a warning.
    for (const float refused : {0.0f, -5.0f, std::nanf("")}) health->TakeDamage(refused, {}, true);
    EXPECT_EQ(TakeWarnings().size(), 2U);
    health->TakeDamage(70, {}, true);

    Ids journal;
    // This listener throws first, which must cost one logged error and not keep the next listener
    // from hearing of the death.
    health->OnDeathEvt.Add(health, [] { Fail("a broken listener"); });
    health->OnDeathEvt.Add(health, [&] { journal.emplace_back("died"); });
    health->OnDamageEvt.Add(health, [&](float amount, Vec2) { journal.push_back(TextOf(amount)); });
    // 30 is left, so a hit of 50 reports 30. The second hit and Die() find it dead already and add
    // nothing to the journal.
    health->TakeDamage(50, {1, 0}, true);
    health->TakeDamage(50, {1, 0}, true);
    health->Die();
    // The order counts too: the death is raised before the damage that caused it.
    EXPECT_THAT(journal, ElementsAre("died", "30"));
    EXPECT_EQ(TakeErrors().size(), 1U);
    RunFrames();
    EXPECT_FALSE(tower);
}

TEST_F(HealthTest, AHealPutsOutABurnWhichWouldOtherwiseKill) {
    const auto healable = tower->GetComponent<Healable>();
    // A negative heal burns: 200 over 4 seconds is 50 a second. After one second 50 is left, and
    // the heal of 10 makes it 60 and ends the burn, whose other 3 seconds would have taken 150.
    healable->Heal(-200, 4, false);
    RunFor(1);
    healable->Heal(10, 0, false);
    RunFor(3);
    EXPECT_NEAR(health->CurrentHealth(), 60, 2);
    // Healing stops at the maximum of 100.
    health->Heal(500);
    EXPECT_EQ(health->CurrentHealth(), 100);

    healable->Heal(-200, 4, false);
    // From full health the same burn kills after 2 seconds; the rest is margin.
    RunFor(2.2);
    EXPECT_FALSE(tower);
}

TEST_F(HealthTest, TheVisualShakesAlongAHitAndComesBack) {
    const Ref<Object> visual = tower->GetComponent<Bootstrapper>()->Get(Assets::Load<BootstrapId>("Bootstrap/Visual"));
    health->TakeDamage(40, {-3, 0}, true);
    // The shake starts within the TakeDamage call itself, toward the side the hit pushes to.
    // Afterwards the visual must be back at exactly zero, with no remainder left to add up over
    // many hits.
    EXPECT_LT(visual->LocalPosition().x, 0);
    RunFor(1);
    EXPECT_EQ(visual->LocalPosition(), Vec3(0, 0, 0));
}

TEST_F(EntityTest, AStepMovesByTheVelocityThatItsHandlersLeaveAndSurvivesAFailure) {
    const Ref<Object> shot =
        Spawn(R"({"components": {"NetObject": {}, "LocalPhysicsStep": {"enabled": false}, "Movement": {}}})");
    const auto relay = shot->GetComponent<LocalPhysicsStep>();
    const auto movement = shot->GetComponent<Movement>();
    bool broken = false;
    movement->OnMovementStep.Add(movement, [&] {
        Check(!broken, "broken");
        movement->MoveDirection = {3, -2};
    });
    // With the relay disabled, passing time moves nothing, so the steps below are raised by hand.
    RunFor(0.1);
    EXPECT_EQ(shot->Position(), Vec3(0, 0, 0));
    // Half a second at {3, -2} moves it by {1.5, -1}. The handler sets the velocity within the
    // step and it counts for that same step, all without a heap allocation.
    EXPECT_EQ(CountAllocations([&] { relay->RaiseOnPhysicsStep(0.5f); }), 0U);
    EXPECT_EQ(shot->Position(), Vec3(1.5f, -1, 0));

    broken = true;
    relay->RaiseOnPhysicsStep(0.5f);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Exception in physics step for Object")));
    broken = false;
    relay->SetEnabled(true);
    // One second at 3 a second from 1.5 gives 4.5. Had the failed step moved the shot as well, it
    // would be near 6.
    RunFor(1);
    EXPECT_NEAR(shot->Position().x, 4.5f, 0.1f);
}

// VisualSpine comes before Visual in the JSON, although its parent is the object that Visual
// makes. The local player on TeamTwo spawns after both towers, and the skeletons are absent until
// then: its own side gets the blue data, the other side the red.
TEST_F(SceneTest, ChildrenAreCreatedWhateverTheOrderAndDressedForTheViewer) {
    WriteContent("assets/Hidden.json", R"({"type": "StateId"})");
    NetClient::StartOffline();
    const auto make = [](TeamID team) {
        Ref<Object> tower = Spawn(R"({"components": {
            "NetObject": {}, "Team": {}, "TeamProxy": {"origin": "."}, "Bootstrapper": {"rootId": "Bootstrap/Root"},
            "VisualSpine": {"spinePrefab": "@Parts/Skeleton", "parentID": "Bootstrap/Visual", "selfID": "Bootstrap/Head",
                            "blueSkeletonDataAsset": "skeletons/towers/turret/head",
                            "redSkeletonDataAsset": "skeletons/towers/turret/head_red"},
            "Visual": {"visualPrefab": "@Parts/Empty", "visualId": "Bootstrap/Visual"},
            "FlipVisual": {"flippables": ["Bootstrap/Head"]},
            "StateManager": {"states": [{"Id": "Hidden", "States": [{"Obj": "$Bootstrap/Head"}, {"Obj": ":Visual"}]}]}}})");
        tower->GetComponent<Team>()->SetTeamIdentifier(team);
        return tower->GetComponent<VisualSpine>();
    };
    const auto theirs = make(TeamID::TeamOne), mine = make(TeamID::TeamTwo);
    EXPECT_FALSE(mine->SkelAnimation());
    Spawn(R"({"components": {"NetObject": {}, "Team": {}, "LocalPlayer": {}}})")
        ->GetComponent<Team>()
        ->SetTeamIdentifier(TeamID::TeamTwo);
    RunFrames();

    EXPECT_EQ(mine->SkelAnimation()->Data(), Assets::Load<SkeletonData>("skeletons/towers/turret/head"));
    EXPECT_EQ(theirs->SkelAnimation()->Data(), Assets::Load<SkeletonData>("skeletons/towers/turret/head_red"));
    EXPECT_EQ(mine->SkelAnimation()->GetObject().WorldScale().x, -1);
    EXPECT_EQ(theirs->SkelAnimation()->GetObject().WorldScale().x, 1);
    // The bootstrapper has already run, and a second run is refused.
    EXPECT_THROW(mine->GetComponent<Bootstrapper>()->RunBootstrapper(), AssertionFailure);

    mine->GetComponent<StateManager>()->SetState(Assets::Load<StateId>("Hidden"));
    EXPECT_FALSE(mine->SkelAnimation()->GetObject().ActiveSelf());
}

TEST_F(SceneTest, ASlotHandsOverItsStandInUnderTheParentOrElseAFreshCopy) {
    WriteContent("templates/Slotted.json", R"({"position": [1, 2], "components": {"EntityTags": {}}})");
    const Ref<Object> parent = Spawn(R"({"position": [10, 0]})");
    const auto slot =
        Spawn(R"({"components": {"BootstrapSlot": {"prefab": "@Slotted"}}})")->GetComponent<BootstrapSlot>();

    const Ref<Object> first = slot->GetInstance(parent), second = slot->GetInstance(parent);
    EXPECT_NE(first, second);
    for (const Ref<Object>& copy : {first, second}) {
        EXPECT_EQ(copy->Parent(), parent);
        // The template's {1, 2} counts from the parent at {10, 0}, which gives {11, 2}.
        EXPECT_EQ(copy->Position(), Vec3(11, 2, 0));
        EXPECT_TRUE(copy->GetComponent<EntityTags>());
    }

    const Ref<Object> standIn = Spawn(R"({"position": [3, 4]})", "StandIn");
    // With an override set, the slot gives out that very object instead of a copy. Its {3, 4} is
    // kept as a local position, so under the parent it moves to {13, 4} in the world.
    slot->InstanceOverride = standIn;
    EXPECT_EQ(slot->GetInstance(parent), standIn);
    EXPECT_EQ(standIn->Parent(), parent);
    EXPECT_EQ(standIn->LocalPosition(), Vec3(3, 4, 0)) << "kept its world place instead of its local one";
}

}  // namespace
}  // namespace tarnex
