#include "tutorial/battle/placement_tutorial.h"

#include "engine/graphics/texture.h"
#include "localization/localization_ids.h"

namespace tarnex {
namespace {

Vec2 At(const Ref<Object>& object) { return object->Position().XY(); }

}  // namespace

TARNEX_REGISTER(PlacementTutorial);

void PlacementTutorial::Describe(Type<PlacementTutorial>& type) {
    type.Field<&PlacementTutorial::playerShipPlacement>("playerShipPlacement")
        .Field<&PlacementTutorial::playerTurretPlacement>("playerTurretPlacement")
        .Field<&PlacementTutorial::playerLanternPlacement>("playerLanternPlacement")
        .Field<&PlacementTutorial::playerTurretPlacement2>("playerTurretPlacement2")
        .Field<&PlacementTutorial::aiShipPlacement>("aiShipPlacement")
        .Field<&PlacementTutorial::aiLanternPlacement1>("aiLanternPlacement1")
        .Field<&PlacementTutorial::aiLanternPlacement2>("aiLanternPlacement2")
        .Field<&PlacementTutorial::welcomeId>("welcomeId")
        .Field<&PlacementTutorial::objectiveId>("objectiveId")
        .Field<&PlacementTutorial::aoiId>("aoiId")
        .Field<&PlacementTutorial::buildTurretId>("buildTurretId")
        .Field<&PlacementTutorial::fireTurretId>("fireTurretId")
        .Field<&PlacementTutorial::buildLanternId>("buildLanternId")
        .Field<&PlacementTutorial::buildTurretId2>("buildTurretId2")
        .Field<&PlacementTutorial::endScreenId>("endScreenId");
}

// The line ids are shared with the client, so this list is part of the protocol: the second turret's line stands twice.
void PlacementTutorial::BindContentIds() {
    RegisterContentId(welcomeId, true, DialogPosition::Top, pomrickNeutral);
    RegisterContentId(objectiveId, true, DialogPosition::Top, pomrickNeutral);
    RegisterContentId(aoiId, false, DialogPosition::Top, pomrickNeutral);
    RegisterContentId(buildTurretId, false, DialogPosition::Top, pomrickNeutral);
    RegisterContentId(fireTurretId, false, DialogPosition::Top, pomrickNeutral);
    RegisterContentId(buildLanternId, false, DialogPosition::Top, pomrickNeutral);
    RegisterContentId(buildTurretId2, false, DialogPosition::Top, pomrickNeutral);
    RegisterContentId(buildTurretId2, false, DialogPosition::Top, pomrickNeutral);
    RegisterContentId(endScreenId, false, DialogPosition::Top, pomrickVictory);
}

Sequence PlacementTutorial::StartTutorial() {
    const Ref<Object> player = RealPlayer();
    DontSendNextHandToPlayer(player);
    co_await WaitForCanPlaceShip();

    aiShip = PlaceEntity(AIPlayer(), "ship-building", aiShipPlacement);
    playerShip = PlaceEntity(player, "ship-building", playerShipPlacement);
    StackHand(player, {"machine-gun-building", "laser-building"},
              {"basic-turret-building", "shield-building", "basic-turret-building"}, 0);
    co_await WaitForCards();

    for (const Ref<ContentId>& line :
         {welcomeId, objectiveId, buildTurretId, fireTurretId, aoiId, buildLanternId, buildTurretId2}) {
        PushDialog(line);
    }
    FlushDialogs();
    SetBlockInput(true);
    SetTint(true);
    aiLantern2 = nullptr;
    const SequenceHandle aiPlacing = StartSequence(BuildInTurn(
        AIPlayer(), {{"lantern-building", aiLanternPlacement1}, {"lantern-building", aiLanternPlacement2}},
        [this](const Ref<Object>& lantern) { aiLantern2 = lantern; }, false));
    co_await WaitForDialogFinishedScrolling(objectiveId);

    SetTint(false);
    const int aiShipArrow = ShowArrow(At(aiShip) + Vec2(0, 1), Vec2(0, 1));
    ShowTarget(aiShip, TargetScale::Ship);
    co_await WaitForDialog(buildTurretId);

    HidePointer();
    HideArrow(aiShipArrow);
    HideTarget(aiShip);
    co_await WaitForDialogFinishedScrolling(buildTurretId);

    SetBlockInput(false);
    turret = nullptr;
    co_await TeachCard({.cardId = "basic-turret-building",
                        .spot = At(playerTurretPlacement),
                        .buildIconId = Turret1BuildIconId,
                        .slot = 1,
                        .relock = true,
                        .alsoAwait = aiPlacing},
                       [this](const Ref<Object>& placed) { turret = placed; });

    Assert(turret);
    SetTutorialShotTarget(turret, aiLantern2);
    NextDialog();
    co_await WaitForDialogFinishedScrolling(fireTurretId);

    ShowTarget(aiLantern2, TargetScale::Lantern);
    ShowPointer(turret, At(turret) + Vec2(-6.25f, -6.25f));
    co_await WaitForDead(aiLantern2);

    HidePointer();
    NextDialog();
    co_await WaitForDialog(aoiId);

    // Hidden already with the arrow; the client only says that it shows no target there.
    HideTarget(aiShip);
    SetBlockInput(true);
    co_await WaitForDialogFinishedScrolling(aoiId);

    const int aoiArrow = ShowArrow(At(playerShip) + Vec2(5, 0), Vec2(1, 0));
    SetPulseAOI(playerShip, true);
    AOIDarken(true);
    co_await Seconds(5);

    SetPulseAOI(playerShip, false);
    HideArrow(aoiArrow);
    SetBlockInput(false);
    NextDialog();
    co_await WaitForDialog(buildLanternId);
    co_await WaitForDialogFinishedScrolling(buildLanternId);

    // The field is still dark from the lesson before.
    co_await TeachCard({.cardId = "lantern-building",
                        .spot = At(playerLanternPlacement),
                        .buildIconId = Lantern1BuildIconId,
                        .slot = 0});
    NextDialog();
    co_await WaitForDialogFinishedScrolling(buildTurretId2);

    turret2 = nullptr;
    co_await TeachCard({.cardId = "machine-gun-building",
                        .spot = At(playerTurretPlacement2),
                        .buildIconId = Turret2BuildIconId,
                        .slot = 1},
                       [this](const Ref<Object>& placed) { turret2 = placed; });

    SetTutorialShotTarget(turret2, aiShip);
    ShowPointer(turret2, At(turret2) + Vec2(-6.25f, 1.25f));
    ShowTarget(aiShip, TargetScale::Ship);
    co_await WaitForActivation(turret2);

    NextDialog();
    HidePointer();
    co_await WaitForDead(aiShip);

    HideTarget(aiShip);
    PushDialog(endScreenId);
    FlushDialogs();
}

}  // namespace tarnex
