#include <cmath>
#include <variant>

#include "battle/presentation/local_side.h"
#include "journeys/client/battle_steps.h"
#include "platform/analytics.h"
#include "tutorial/scene/pointer_manager.h"
#include "tutorial/scene/tutorial_character.h"
#include "tutorial/scene/tutorial_manager.h"

// The campaign battle whose map carries a scene tutorial: the guide shows a lantern, the Frost Boomerang and its aim.

namespace tarnex::journey {
namespace {

const std::string kLantern = "lantern-building";
const std::string kFrost = "frost-boomerang-building";

int State() {
    const auto tutorials = Service<TutorialManager>();
    return tutorials && tutorials->CurrentTutorial() ? tutorials->CurrentState() : -1;
}

Sequence WaitForState(int state, Where where = Where::current()) {
    co_await WaitFor(
        "the tutorial's state " + std::to_string(state), [state] { return State() == state; }, kPatienceSeconds, where);
}

Sequence WaitForGuide(Where where = Where::current()) {
    co_await WaitFor(
        "the guide to speak",
        [] {
            const auto guide = Service<TutorialCharacterManager>();
            return guide && guide->DroneShown() && guide->BubbleShown();
        },
        kPatienceSeconds, where);
}

Sequence WaitForPointer(Where where = Where::current()) {
    co_await WaitFor(
        "the hand", [] { return Service<PointerManager>()->IsShowing() && Service<PointerManager>()->Alpha() > 0.9f; },
        kPatienceSeconds, where);
}

bool Recorded(const std::string& name) {
    return std::ranges::any_of(Analytics::Events(), [&](const AnalyticsEvent& event) { return event.name == name; });
}

JOURNEY(ANewPlayerIsAskedToTheFirstBattle) {
    co_await StartInMenu({.campaignLevel = 0, .menuTutorialDone = false});
    co_await WaitForText("Ready for a practice battle?");
    Expect(!Find("Hand/Pointer"), "no menu tutorial before the first battle");
    co_await Screenshot("training-dialog");
    co_await PressText("Let's go!");
    co_await WaitFor("the ship's card", [] { return FindCard("ship-building") != nullptr; });
}

JOURNEY(TheGuideTeachesTheFrostBoomerang) {
    co_await StartInMenu({.campaignLevel = 3});
    co_await Press("Content/BattleButton");
    co_await WaitFor("the ship's card", [] { return FindCard("ship-building") != nullptr; });
    co_await WaitForGuide();
    co_await Screenshot("guide-hello");
    Expect(LocalSide() == TeamID::TeamTwo, "the player on the right, where the map's spots are");
    co_await LandShip(OnMySide(43, 0));

    co_await WaitForState(1);
    co_await WaitForPointer();
    co_await Screenshot("guide-lantern");
    co_await DrawCard(kLantern);
    co_await BuildTower(kLantern, Find("LanternSpot")->Position().XY());

    co_await WaitForState(3);
    co_await WaitForPointer();
    co_await Screenshot("guide-frost");
    co_await DrawCard(kFrost);
    co_await BuildTower(kFrost, Find("FrostSpot")->Position().XY());

    co_await WaitForState(5);
    co_await WaitForPointer();
    co_await Screenshot("guide-aim");
    const Ref<Object> frost = FindEntity(kFrost);
    Expect(Find("TutorialReticule") != nullptr, "a ring around the new tower");
    co_await Fire(frost, DirectionToHit(*frost, FindEntity("ship-building", false)->Position().XY()));

    co_await WaitForState(6);
    co_await Screenshot("guide-energy", 1);

    // The hand shows a shield dropped in front of the tower, on the enemy's side of it.
    co_await WaitForState(7);
    co_await WaitForPointer();
    co_await Screenshot("guide-defend", 1);
    const Vec2* drop = std::get_if<Vec2>(&Service<PointerManager>()->Targets().back());
    Expect(drop != nullptr, "the hand's drop at a point");
    const Vec2 shieldSpot = *drop;
    Expect(frost != nullptr, "the tower still standing");
    Expect(std::abs(shieldSpot.x - (frost->Position().x - 2)) < 0.01f &&
               std::abs(shieldSpot.y - frost->Position().y) < 0.01f,
           "the hand's drop two units in front of the tower");
    co_await DrawCard("shield-building");
    co_await BuildTower("shield-building", shieldSpot);
    SetSpeed(6);
    co_await WaitFor("the end of the tutorial", [] { return State() == -1; }, 120);
    Expect(Recorded("Tutorial:Start:Tutorial4"), "the battle's start in analytics");
}

}  // namespace
}  // namespace tarnex::journey
