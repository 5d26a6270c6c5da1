#pragma once

#include <random>

#include "battle/entities/players/local_player.h"
#include "battle/entities/team_id.h"
#include "journeys/client/journey.h"

// Steps for playing a battle through the real input path. Points are in the world.

namespace tarnex {
class GameLifeCycle;
}

namespace tarnex::journey {

/// A service, or none.
template <class T>
[[nodiscard]] Ref<T> Service() {
    return Singletons::MainInstance().TryGet<T>();
}

/// A component of the local player's player object.
template <class T>
[[nodiscard]] Ref<T> Mine() {
    return Service<LocalPlayer>()->GetComponent<T>();
}

/// The point on the local player's half that is this far from the middle; a negative `x` is on the opponent's.
[[nodiscard]] Vec2 OnMySide(float x, float y);
/// The newest living entity of a kind, on the local side or on the other. None when there is none.
[[nodiscard]] Ref<Object> FindEntity(const std::string& cardId, bool mine = true);
/// Where an interface object lies on the screen, in pixels.
[[nodiscard]] Rect ScreenBox(const std::string& path);
[[nodiscard]] Rect ScreenBox(const Object& rect);
/// Where an entity lies on the screen, in pixels: its hull (not the reach of its zone), and the bar, name and stars
/// over it.
[[nodiscard]] Rect ScreenBoxOf(const Ref<Object>& entity);
/// What the guide covers while it speaks: the dialog's panel and picture, or the drone and its bubble.
[[nodiscard]] std::vector<std::pair<std::string, Rect>> GuideOnScreen();
/// Looks at a pull held on a tower (`shot` names the screenshot) and expects the guide to leave the preview's every dot
/// and the target that the preview watches for in view.
Sequence ExpectTheAimInView(Ref<Object> tower, std::string shot);
/// Expects the spot where a lesson has the player drop a card, with room for its mark round it, inside the window and
/// clear of the guide, so that the hand that shows it ends in view on a mark that can be seen. `what` names it.
void ExpectTheDropInView(Vec2 spot, const std::string& what, Where where = Where::current());
/// A text standing on the field, in the world: a refused drop's reason, a reloading tower's word.
struct FieldText {
    const Object* object;
    std::string text;
    Vec2 at;
};
/// The texts on the field now. They come from a pool, so one object may show the next text too.
[[nodiscard]] std::vector<FieldText> FieldTexts();
/// The texts of `now` that have come since `before`: each not shown then, or started its rise again elsewhere (a text
/// only rises).
[[nodiscard]] std::vector<std::string> NewFieldTexts(const std::vector<FieldText>& before,
                                                     const std::vector<FieldText>& now);
/// The card's object in the hotbar, if it can be picked up.
[[nodiscard]] Ref<Object> FindCard(const std::string& cardId);
/// Where the pointing hand's fingertip is drawn now, in pixels.
[[nodiscard]] Vec2 HandFingertipOnScreen();
/// From the first frame of the pointing hand's next fade-in to drag the card `cardId` until it leaves the hand for the
/// drop, expects its fingertip, as drawn, nearer that card than any other card of the hand, so that it reads as
/// pointing at it. `shot` names the looks at it fading in, at rest, and on its way out.
Sequence ExpectTheHandToPointAtTheCard(std::string cardId, std::string shot, Where where = Where::current());

/// Presses Battle in the menu, and waits until the ship can be placed.
Sequence EnterBattle(Where where = Where::current());
/// Drags the ship to the ground near `point`, and waits for the first hand.
Sequence LandShip(Vec2 point, Where where = Where::current());
/// Waits for the card and its energy, picks it up and holds it over the node nearest `point`. It does nothing once the
/// match has ended.
Sequence HoldCard(std::string cardId, Vec2 point, Where where = Where::current());
/// Moves the pointer to a world point, and follows it while the camera moves.
Sequence MovePointerTo(Vec2 point);
/// Lets go of the pointer where it is.
Sequence LetGo();
Sequence PlayCard(std::string cardId, Vec2 point, Where where = Where::current());
/// As a mouse does: picks the card up and lets go over `point` itself, with no help in finding a node, such as where a
/// lesson's ring or hand shows. Expects the drop to be taken and the card built there: a refusal's text on the field
/// fails the step at once.
Sequence DropCardExactlyOn(std::string cardId, Vec2 point, Where where = Where::current());
/// The deck is shuffled: plays other cards, beside the ship, until this one is in the hand.
Sequence DrawCard(std::string cardId);
/// `PlayCard`, and waits until the tower is built. `FindEntity` then gives it.
Sequence BuildTower(std::string cardId, Vec2 point, Where where = Where::current());
/// The pull from `tower` along `pull`, in world units, that fires at full power.
[[nodiscard]] float FullPull(const Object& tower, Vec2 pull);
/// Presses a tower and pulls until it aims along `direction`, with `power` from 0.25 to 1. The pointer stays down. It
/// does nothing once the match has ended.
Sequence HoldAim(Ref<Object> tower, Vec2 direction, float power = 1);
/// The direction in which a gun at full power hits `target`, by the flat or the high arc.
[[nodiscard]] Vec2 DirectionToHit(const Object& tower, Vec2 target, bool high = false);
/// Waits until the tower is ready, aims and lets go. It does nothing more once the match has ended.
Sequence Fire(Ref<Object> tower, Vec2 direction, float power = 1, Where where = Where::current());
/// What the options make of the player: each shot misses its aim by a random error of `aim_error` degrees and
/// `power_error` of its power (the standard deviations), and each action waits `think` seconds of game time first.
/// With none given it aims true and acts at once.
class Newcomer {
public:
    static Newcomer& Get();

    [[nodiscard]] bool Aims() const { return aims; }
    /// The direction and the pull that a human's hand gives for these, on this tower.
    std::pair<Vec2, float> Miss(const Object& tower, Vec2 direction, float power);
    /// The moment before an action.
    Sequence Think();

private:
    Newcomer();
    float Off(float spread);

    std::mt19937 random;
    float aimError;
    float powerError;
    float thinkLeast;
    float thinkMost;
    bool aims;
};

/// The direction in which the gun, at full power, lands its shot nearest the target by the flat or the high arc, as
/// its preview shows them.
[[nodiscard]] Vec2 AimAt(const Object& tower, Vec2 target);
/// The newcomer's own play, once: builds the guns it holds and can afford, up to three, and fires each that is ready
/// at the enemy ship, unless it never aims. `mine` keeps its guns from one round to the next.
Sequence PlayARound(std::vector<Ref<Object>>& mine);
/// Whether the match is over, and whether the local side won it.
[[nodiscard]] bool MatchOver();
[[nodiscard]] bool Won();
/// Until the end screen has revealed its button.
Sequence WaitForEndScreen(double wallSeconds = kPatienceSeconds, Where where = Where::current());
/// Presses Continue on the end screen, and waits for the menu.
Sequence LeaveBattle(Where where = Where::current());

}  // namespace tarnex::journey
