#include "tutorial/battle/ai_tutorial.h"
#include "battle/entities/entity_db.h"
#include "battle/entities/players/ai_definitions.h"
#include "battle/entities/players/entity_hand_manager.h"
#include "battle/entities/players/player_ship.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/win_condition_logic.h"
#include "server/server_test.h"

namespace tarnex {
namespace {

class AITutorialTest : public ServerTest {
protected:
    AITutorialTest() {
        WriteContent("assets/Campaign.json", R"({"type": "TutorialCollection", "value": ["AiBattle"]})");
    }
};

TEST_F(AITutorialTest, TheComputerWaitsForThePlayersFirstCardAndTheBlockersGoOnceTheShipsStand) {
    ASSERT_EQ(Announce(ada, "campaign"), Json(SeatAnswer::kAccepted));
    ASSERT_TRUE(Join(ada));
    ASSERT_TRUE(AwaitSpawn());
    const Ref<AITutorial> tutorial = Scenes::FindAll<AITutorial>().at(0);
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(tutorial->RealPlayer()); }));
    EXPECT_EQ(TeamOf(EntryOf(ada.id)), TeamID::TeamTwo) << "the computer plays for itself, on the left";
    const Ref<GameLifeCycle> match = Service<GameLifeCycle>();
    const Ref<Object> blockers = tutorial->GetObject().FindChild("Tutorial/ShipBlockers");
    ASSERT_TRUE(RunUntil([&] { return match->OnAllowPlacingShips.Fired(); }));
    EXPECT_TRUE(blockers->ActiveSelf());

    const Ref<EntityHandManager> hand = tutorial->RealPlayer()->GetComponent<EntityHandManager>();
    const Vec2 home = tutorial->GetObject().FindChild("Tutorial/PlayerShip")->Position().XY();
    RunFrames(5);
    ASSERT_TRUE(hand->TrySpawnEntity(hand->GetHandIndex("ship-building"), home, 2, EntityDB::ShipId()));
    ASSERT_TRUE(RunUntil([&] { return match->OnMatchEntranceEnd.Fired(); }));
    EXPECT_FALSE(blockers->ActiveSelf());

    const PlayerEntryPtr computer = Service<PlayFabPlayers>()->GetPlayer(PlayerEntry::AiPlayFabId);
    const Ref<ScriptedAi> ai = computer->UserObject->GetComponent<ScriptedAi>();
    EXPECT_TRUE(ai->DisabledAfterShipPlaced);
    const auto played = [&] { return computer->PlayerObject()->GetComponent<EntityHandManager>()->CurrentHand(); };
    const auto before = played();
    RunFrames(600);
    EXPECT_EQ(played(), before) << "ten seconds without a card";

    RunFrames(5);
    const Vec2 lantern = tutorial->GetObject().FindChild("Tutorial/PlayerLantern")->Position().XY();
    ASSERT_TRUE(hand->TrySpawnEntity(hand->GetHandIndex("lantern-building"), lantern, 2, EntityDB::LanternId()));
    ASSERT_TRUE(RunUntil([&] { return !ai->DisabledAfterShipPlaced; }));
}

}  // namespace
}  // namespace tarnex
