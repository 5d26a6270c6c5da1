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

Sequence PlacementTutorial::AIPlaceThings() {
    const Ref<Object> first = PlaceEntity(AIPlayer(), "lantern-building", aiLanternPlacement1);
    co_await WaitForBuilt(first);
    aiLantern2 = PlaceEntity(AIPlayer(), "lantern-building", aiLanternPlacement2);
}

Sequence PlacementTutorial::StartTutorial() {
    const Ref<Object> player = RealPlayer();
    DontSendNextHandToPlayer(player);
    co_await WaitForCanPlaceShip();

    aiShip = PlaceEntity(AIPlayer(), "ship-building", aiShipPlacement);
    playerShip = PlaceEntity(player, "ship-building", playerShipPlacement);
    QueueNextCard(player, "machine-gun-building");
    QueueNextCard(player, "laser-building");
    QueueHandCard(player, "basic-turret-building");
    QueueHandCard(player, "shield-building");
    QueueHandCard(player, "basic-turret-building");
    for (int slot = 0; slot < 5; ++slot) QueueCardLock(player, slot);
    co_await WaitForCards();

    for (const Ref<ContentId>& line :
         {welcomeId, objectiveId, buildTurretId, fireTurretId, aoiId, buildLanternId, buildTurretId2}) {
        PushDialog(line);
    }
    FlushDialogs();
    SetBlockInput(true);
    SetTint(true);
    aiLantern2 = nullptr;
    const SequenceHandle aiPlacing = StartSequence(AIPlaceThings());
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
    SetCardLock(player, 1, false);
    ShowPointerFromHand("basic-turret-building", At(playerTurretPlacement));
    ShowBuildIcon(At(playerTurretPlacement), Turret1BuildIconId, false);
    AOIDarken(true);
    turret = nullptr;
    co_await WaitForDropped(player, "basic-turret-building", [this](const Ref<Object>& placed) { turret = placed; });

    co_await SequenceHandle(aiPlacing);

    Assert(turret);
    AOIDarken(false);
    HideBuildIcon(Turret1BuildIconId);
    SetCardLock(player, 1, true);
    SetTutorialShotTarget(turret, aiLantern2);
    HidePointer();
    NextDialog();
    co_await WaitForDialogFinishedScrolling(fireTurretId);

    ShowTarget(aiLantern2, TargetScale::Lantern);
    ShowPointer(turret, At(turret) + Vec2(-5, -5));
    co_await WaitForDead(aiLantern2);

    HidePointer();
    NextDialog();
    co_await WaitForDialog(aoiId);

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

    SetCardLock(player, 0, false);
    ShowPointerFromHand("lantern-building", At(playerLanternPlacement));
    ShowBuildIcon(At(playerLanternPlacement), Lantern1BuildIconId, true);
    co_await WaitForDropped(player, "lantern-building", {});

    AOIDarken(false);
    HideBuildIcon(Lantern1BuildIconId);
    NextDialog();
    HidePointer();
    co_await WaitForDialogFinishedScrolling(buildTurretId2);

    SetCardLock(player, 1, false);
    ShowPointerFromHand("machine-gun-building", At(playerTurretPlacement2));
    AOIDarken(true);
    ShowBuildIcon(At(playerTurretPlacement2), Turret2BuildIconId, false);
    turret2 = nullptr;
    co_await WaitForDropped(player, "machine-gun-building", [this](const Ref<Object>& placed) { turret2 = placed; });

    AOIDarken(false);
    HideBuildIcon(Turret2BuildIconId);
    HidePointer();
    SetTutorialShotTarget(turret2, aiShip);
    ShowPointer(turret2, At(turret2) + Vec2(-5, 1));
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
