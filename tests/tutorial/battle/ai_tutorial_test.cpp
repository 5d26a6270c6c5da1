#include "tutorial/battle/ai_tutorial.h"
#include "battle/entities/entity_db.h"
#include "battle/entities/health.h"
#include "battle/entities/players/ai_definitions.h"
#include "battle/entities/players/entity_hand_manager.h"
#include "battle/entities/players/player_ship.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/win_condition_logic.h"
#include "engine/net/net_server.h"
#include "localization/localization_ids.h"
#include "server/server_test.h"
#include "tutorial/battle/campaign_battle_test.h"

namespace tarnex {
namespace {

class AITutorialTest : public CampaignBattleTest<AITutorial> {
protected:
    AITutorialTest() : CampaignBattleTest("Tutorial3") {}

    // Lands the player's ship and builds the lantern, as the hand shows, and lets the match run on a little.
    void PlaceShipAndLantern() {
        const Ref<GameLifeCycle> match = Service<GameLifeCycle>();
        ASSERT_TRUE(RunUntil([&] { return match->OnAllowPlacingShips.Fired(); }));
        const Ref<EntityHandManager> hand = tutorial->RealPlayer()->GetComponent<EntityHandManager>();
        RunFrames(5);
        ASSERT_TRUE(hand->TrySpawnEntity(hand->GetHandIndex("ship-building"),
                                         tutorial->GetObject().FindChild("Tutorial/PlayerShip")->Position().XY(), 2,
                                         EntityDB::ShipId()));
        ASSERT_TRUE(RunUntil([&] { return match->OnMatchEntranceEnd.Fired(); }));
        RunFrames(5);
        ASSERT_TRUE(hand->TrySpawnEntity(hand->GetHandIndex("lantern-building"),
                                         tutorial->GetObject().FindChild("Tutorial/PlayerLantern")->Position().XY(), 2,
                                         EntityDB::LanternId()));
        RunFrames(30);
        EXPECT_TRUE(tutorial->ActiveDialogs().empty()) << "nothing is said while the ship stands";
    }
};

TEST_F(AITutorialTest, TheComputerWaitsForThePlayersFirstCardAndTheBlockersGoOnceTheShipsStand) {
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

TEST_F(AITutorialTest, TheClosingLineComesWhenTheComputersShipFalls) {
    PlaceShipAndLantern();
    if (HasFatalFailure()) return;

    tutorial->AIPlayer()->GetComponent<PlayerShip>()->Ship()->GetComponent<Health>()->Kill();
    ASSERT_TRUE(RunUntil([&] { return !tutorial->ActiveDialogs().empty(); }));
    EXPECT_EQ(tutorial->ActiveDialogs().at(0).ContentId->Name(), "Tutorial_AiVictory");
}

TEST_F(AITutorialTest, TheClosingLineAlsoComesWhenTheComputersShipIsRemovedWithoutDying) {
    PlaceShipAndLantern();
    if (HasFatalFailure()) return;

    const Ref<Object> ship = tutorial->AIPlayer()->GetComponent<PlayerShip>()->Ship();
    ASSERT_TRUE(ship->GetComponent<Health>()->Alive());
    NetServer::Destroy(ship);
    ASSERT_TRUE(RunUntil([&] { return !tutorial->ActiveDialogs().empty(); }));
    EXPECT_EQ(tutorial->ActiveDialogs().at(0).ContentId->Name(), "Tutorial_AiVictory");
}

}  // namespace
}  // namespace tarnex
