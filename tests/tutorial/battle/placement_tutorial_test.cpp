#include "tutorial/battle/placement_tutorial.h"

#include "battle/entities/entity_db.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/health.h"
#include "battle/entities/players/entity_hand_manager.h"
#include "battle/entities/team.h"
#include "battle/match/game_life_cycle.h"
#include "battle/towers/building/build_timer.h"
#include "engine/net/net_server.h"
#include "server/server_test.h"
#include "tutorial/battle/campaign_battle_test.h"

namespace tarnex {
namespace {

// The first campaign battle on the real server, with the test as the player's client.
class PlacementTutorialTest : public CampaignBattleTest<PlacementTutorial> {
protected:
    PlacementTutorialTest() : CampaignBattleTest("Tutorial1") {}

    /// The box starts the line and types it out.
    void Read(int id) const {
        tutorial->OnPlayerNextDialog(id);
        tutorial->OnPlayerDialogFullyShowing(id);
    }
    /// Reads each line up to the turret's as it comes, until the turret's slot opens for its lesson.
    void OpenTheTurretLesson() {
        const Ref<GameLifeCycle> match = Service<GameLifeCycle>();
        ASSERT_TRUE(RunUntil([&] { return match->OnMatchEntranceEnd.Fired(); }));
        for (const int line : {0, 1, 3}) {
            RunFrames(5);
            Read(line);
        }
        ASSERT_TRUE(RunUntil([&] { return !SlotLocked(1); })) << "the turret's slot opens for the lesson";
    }
    /// Drops the card from the hand on the map's spot for it.
    void Drop(const std::string& card, const std::string& spot) const {
        const Ref<EntityHandManager> hand = tutorial->RealPlayer()->GetComponent<EntityHandManager>();
        const Vec2 at = tutorial->GetObject().FindChild("Tutorial/" + spot)->Position().XY();
        ASSERT_TRUE(hand->TrySpawnEntity(hand->GetHandIndex(card), at, 2, EntityDB::IDs().At(card))) << card;
    }
    [[nodiscard]] std::vector<Ref<Object>> ComputersLanterns() const {
        const TeamID computer = tutorial->AIPlayer()->GetComponent<Team>()->TeamIdentifier();
        std::vector<Ref<Object>> lanterns;
        for (const Ref<EntityReference>& reference : Scenes::FindAll<EntityReference>()) {
            Object& object = reference->GetObject();
            const Ref<Team> team = object.GetComponent<Team>();
            if (reference->UnityID() == EntityDB::LanternId() && team && team->TeamIdentifier() == computer)
                lanterns.emplace_back(&object);
        }
        return lanterns;
    }
    /// The computer's lantern that stands, built, within a node of the map's spot, if there is one.
    [[nodiscard]] Ref<Object> LanternStandingAt(const std::string& spot) const {
        const Vec2 at = tutorial->GetObject().FindChild("Tutorial/" + spot)->Position().XY();
        for (const Ref<Object>& lantern : ComputersLanterns()) {
            if (lantern->GetComponent<BuildTimer>()->FinishedBuilding() && lantern->GetComponent<Health>()->Alive() &&
                (lantern->Position().XY() - at).Length() < 2) {
                return lantern;
            }
        }
        return nullptr;
    }
    [[nodiscard]] bool SlotLocked(int slot) const {
        const Ref<EntityHandManager> hand = tutorial->RealPlayer()->GetComponent<EntityHandManager>();
        Vec2 anywhere;
        return hand->CanSpawnEntity(slot, anywhere, 2, hand->CurrentHand().at(slot)->UnityID()) ==
               DropperResult::CardLocked;
    }
};

TEST_F(PlacementTutorialTest, TheLessonGoesOnOnceTheComputersSecondLanternIsPlacedNotBuilt) {
    ASSERT_NO_FATAL_FAILURE(OpenTheTurretLesson());
    ASSERT_TRUE(RunUntil([&] { return ComputersLanterns().size() == 2; }));
    const auto building = [&] {
        return std::ranges::any_of(ComputersLanterns(), [](const Ref<Object>& lantern) {
            return !lantern->GetComponent<BuildTimer>()->FinishedBuilding();
        });
    };
    ASSERT_TRUE(building()) << "the second lantern has only just been placed";

    ASSERT_NO_FATAL_FAILURE(Drop("basic-turret-building", "PlayerTurret"));
    ASSERT_TRUE(RunUntil([&] { return SlotLocked(1); }, 5)) << "the slot locks again as the lesson ends";
    EXPECT_TRUE(building()) << "without waiting for the lantern to stand";
}

// The dropped turret's slot takes the machine gun kept for the last lesson. The computer's lanterns may still be on
// their way, and the slot must not stay open for that card meanwhile: played now, it would be gone when its lesson
// opens that slot, and the battle would wait for it forever.
TEST_F(PlacementTutorialTest, TheSlotLocksAsSoonAsTheTurretIsDropped) {
    ASSERT_NO_FATAL_FAILURE(OpenTheTurretLesson());
    ASSERT_LT(ComputersLanterns().size(), 2u) << "the computer's second lantern is still to come";

    const Ref<EntityHandManager> hand = tutorial->RealPlayer()->GetComponent<EntityHandManager>();
    const Vec2 spot = tutorial->GetObject().FindChild("Tutorial/PlayerTurret")->Position().XY();
    ASSERT_TRUE(hand->TrySpawnEntity(1, spot, 2, EntityDB::IDs().At("basic-turret-building")));
    RunFrames(2);
    ASSERT_LT(ComputersLanterns().size(), 2u);
    EXPECT_TRUE(SlotLocked(1));

    ASSERT_TRUE(RunUntil([&] { return hand->CurrentHand().at(1)->ID() == "machine-gun-building"; }));
    EXPECT_TRUE(SlotLocked(1)) << "the machine gun waits in its slot for its own lesson";
}

// The machine gun's spot lies on the ground that the player's lantern gives, which is there only once the lantern
// stands. A player who drops the lantern and reads on at once is still shown that spot, not the nearest one on the
// ship's own ground far behind, from where the pull that the hand shows next falls short of the enemy ship.
TEST_F(PlacementTutorialTest, TheMachineGunsLessonOpensOnTheGroundOfTheLanternJustDropped) {
    ASSERT_NO_FATAL_FAILURE(OpenTheTurretLesson());
    ASSERT_NO_FATAL_FAILURE(Drop("basic-turret-building", "PlayerTurret"));
    // Every line after it, the machine gun's too, typed out the moment it comes.
    for (const int line : {4, 2, 5, 6}) Read(line);
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(LanternStandingAt("AiLantern2")); }));
    LanternStandingAt("AiLantern2")->GetComponent<Health>()->TakeDamage(1000, Vec2(-1, 0), true);
    ASSERT_TRUE(RunUntil([&] { return !SlotLocked(0); }, 15)) << "the lantern's lesson";

    ASSERT_NO_FATAL_FAILURE(Drop("lantern-building", "PlayerLantern"));
    ASSERT_TRUE(RunUntil([&] { return !SlotLocked(1); }, 15)) << "the machine gun's lesson";
    const Ref<EntityHandManager> hand = tutorial->RealPlayer()->GetComponent<EntityHandManager>();
    ASSERT_EQ(hand->CurrentHand().at(1)->ID(), "machine-gun-building");
    Vec2 spot = tutorial->GetObject().FindChild("Tutorial/PlayerTurret2")->Position().XY();
    EXPECT_EQ(hand->CanSpawnEntity(1, spot, 2, EntityDB::IDs().At("machine-gun-building")), DropperResult::CanPlace)
        << "the machine gun's spot takes it as its lesson opens";
}

// The lantern that the player learns to shoot at is placed while the guide's first lines are read, and the lesson ends
// when it dies: it must outlast a slow reader, or the lesson goes by itself before a shot.
TEST_F(PlacementTutorialTest, TheComputersLanternsWaitForASlowReadersShot) {
    ASSERT_TRUE(RunUntil([&] { return ComputersLanterns().size() == 2; }));
    const std::vector<Ref<Object>> lanterns = ComputersLanterns();
    RunFor(90);
    for (const Ref<Object>& lantern : lanterns) {
        ASSERT_TRUE(lantern);
        EXPECT_TRUE(lantern->GetComponent<Health>()->Alive());
    }
}

// The cannon lesson is the shot at the computer's upper lantern: its line stays up, and the lantern lit, until the
// player's shot takes it, however long the player reads and even when that lantern is lost before it stands.
struct CannonLesson {
    const char* name;
    /// Before each line is read: longer, over the lines up to the shot, than a lantern's light lasts by itself.
    double readingSeconds;
    bool targetLostOnItsWay;

    friend void PrintTo(const CannonLesson& lesson, std::ostream* out) { *out << lesson.name; }
};

class PlacementTutorialCannonTest : public PlacementTutorialTest, public testing::WithParamInterface<CannonLesson> {};

TEST_P(PlacementTutorialCannonTest, TheLessonWaitsForThePlayersShotAtAStandingLantern) {
    const CannonLesson& lesson = GetParam();
    const Ref<GameLifeCycle> match = Service<GameLifeCycle>();
    ASSERT_TRUE(RunUntil([&] { return match->OnMatchEntranceEnd.Fired(); }));
    if (lesson.targetLostOnItsWay) {
        Ref<Object> queued;
        ASSERT_TRUE(RunUntil([&] {
            queued = nullptr;
            for (const Ref<Object>& lantern : ComputersLanterns()) {
                if (!lantern->GetComponent<BuildTimer>()->Placed()) queued = lantern;
            }
            return LanternStandingAt("AiLantern1") && queued;
        }));
        NetServer::Destroy(queued);
    }
    for (const int line : {0, 1, 3}) {
        RunFor(lesson.readingSeconds);
        Read(line);
    }
    ASSERT_TRUE(RunUntil([&] { return !SlotLocked(1); })) << "the turret's slot opens for the lesson";
    ASSERT_NO_FATAL_FAILURE(Drop("basic-turret-building", "PlayerTurret"));
    // The fire line is typed out, and the lines after it would be taken at once.
    RunFor(lesson.readingSeconds);
    for (const int line : {4, 2, 5}) Read(line);

    RunFor(60);
    EXPECT_TRUE(LanternStandingAt("AiLantern1")) << "the lower lantern still lit";
    const Ref<Object> target = LanternStandingAt("AiLantern2");
    ASSERT_TRUE(target) << "the upper lantern, the target, still lit";
    EXPECT_TRUE(SlotLocked(0)) << "the lantern's lesson waits for the shot";

    target->GetComponent<Health>()->TakeDamage(1000, Vec2(-1, 0), true);
    EXPECT_TRUE(RunUntil([&] { return !SlotLocked(0); }, 15)) << "the lesson goes on once the shot has hit";
}

INSTANTIATE_TEST_SUITE_P(Readers, PlacementTutorialCannonTest,
                         testing::Values(CannonLesson{"ASlowReader", 25, false},
                                         CannonLesson{"TheTargetLostOnItsWay", 0.1, true}),
                         [](const testing::TestParamInfo<CannonLesson>& info) { return info.param.name; });

}  // namespace
}  // namespace tarnex
