#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <variant>

#include "battle/entities/health.h"
#include "battle/entities/players/entity_hand_manager.h"
#include "battle/presentation/local_side.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/aiming/arc_drawer.h"
#include "battle/towers/building/build_timer.h"
#include "battle/towers/displays/tower_buttons.h"
#include "engine/animation/tween.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_rect.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/physics/collider.h"
#include "journeys/client/battle_steps.h"
#include "platform/analytics.h"
#include "tutorial/scene/pointer_manager.h"
#include "tutorial/scene/tutorial_character.h"
#include "tutorial/scene/tutorial_manager.h"
#include "tutorial/scene/tutorial_scene_components.h"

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

/// Where the hand lets go of what it drags.
Vec2 HandDrop() {
    const Vec2* drop = std::get_if<Vec2>(&Service<PointerManager>()->Targets().back());
    Expect(drop != nullptr, "the hand's drop at a point");
    return drop ? *drop : Vec2();
}

/// The ring that a lesson spawns where something is to be built, if one stands.
Ref<Object> Ring() {
    for (const Ref<TutorialPrefabSpawner>& spawner : Scenes::FindAll<TutorialPrefabSpawner>()) {
        if (spawner->Instance()) return spawner->Instance();
    }
    return nullptr;
}

/// The guide and its bubble leave in view what the match shows of itself: the clock in the middle at the top (with
/// the countdown below it and the overtime banner), both names and stars, both ships and the hand of cards.
void ExpectTheGuideClearOfTheMatch() {
    const std::vector<std::pair<std::string, Rect>> kept{
        {"the clock", ScreenBox("Timer/Clock")},
        {"the left name", ScreenBox("LeftPlate/Panel")},
        {"the right name", ScreenBox("RightPlate/Panel")},
        {"the hand", ScreenBox("Hud/BottomBar")},
        {"the player's ship", ScreenBoxOf(FindEntity("ship-building"))},
        {"the enemy ship", ScreenBoxOf(FindEntity("ship-building", false))}};
    for (const char* part : {"Character/Image", "Bubble/Body"}) {
        for (const auto& [name, box] : kept) {
            Expect(!ScreenBox(part).Overlaps(box), std::string("the guide's ") + part + " clear of " + name);
        }
    }
}

std::string Text(Vec2 point) { return LogFormatter::Format("(%, %)", point.x, point.y); }

/// A lesson's card is in the hand when the guide asks for it, and the hand's drag takes hold of that card.
void ExpectTheHandToTake(const std::string& cardId) {
    const Ref<Object> card = FindCard(cardId);
    Expect(card != nullptr, cardId + " in the hand as the guide asks for it");
    const Vec2* grab = std::get_if<Vec2>(&Service<PointerManager>()->Targets().front());
    Expect(grab != nullptr, "the hand's grab at a point");
    if (!card || !grab) return;
    // A tenth of a card: the hand keeps the point it was given while the view settles after the landing.
    constexpr float kOnTheCard = 1;
    Expect(
        (card->Position().XY() - *grab).Length() < kOnTheCard,
        "the hand's drag from the card " + cardId + " at " + Text(card->Position().XY()) + ", not from " + Text(*grab));
}

/// The preview of a held aim passes through no part of the player's own ship.
void ExpectTheAimClearOfMyShip(const Ref<Object>& tower) {
    const Ref<ArcDrawer> preview = tower->GetComponent<ArcDrawer>(Reach::Children);
    const Ref<Object> ship = FindEntity("ship-building");
    Expect(preview && ship, "a preview and the player's ship");
    if (!preview || !ship) return;
    Expect(!preview->PositionsCache().empty(), "the preview's dots");
    ship->ForEachComponent<Collider>(
        [&](const Collider& hull) {
            const Rect box = hull.WorldBounds().XY();
            for (const DotEntry& dot : preview->PositionsCache()) {
                if (!box.Contains(dot.Position)) continue;
                Expect(false, "the aim clear of the player's ship, not through it at " + Text(dot.Position));
                return;
            }
        },
        Reach::Self);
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
    co_await Screenshot("landing");
    Expect(!Service<TutorialCharacterManager>()->DroneShown(), "the guide quiet while the ships land");
    Expect(LocalSide() == TeamID::TeamTwo, "the player on the right, where the map's spots are");
    // Where a player who has just landed in the earlier battles puts it: on the island below the lesson's spots.
    co_await LandShip(OnMySide(20, 0));
    co_await WaitForState(1);
    co_await WaitForGuide();
    co_await Screenshot("guide-hello");
    ExpectTheGuideClearOfTheMatch();

    // What the cards cost comes before the first card, and before the opponent fires.
    co_await WaitForState(2);
    co_await WaitForText("Every card costs energy. This bar fills up by itself.");
    co_await Screenshot("guide-energy", 1);
    ExpectTheGuideClearOfTheMatch();

    // As a mouse does: the lantern goes into the ring itself, where the hand shows it too.
    co_await WaitForState(3);
    co_await ExpectTheHandToPointAtTheCard(kLantern, "guide-lantern-hand");
    co_await WaitForPointer();
    co_await Screenshot("guide-lantern");
    ExpectTheGuideClearOfTheMatch();
    ExpectTheHandToTake(kLantern);
    const Ref<Object> ring = Ring();
    Expect(ring != nullptr, "a ring where the lantern goes");
    const Vec2 ringSpot = ring->Position().XY();
    Expect((ringSpot - HandDrop()).Length() < 0.01f,
           "the hand's drop in the ring, not " + Text(HandDrop()) + " with the ring at " + Text(ringSpot));
    co_await DrawCard(kLantern);
    co_await DropCardExactlyOn(kLantern, ringSpot);
    co_await Screenshot("guide-lantern-taken", 0.5f);

    co_await WaitForState(5);
    // "Drop it here!": the ring shows the spot from the line's start, while the hand is still on its card.
    co_await WaitForText("Drop it here!");
    const Ref<Object> frostRing = Ring();
    Expect(frostRing != nullptr, "a ring where the Frost Boomerang goes, as the guide says \"here\"");
    co_await ExpectTheHandToPointAtTheCard(kFrost, "guide-frost-hand");
    co_await WaitForPointer();
    co_await Screenshot("guide-frost");
    ExpectTheGuideClearOfTheMatch();
    ExpectTheHandToTake(kFrost);
    Expect((frostRing->Position().XY() - HandDrop()).Length() < 0.01f, "the hand's drop in the Frost Boomerang's ring");
    co_await DrawCard(kFrost);
    co_await DropCardExactlyOn(kFrost, HandDrop());
    co_await WaitFor("the Frost Boomerang to be built", [] {
        const Ref<Object> tower = FindEntity(kFrost);
        return tower && tower->GetComponent<BuildTimer>()->OnBuiltBothOneTime.Fired();
    });

    co_await WaitForState(7);
    co_await WaitForPointer();
    const Ref<Object> frost = FindEntity(kFrost);
    // A tower is about four units across, and the hand's palm lies below and right of its tip.
    constexpr float kClearOfTheTower = 2.5f;
    const Vec2 tip = Service<PointerManager>()->GetObject().Position().XY();
    Expect((tip - frost->Position().XY()).Length() > kClearOfTheTower,
           "the resting hand beside the tower, not on it at " + Text(tip));
    co_await Screenshot("guide-aim");
    ExpectTheGuideClearOfTheMatch();
    Expect(Find("TutorialReticule") != nullptr, "a ring around the new tower");
    co_await WaitFor("the Frost Boomerang ready", [&] { return frost->GetComponent<AbilityManager>()->Ready(); });
    co_await HoldAim(frost, DirectionToHit(*frost, FindEntity("ship-building", false)->Position().XY()));
    co_await ExpectTheAimInView(frost, "guide-aim-held");
    // The lesson's spot stands ahead of the ship, so that the throw at the enemy's passes none of the player's own.
    ExpectTheAimClearOfMyShip(frost);
    co_await LetGo();

    // The hand shows a shield dropped where the rules take it nearest the tower's front; a drop there is taken.
    co_await WaitForState(8);
    co_await ExpectTheHandToPointAtTheCard("shield-building", "guide-defend-hand");
    co_await WaitForPointer();
    co_await Screenshot("guide-defend", 1);
    ExpectTheGuideClearOfTheMatch();
    ExpectTheHandToTake("shield-building");
    const Vec2 shieldSpot = HandDrop();
    Expect(frost != nullptr, "the tower still standing");
    // A hit on the tower brings up its line, and once that has been read the lesson's own line comes back, since the
    // shield is still to be dropped. The hit as the client hears it, in case the opponent hasn't fired yet.
    const std::string hit = "Ouch! Your tower took a hit.";
    if (!ShowsText(hit)) frost->GetComponent<HealthProxy>(Reach::Children)->Origin()->OnDamageEvt.Fire(1, {1, 0});
    co_await WaitForText(hit);
    co_await Screenshot("guide-hit");
    co_await WaitForText("A Shield bounces their shots away.");
    Expect(Service<TutorialCharacterManager>()->BubbleShown(), "the lesson's line back in the guide's bubble");
    co_await Screenshot("guide-hit-read", 0.5f);
    co_await DrawCard("shield-building");
    co_await DropCardExactlyOn("shield-building", shieldSpot);
    // The shield's slot takes the next card at once: the hand goes with the shield, while the lesson still waits for
    // the shield to bounce a shot, so that it never drags from the card that took its place.
    co_await WaitFor("the hand to go with the shield",
                     [] { return !Service<PointerManager>()->IsShowing() || State() != 8; });
    Expect(State() == 8, "the hand gone as the shield is dropped, not at the state " + std::to_string(State()));
    co_await Screenshot("guide-defend-dropped", 0.5f);
    SetSpeed(6);
    co_await WaitFor("the end of the tutorial", [] { return State() == -1; }, 120);
    Expect(Recorded("Tutorial:Start:Tutorial4"), "the battle's start in analytics");
}

/// Whether the Frost Boomerang may be dropped on the point itself as the rules stand now.
bool TheFrostBoomerangMayStandOn(Vec2 point) {
    const std::optional<Vec2> nearest = Mine<EntityHandManager>()->NearestAcceptedSpot(kFrost, point);
    return nearest && (*nearest - point).Length() < 0.1f;
}

/// Starts the last training, lands the ship on the spot and drops the lantern in the ring the lesson shows for it.
Sequence LandAndLightTheLessonsLantern(Vec2 shipSpot, Where where = Where::current()) {
    co_await StartInMenu({.campaignLevel = 3}, where);
    co_await Press("Content/BattleButton", where);
    co_await WaitFor("the ship's card", [] { return FindCard("ship-building") != nullptr; }, kPatienceSeconds, where);
    co_await LandShip(shipSpot, where);
    co_await WaitForState(3, where);
    co_await WaitForPointer(where);
    const Ref<Object> lanternRing = Ring();
    Expect(lanternRing != nullptr, "a ring where the lantern goes", where);
    co_await DropCardExactlyOn(kLantern, lanternRing->Position().XY(), where);
}

// A player who builds a tower of their own where the lesson rings the Frost Boomerang's spot is shown another, where it
// can be built, ahead of the ship; the ring and the hand go there, and a drop there is taken.
JOURNEY(TheLastTrainingRingsTheFrostBoomerangAgainWhereATowerTookItsSpot) {
    co_await LandAndLightTheLessonsLantern(OnMySide(20, 0));
    co_await WaitForState(5);
    co_await WaitForText("Drop it here!");
    const Ref<Object> ring = Ring();
    Expect(ring != nullptr, "a ring where the Frost Boomerang goes");
    if (!ring) co_return;
    const Vec2 taken = ring->Position().XY();
    co_await DropCardExactlyOn("basic-turret-building", taken);
    co_await Screenshot("frost-spot-taken-by-a-cannon");
    co_await WaitFor("the ring on a spot where the Frost Boomerang can stand",
                     [&] { return Ring() && TheFrostBoomerangMayStandOn(Ring()->Position().XY()); });
    co_await WaitForPointer();
    const Vec2 spot = Ring()->Position().XY();
    Expect((spot - HandDrop()).Length() < 0.01f,
           "the hand's drop in the moved ring at " + Text(spot) + ", not at " + Text(HandDrop()));
    const Vec2 ship = FindEntity("ship-building")->Position().XY();
    const Vec2 enemy = FindEntity("ship-building", false)->Position().XY();
    Expect((spot.x - ship.x) * (enemy.x - ship.x) > 0, "the new spot " + Text(spot) + " ahead of the ship");
    co_await Screenshot("frost-spot-moved");
    co_await DropCardExactlyOn(kFrost, HandDrop());
    co_await WaitForState(7);
}

// A Frost Boomerang lost before it stands, as the opponent's guns may shoot it down while its drones build it, here
// taken back with the button over it: the guide says that it is gone, and the ring and the hand ask for another, which
// the lesson goes on with. Each loss is told.
JOURNEY(TheLastTrainingAsksForTheFrostBoomerangAgainWhenItIsLostBeforeItStands) {
    // At the training's own landing spot, whose Frost Boomerang spot lies out of the opponent's first guns' reach, so
    // that no shot digs the ring's ground away while the hand is looked at.
    co_await LandAndLightTheLessonsLantern(OnMySide(43, -3.5));
    co_await WaitForState(5);
    co_await WaitForText("Drop it here!");
    co_await WaitForPointer();
    const std::string gone = "Your Frost Boomerang is gone! Drop another one in the ring.";
    const std::string building = "Your drones are on it…";
    for (int loss = 1; loss <= 2; ++loss) {
        co_await DropCardExactlyOn(kFrost, HandDrop());
        co_await WaitForState(6);
        co_await WaitFor("the ring and the hand to go",
                         [] { return !Ring() && !Service<PointerManager>()->IsShowing(); });
        const Ref<Object> lost = FindEntity(kFrost);
        const Ref<CancelButton> cancel = lost ? lost->GetComponent<CancelButton>(Reach::Children) : nullptr;
        Expect(cancel != nullptr, "the button that takes the Frost Boomerang back while it is being built");
        if (!cancel) co_return;
        co_await Tap(ScreenPointOf(cancel->GetObject()));
        co_await WaitFor("the Frost Boomerang gone", [&] { return !lost; });
        // The guide's lines keep their turns: after a quick second loss the line for the drop before it comes first.
        if (loss > 1) co_await WaitForText(building);
        co_await WaitForText(gone);
        co_await WaitFor("the ring again", [] { return Ring() != nullptr; });
        // The hand starts again whenever the opponent's shots move the ring, so it is looked at as it stands.
        co_await WaitForPointer();
        co_await Screenshot("frost-lost-" + std::to_string(loss));
        ExpectTheHandToTake(kFrost);
        co_await WaitFor("the ring on a spot where the Frost Boomerang can stand",
                         [&] { return Ring() && TheFrostBoomerangMayStandOn(Ring()->Position().XY()); });
        const Vec2 spot = Ring()->Position().XY();
        Expect((spot - HandDrop()).Length() < 0.01f,
               "the hand's drop in the ring at " + Text(spot) + ", not at " + Text(HandDrop()));
        Expect(State() == 6, "the lesson still on the Frost Boomerang, not at " + std::to_string(State()));
    }
    // The opponent's guns may shoot this one down too while its drones build it; the lesson then asks again.
    constexpr int kDrops = 5;
    for (int drop = 1; State() != 7; ++drop) {
        Expect(drop <= kDrops, "the Frost Boomerang standing within " + std::to_string(kDrops) + " drops");
        if (drop > kDrops) co_return;
        if (drop > 1) co_await WaitForPointer();
        co_await DropCardExactlyOn(kFrost, HandDrop());
        co_await WaitFor("the ring and the hand to go",
                         [] { return !Ring() && !Service<PointerManager>()->IsShowing(); });
        co_await WaitForText(building);
        co_await WaitFor("the Frost Boomerang standing, or asked for again",
                         [] { return State() == 7 || Ring() != nullptr; });
    }
}

/// Waits until the guide's bubble stands at its full size, where it covers most.
Sequence WaitForTheFullBubble(Where where = Where::current()) {
    co_await WaitFor(
        "the guide's bubble at its full size",
        [] {
            const auto guide = Service<TutorialCharacterManager>();
            const Ref<Object> bubble = Find("Guide/Bubble");
            return guide && guide->BubbleShown() && bubble && bubble->LocalScale().x >= 1 &&
                   !Tweens::IsTweening(bubble);
        },
        kPatienceSeconds, where);
}

/// The hand's drop, and the lesson's ring as it is drawn at its widest pulse, lie inside the window and clear of the
/// guide and its bubble.
void ExpectTheMarkInView(const std::string& what) {
    ExpectTheDropInView(HandDrop(), "the hand's drop of " + what);
    const Ref<Object> ring = Ring();
    if (!ring) return;
    constexpr float kWidestPulse = 3.4f;
    const Rect drawn = ring->GetComponent<SpriteRenderer>()->WorldRect();
    const Vec2 half = drawn.Size() * (kWidestPulse / ring->LocalScale().x) / 2;
    const Ref<Camera> camera = Camera::Main();
    const Vec2 a = camera->WorldToScreen(Vec3(drawn.Center() - half, 0)).XY();
    const Vec2 b = camera->WorldToScreen(Vec3(drawn.Center() + half, 0)).XY();
    const Rect box =
        Rect::FromMinMax(Vec2(std::min(a.x, b.x), std::min(a.y, b.y)), Vec2(std::max(a.x, b.x), std::max(a.y, b.y)));
    const std::string at = LogFormatter::Format("(%, %)-(%, %)", box.XMin(), box.YMin(), box.XMax(), box.YMax());
    Expect(box.XMin() >= 0 && box.YMin() >= 0 && box.XMax() <= Screen::Size().x && box.YMax() <= Screen::Size().y,
           "the ring of " + what + " at " + at + " inside the window");
    for (const auto& [part, guide] : GuideOnScreen())
        Expect(!guide.Overlaps(box), "the ring of " + what + " at " + at + " clear of the guide's " + part);
}

/// Starts the last training in a 1280 by 720 window, where the guide's bubble covers the most of the field, and lands
/// the ship on the spot.
Sequence LandInTheLastTrainingAt720p(Vec2 shipSpot) {
    co_await StartInMenu({.campaignLevel = 3});
    if (!Draws()) Screen::Set(1280, 720);
    co_await Press("Content/BattleButton");
    co_await WaitFor("the ship's card", [] { return FindCard("ship-building") != nullptr; });
    co_await LandShip(shipSpot);
}

// A gun that the player builds on the high island at the top right, as a player who has learnt the guns may, stays in
// view under the guide's bubble when the guide speaks its longer lines.
JOURNEY(AGunOnTheHighIslandStaysInViewUnderTheGuide) {
    co_await LandInTheLastTrainingAt720p(OnMySide(20, 0));
    co_await WaitForState(3);
    co_await WaitForPointer();
    co_await DropCardExactlyOn(kLantern, Ring()->Position().XY());
    co_await WaitForState(5);
    co_await WaitForText("Drop it here!");
    const std::string gun = FindCard("basic-turret-building") ? "basic-turret-building" : "machine-gun-building";
    std::optional<Vec2> highest;
    for (float x = 0; x <= 45; ++x) {
        const std::optional<Vec2> spot = Mine<EntityHandManager>()->NearestAcceptedSpot(gun, OnMySide(x, 30));
        if (spot && (!highest || spot->y > highest->y)) highest = spot;
    }
    Expect(highest.has_value(), "a spot for a gun");
    if (!highest) co_return;
    co_await BuildTower(gun, *highest);
    const Ref<Object> tower = FindEntity(gun);

    co_await WaitFor("the ring on a spot where the Frost Boomerang can stand",
                     [] { return Ring() && TheFrostBoomerangMayStandOn(Ring()->Position().XY()); });
    co_await WaitForPointer();
    co_await DropCardExactlyOn(kFrost, HandDrop());
    co_await WaitForState(7);
    const Ref<Object> frost = FindEntity(kFrost);
    co_await WaitFor("the Frost Boomerang ready", [&] { return frost->GetComponent<AbilityManager>()->Ready(); });
    co_await HoldAim(frost, DirectionToHit(*frost, FindEntity("ship-building", false)->Position().XY()));
    co_await LetGo();

    co_await WaitForState(8);
    co_await WaitForText("A Shield bounces their shots away.");
    co_await WaitForTheFullBubble();
    co_await Screenshot("gun-on-the-high-island", 0);
    Expect(tower != nullptr, "the gun on the high island standing");
    if (!tower) co_return;
    for (const auto& [part, guide] : GuideOnScreen())
        Expect(!guide.Overlaps(ScreenBoxOf(tower)), "the gun on the high island clear of the guide's " + part);
}

// A ship landed forward, on the small island right of the middle, puts the rim of its zone nearest the lantern's spot
// and the tower spots nearest the Frost Boomerang's at the top right, under the guide's bubble; the more so once the
// player has built guns where the ring stood first, as a player who has learnt the guns may. Every spot that the hand
// shows stays in the window and clear of the guide and its bubble, and a drop there is taken.
JOURNEY(TheLastTrainingsMarksStayClearOfTheGuideWithTheShipLandedForward) {
    co_await LandInTheLastTrainingAt720p(OnMySide(22, 0));
    co_await WaitForState(3);
    co_await WaitForText("Lanterns claim ground for you. Drag one into the ring!");
    co_await WaitForPointer();
    co_await WaitForTheFullBubble();
    co_await Screenshot("forward-lantern", 0);
    ExpectTheMarkInView("the lantern");
    co_await DropCardExactlyOn(kLantern, HandDrop());

    co_await WaitForState(5);
    co_await WaitForText("Drop it here!");
    for (int gun = 1; gun <= 3; ++gun) {
        co_await WaitFor("the ring on a spot where the Frost Boomerang can stand",
                         [] { return Ring() && TheFrostBoomerangMayStandOn(Ring()->Position().XY()); });
        co_await WaitForPointer();
        co_await WaitForTheFullBubble();
        co_await Screenshot("forward-frost-" + std::to_string(gun), 0);
        ExpectTheMarkInView("the Frost Boomerang");
        if (gun == 3) break;
        const std::string held = FindCard("basic-turret-building") ? "basic-turret-building" : "machine-gun-building";
        co_await DropCardExactlyOn(held, Ring()->Position().XY());
    }
    co_await DropCardExactlyOn(kFrost, HandDrop());

    co_await WaitForState(7);
    co_await WaitForPointer();
    co_await Screenshot("forward-aim", 0);
    ExpectTheDropInView(HandDrop(), "the end of the Frost Boomerang's pull that the hand shows");
    const Ref<Object> frost = FindEntity(kFrost);
    Expect(frost != nullptr, "the Frost Boomerang standing");
    if (!frost) co_return;
    co_await WaitFor("the Frost Boomerang ready",
                     [&] { return !frost || frost->GetComponent<AbilityManager>()->Ready(); });
    if (!frost) co_return;
    // As the hand pulls: the throw leaves the player's own ship alone wherever the tower stands.
    const Vec2 pull = HandDrop() - frost->Position().XY();
    co_await HoldAim(frost, -pull, std::clamp(pull.Length() / FullPull(*frost, pull), 0.25f, 1.0f));
    if (frost) ExpectTheAimClearOfMyShip(frost);
    co_await LetGo();

    co_await WaitForState(8);
    co_await WaitForPointer();
    co_await WaitForTheFullBubble();
    co_await Screenshot("forward-shield", 0);
    ExpectTheDropInView(HandDrop(), "the shield's drop that the hand shows");
    co_await DropCardExactlyOn("shield-building", HandDrop());
}

}  // namespace
}  // namespace tarnex::journey
