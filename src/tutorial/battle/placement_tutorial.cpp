#include "tutorial/battle/placement_tutorial.h"

#include "battle/entities/healable.h"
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
    const SequenceHandle aiPlacing = StartSequence(PlaceTheComputersLanterns());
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

    // A pull at nearly full power that flies the shell onto the lantern low, under the guide's box, with two degrees
    // and a twentieth of power to spare either way.
    ShowPointer(turret, At(turret) + Vec2(-12.75f, -7.75f));
    co_await WaitForTheShot();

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
    Ref<Object> lantern;
    co_await TeachCard({.cardId = "lantern-building",
                        .spot = At(playerLanternPlacement),
                        .buildIconId = Lantern1BuildIconId,
                        .slot = 0},
                       [&lantern](const Ref<Object>& placed) { lantern = placed; });
    NextDialog();
    co_await WaitForDialogFinishedScrolling(buildTurretId2);
    // The machine gun's spot is on the lantern's ground, which is there only once the lantern stands. Taken before,
    // the nearest spot would be on the ship's own ground far behind, from where the pull shown next falls short.
    co_await WaitForBuilt(lantern);

    turret2 = nullptr;
    co_await TeachCard({.cardId = "machine-gun-building",
                        .spot = At(playerTurretPlacement2),
                        .buildIconId = Turret2BuildIconId,
                        .slot = 1},
                       [this](const Ref<Object>& placed) { turret2 = placed; });

    SetTutorialShotTarget(turret2, aiShip);
    ShowPointer(turret2, At(turret2) + Vec2(-9.4f, 1.9f));
    ShowTarget(aiShip, TargetScale::Ship);
    co_await WaitForActivation(turret2);

    NextDialog();
    HidePointer();
    co_await WaitForDead(aiShip);

    HideTarget(aiShip);
    PushDialog(endScreenId);
    FlushDialogs();
}

Sequence PlacementTutorial::PlaceTheComputersLanterns() {
    aiLantern1 = PlaceComputersLantern(aiLanternPlacement1, false);
    co_await WaitForBuilt(aiLantern1);
    aiLantern2 = PlaceComputersLantern(aiLanternPlacement2, true);
}

Ref<Object> PlacementTutorial::PlaceComputersLantern(const Ref<Object>& spot, bool target) {
    const Ref<Object> lantern = PlaceEntity(AIPlayer(), "lantern-building", spot);
    if (!lantern) return nullptr;
    // A lantern's light runs out in under a minute, far sooner than a newcomer may read up to the shot.
    lantern->GetComponent<HealthDecay>()->SetHeld(true);
    if (target) lantern->GetComponent<Health>()->OnDamageEvt += {this, [this](float, Vec2) { targetHit = true; }};
    return lantern;
}

// Lost unhit, as when its drone finds the spot taken, the target is sent again: the fire line never passes for want of
// a lantern to shoot. One that the player hit before the line was up counts.
Sequence PlacementTutorial::WaitForTheShot() {
    while (true) {
        // A lantern's health comes with its start, so it is watched only once it stands.
        co_await WaitForBuilt(aiLantern2);
        if (aiLantern2) {
            ShowTarget(aiLantern2, TargetScale::Lantern);
            co_await WaitForDead(aiLantern2);
        }
        if (targetHit) break;
        aiLantern2 = PlaceComputersLantern(aiLanternPlacement2, true);
        if (aiLantern2) {
            SetTutorialShotTarget(turret, aiLantern2);
        } else {
            co_await Seconds(1);
        }
    }
    // The rest of the battle lets the lower lantern go out as any other does.
    if (aiLantern1) aiLantern1->GetComponent<HealthDecay>()->SetHeld(false);
}

}  // namespace tarnex
