/*
 * Plays battles as a person would, by feeding pointer presses, moves and releases at points worked
 * out from the scene, and then checking what the game made of them. The steps are coroutines that
 * go on frame by frame: a card is waited for, held and let go, a tower is pressed, pulled back and
 * let go, and the result is read from the game's services and entities. A match can end during
 * nearly any wait, so many waits accept that too, and the steps after them return early. Newcomer,
 * shared by all steps, adds pauses and errors of aim from one random sequence.
 */
#include "journeys/client/battle_steps.h"

#include <limits>
#include <numbers>

#include "battle/entities/entity.h"
#include "battle/entities/entity_db.h"
#include "battle/entities/entity_id.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/health.h"
#include "battle/entities/input/entity_ghost.h"
#include "battle/entities/input/placement_rules.h"
#include "battle/entities/input/user_aim_input.h"
#include "battle/entities/input/user_input_state.h"
#include "battle/entities/players/player_currency.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/map/game_grid.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/presentation/hotbar.h"
#include "battle/presentation/local_side.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/aiming/arc_drawer.h"
#include "battle/towers/building/build_timer.h"
#include "battle/towers/missiles/flight_behaviours.h"
#include "engine/animation/tween.h"
#include "engine/animation/world_skeleton.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/ui_rect.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/text/world_text.h"
#include "journeys/client/journey_run.h"
#include "localization/localization_manager.h"
#include "tutorial/battle/tutorial_dialog.h"
#include "tutorial/scene/pointer_manager.h"
#include "tutorial/scene/tutorial_character.h"

namespace tarnex::journey {
namespace {

constexpr const char* kShip = "ship-building";
/// Below this a shot's fall over the field is too small to aim for.
constexpr float kStraightShotGravity = 0.001f;

bool MatchEnded() { return Service<GameLifeCycle>()->OnMatchEnd.Fired(); }

std::string Text(const Rect& box) {
    return LogFormatter::Format("(%, %)-(%, %)", box.Min().x, box.Min().y, box.Max().x, box.Max().y);
}

/// A card let go over the field waits, lifted out of the hand, for the server's answer; with it the new card of that
/// slot flies in from the preview, over the cards on its way, and a press on one of those as it comes picks up the
/// newcomer instead. The look before a press is a frame older than the press, so a press waits until no card is
/// coming or flying over the one it is for.
bool UnderAComingCard(const Object& card) {
    const Ref<Object> preview = Find("BottomBar/Next/Preview");
    // Without a preview there is no place for a new card to fly in from, so nothing can cover this
    // one.
    if (!preview) return false;
    const float from = ScreenPointOf(*preview).x;
    const float x = ScreenPointOf(card).x;
    return std::ranges::any_of(Service<HotbarManager>()->Entries(), [&](const Ref<HotbarEntry>& entry) {
        const float to = ScreenPointOf(*entry->Container).x;
        const bool coming = !entry->Interactable() || Tweens::IsTweening(entry->GetObject());
        // With the preview at 100 and the newcomer's slot at 700, a card at 400 is under its way.
        // The bounds are strict, so a card in the very slot that the newcomer flies to doesn't
        // count, and min and max make the direction of flight irrelevant.
        return coming && std::min(from, to) < x && x < std::max(from, to);
    });
}

// True when a press on the card's middle would pick it up in this frame: it is at rest and fully
// opaque, the hotbar stands still, nothing lies over it, and its cost can be paid. It holds for
// this frame only, so the press has to follow without a wait in between.
bool CanPickUp(const std::string& cardId) {
    const Ref<Object> card = FindCard(cardId);
    if (!card || Tweens::IsTweening(card) || card->GetComponent<CanvasGroup>()->Alpha() < 1) return false;
    if (Tweens::IsTweening(Service<HotbarManager>()->GetObject()) || UnderAComingCard(*card)) return false;
    // The topmost hit has to be the card or a part of it. A dialog or another card over that point
    // would take the press instead.
    const Ref<Object> hit = EventSystem::TopHit(ScreenPointOf(*card));
    return hit && hit->IsInside(*card) && Mine<PlayerCurrency>()->CanAfford(*card->GetComponent<HotbarEntry>()->Data());
}

}  // namespace

// Moves over 12 frames, one step in each, as a drag is seen by the game. The factor passes 1 after
// the sixth, so where the pointer rests depends on how Lerp treats factors above 1.
Sequence MovePointerTo(Vec2 point) {
    constexpr int kSteps = 6;
    const Vec2 from = Input::PointerPosition();
    for (int step = 1; step <= 2 * kSteps; ++step) {
        // The point is projected anew on each step, so a camera that moves or zooms meanwhile
        // doesn't leave the pointer beside it.
        Input::FeedPointerMove(Lerp(from, ScreenPointOf(Vec3(point)), static_cast<float>(step) / kSteps));
        co_await NextFrame();
    }
}

// Positions are written for the right side of the field and mirrored for team one: (24, -4)
// becomes (-24, -4) there and stays as it is for the other team.
Vec2 OnMySide(float x, float y) { return {LocalSide() == TeamID::TeamOne ? -x : x, y}; }

// Returns the last match in the order of FindAll, or null. Steps that wait for a new tower call it
// before and after the drop and compare, since a tower of the same card may already stand.
Ref<Object> FindEntity(const std::string& cardId, bool mine) {
    Ref<Object> newest;
    for (const Ref<EntityReference>& entity : Scenes::FindAll<EntityReference>()) {
        const bool isMine = entity->GetComponent<Team>()->TeamIdentifier() == LocalSide();
        if (entity->UnityID()->Id() == cardId && isMine == mine) newest = entity->GetObject();
    }
    return newest;
}

std::vector<FieldText> FieldTexts() {
    std::vector<FieldText> texts;
    for (const Ref<WorldText>& text : Scenes::FindAll<WorldText>()) {
        // Hidden and empty texts are left out, so a text object that is shown again later is
        // missing from the list in between and then counts as new.
        if (text->GetObject().ActiveInHierarchy() && !text->Text().empty())
            texts.push_back({&text->GetObject(), text->Text(), text->GetObject().Position().XY()});
    }
    return texts;
}

// Tells texts that have just appeared from those already there. The same object with the same
// words is still the old text if it stays or rises; with other words, a lower place or a shift
// sideways it is a new one. From height 2.0 to 2.1 it is old; back at 1.5 it is new, even if it
// says the same.
std::vector<std::string> NewFieldTexts(const std::vector<FieldText>& before, const std::vector<FieldText>& now) {
    std::vector<std::string> come;
    for (const FieldText& text : now) {
        const auto was = std::ranges::find(before, text.object, &FieldText::object);
        if (was == before.end() || was->text != text.text || was->at.y > text.at.y + 0.001f ||
            std::abs(was->at.x - text.at.x) > 0.001f)
            come.push_back(text.text);
    }
    return come;
}

// Null also when the card is in the hand but can't be used yet, so a result means a card that
// reacts to a press.
Ref<Object> FindCard(const std::string& cardId) {
    const auto hotbar = Service<HotbarManager>();
    if (!hotbar) return nullptr;
    for (const Ref<HotbarEntry>& entry : hotbar->Entries()) {
        if (entry->Data()->ID() == cardId && entry->Interactable()) return entry->GetObject();
    }
    return nullptr;
}

namespace {

// The corners are projected through the camera of the canvas that the part belongs to, which need
// not be the field's camera. The part needs a UiRect and a Canvas above it. Sorting the corners
// keeps the box valid if the projection swaps them.
Rect ScreenBoxOfRect(const Object& object) {
    const Rect rect = object.GetComponent<UiRect>()->WorldRect();
    const Ref<Camera> camera = object.GetComponent<Canvas>(Reach::Parents)->GetCamera();
    const Vec2 a = camera->WorldToScreen(Vec3(rect.Min().x, rect.Min().y, 0)).XY();
    const Vec2 b = camera->WorldToScreen(Vec3(rect.Max().x, rect.Max().y, 0)).XY();
    return Rect::FromMinMax(Vec2(std::min(a.x, b.x), std::min(a.y, b.y)), Vec2(std::max(a.x, b.x), std::max(a.y, b.y)));
}

}  // namespace

Vec2 HandFingertipOnScreen() {
    const Object& hand = Service<PointerManager>()->GetObject();
    // The hand's sprite has its pivot at the fingertip, on the joint of its slot.
    const Vec2 tip = hand.GetComponent<WorldSkeleton>()->BoneTransform("hand").origin;
    // The bone's place is relative to the hand's object, so it goes through that object's
    // transform into the world first and only then to the screen.
    return ScreenPointOf(Vec3(Affine2::From(hand.LocalToWorld())(tip), 0));
}

// Follows one showing of the hand that drags a card, from its fade-in until it is out of the hand
// of cards, and looks in each frame whether another card is as near to the fingertip. Pictures are
// taken on the way, but the findings are judged only at the end. If the match is over before the
// hand appears, nothing is expected.
Sequence ExpectTheHandToPointAtTheCard(std::string cardId, std::string shot, Where where) {
    // A target is either a fixed point or an object, whose present position is taken. An object
    // that has gone gives the origin instead of a fault.
    const auto firstTarget = [](const PointerManager& hand) {
        const PointerTarget& first = hand.Targets().front();
        if (const Vec2* point = std::get_if<Vec2>(&first)) return *point;
        const Ref<Object>& object = std::get<Ref<Object>>(first);
        return object ? object->Position().XY() : Vec2();
    };
    // From the first frame of a fade-in, when its pose stands still, on a show that starts on the card.
    const auto fadingInOnTheCard = [&] {
        const Ref<PointerManager> hand = Service<PointerManager>();
        const Ref<Object> card = FindCard(cardId);
        if (MatchEnded() || !hand || !card || !hand->IsShowing() || hand->CurrentPointerType() != PointerType::Drag)
            return false;
        return hand->GetObject().GetComponent<WorldSkeleton>()->timeScale == 0 && hand->Alpha() < 1 &&
               ScreenBoxOfRect(*card).Contains(ScreenPointOf(Vec3(firstTarget(*hand), 0)));
    };
    co_await WaitFor("the hand to fade in to drag the card " + cardId, fadingInOnTheCard, kPatienceSeconds, where);
    if (MatchEnded()) co_return;
    const Ref<PointerManager> hand = Service<PointerManager>();
    const Ref<Object> card = FindCard(cardId);
    // A copy, compared in each frame: when the hand's targets change, another showing has begun,
    // and what it does says nothing about this card.
    const std::vector<PointerTarget> shown = hand->Targets();
    const auto distance = [](const Rect& box, Vec2 point) { return (box.ClosestPoint(point) - point).Length(); };
    const auto lastTarget = [&] {
        const PointerTarget& last = shown.back();
        if (const Vec2* point = std::get_if<Vec2>(&last)) return *point;
        return std::get<Ref<Object>>(last) ? std::get<Ref<Object>>(last)->Position().XY() : Vec2();
    };
    // Keeps the first fault only; later frames would mostly repeat it.
    std::string fault;
    bool onTheCard = false;
    bool leftIt = false;
    bool outOfTheHand = false;
    // The list is also the state of the picture taking: its length says which moment is waited for
    // next, and each picture removes its own entry.
    std::vector<std::string> shots{"-fading", "-resting", "-leaving"};
    // The fade and the hold take under a second, and the way out of the hand a few more.
    for (double seconds = 0; seconds < 10 && !outOfTheHand; seconds += Time::Delta()) {
        // Leaves the loop when the showing is cut short, also by a card picked up meanwhile.
        // `outOfTheHand` is then still false, so the first expectation at the end fails.
        if (MatchEnded() || !card || !hand->IsShowing() || hand->Targets() != shown || UserInputState::IsHolding())
            break;
        const Vec2 tip = HandFingertipOnScreen();
        const Rect mine = ScreenBoxOfRect(*card);
        const Vec2 at = hand->GetObject().Position().XY();
        // Judged by the hand's own position, which moves along the drag, not by the fingertip,
        // which is what the check for faults uses.
        const bool there = mine.Contains(ScreenPointOf(Vec3(at, 0)));
        onTheCard = onTheCard || there;
        // The hand can leave the card only after it was on it, so frames before it gets there
        // don't count as leaving.
        leftIt = leftIt || (onTheCard && !there);
        const float toTheDrop = (ScreenPointOf(Vec3(lastTarget(), 0)) - ScreenPointOf(Vec3(at, 0))).Length();
        // Among the cards, up to a quarter of one over their top, and short of the drop, it points at a card.
        const bool amongTheCards = tip.y < mine.YMax() + mine.height / 4 && toTheDrop > mine.height;
        outOfTheHand = outOfTheHand || (leftIt && !amongTheCards);
        if (hand->Alpha() > 0 && amongTheCards && fault.empty()) {
            for (const Ref<HotbarEntry>& other : Service<HotbarManager>()->Entries()) {
                const float theirs = distance(ScreenBoxOfRect(other->GetObject()), tip);
                // A tie is a fault as well: with the fingertip 5 px from both cards nobody can
                // tell which is meant, while 0 px from its own and 12 px from another passes.
                // Inside a box the distance is 0, so a fingertip over two overlapping cards is a
                // fault.
                if (&other->GetObject() == card.Get() || theirs > distance(mine, tip)) continue;
                fault = LogFormatter::Format("its fingertip at (%, %), at alpha %, % the card and % px from %", tip.x,
                                             tip.y, hand->Alpha(), leftIt ? "on its way from" : "resting on or beside",
                                             theirs, other->Data()->ID());
            }
        }
        // The three moments in order: more than 0.3 opaque while fading in, fully opaque, and on
        // the way out once the fingertip is in the card's top quarter or above it. With no names
        // left nothing is due, so `shots.front()` is never asked of an empty list.
        const bool due = shots.size() == 3   ? hand->Alpha() > 0.3f
                         : shots.size() == 2 ? hand->Alpha() >= 1
                         : shots.size() == 1 ? leftIt && tip.y > mine.YMax() - mine.height / 4
                                             : false;
        if (due) {
            co_await Screenshot(shot + shots.front(), 0);
            shots.erase(shots.begin());
        } else {
            co_await NextFrame();
        }
    }
    Expect(outOfTheHand, "the hand seen from its fade-in over the card " + cardId + " until it left the hand", where);
    Expect(fault.empty(), "the hand pointing at the card it drags, " + cardId + ", not " + fault, where);
}

Rect ScreenBox(const std::string& path) {
    const Ref<Object> object = Find(path);
    Check(object, "There is no " + path);
    return ScreenBoxOfRect(*object);
}

Rect ScreenBox(const Object& rect) { return ScreenBoxOfRect(rect); }

namespace {

// A part under a group faded out altogether, such as a tower's offer to fire while it has none, takes no room on
// screen.
bool FadedOut(const Object& part, const Object& entity) {
    // Goes up from the part itself to the entity, whose own group isn't looked at. One group at
    // alpha 0 on the way is enough, since it hides all that is below it.
    for (const Object* at = &part; at != nullptr && at != &entity; at = at->Parent().Get()) {
        if (const Ref<CanvasGroup> group = at->GetComponent<CanvasGroup>(); group && group->Alpha() <= 0) return true;
    }
    return false;
}

}  // namespace

// The box round all that an entity shows: its own colliders and the interface parts below it, both
// through the main camera. It needs at least one of them, or the box keeps its extreme starting
// values.
Rect ScreenBoxOf(const Ref<Object>& entity) {
    Check(entity, "There is no such entity");
    const Ref<Camera> camera = Camera::Main();
    constexpr float kFar = std::numeric_limits<float>::max();
    // Starting at the opposite extremes, the first point taken sets both corners, without a
    // special case for it.
    Vec2 low(kFar, kFar), high(-kFar, -kFar);
    const auto take = [&](Vec3 point) {
        const Vec2 pixel = camera->WorldToScreen(point).XY();
        low = Vec2(std::min(low.x, pixel.x), std::min(low.y, pixel.y));
        high = Vec2(std::max(high.x, pixel.x), std::max(high.y, pixel.y));
    };
    entity->ForEachComponent<Collider>(
        [&](const Collider& hull) {
            take(hull.WorldBounds().Min());
            take(hull.WorldBounds().Max());
        },
        Reach::Self);
    entity->ForEachComponent<UiRect>(
        [&](const UiRect& part) {
            if (FadedOut(part.GetObject(), *entity)) return;
            take(Vec3(part.WorldRect().Min(), 0));
            take(Vec3(part.WorldRect().Max(), 0));
        },
        Reach::ActiveChildren);
    return Rect::FromMinMax(low, high);
}

// Lists only what is showing at the moment. With neither the dialog nor the drone on screen the
// list is empty, and the checks that go through it have nothing to compare.
std::vector<std::pair<std::string, Rect>> GuideOnScreen() {
    std::vector<std::pair<std::string, Rect>> parts;
    const Ref<TutorialDialog> dialog = TutorialDialog::Instance;
    if (dialog && dialog->ShowingDialog()) {
        for (const char* part : {"Box/Panel", "Box/Character"}) parts.emplace_back(part, ScreenBox(part));
    }
    const Ref<TutorialCharacterManager> guide = Service<TutorialCharacterManager>();
    if (guide && guide->DroneShown()) {
        for (const char* part : {"Character/Image", "Bubble/Body"}) parts.emplace_back(part, ScreenBox(part));
    }
    return parts;
}

// Meant for while an aim is held, after HoldAim and before LetGo. It checks that the guide hides
// neither a dot of the preview nor the lesson's target, if there is one.
Sequence ExpectTheAimInView(Ref<Object> tower, std::string shot) {
    // The preview follows the pull from the next frame on.
    for (int frame = 0; frame < 6; ++frame) co_await NextFrame();
    if (MatchEnded() || !tower) co_return;
    co_await Screenshot(shot);
    // A shield shows its barrier's ghost at the tower instead.
    const Ref<ArcDrawer> preview = tower->GetComponent<ArcDrawer>(Reach::Children);
    if (!preview) co_return;
    const Ref<Camera> camera = Camera::Main();
    // The guide is read once and each dot compared with each of its parts, so a failure names the
    // part and the place.
    for (const auto& [part, box] : GuideOnScreen()) {
        for (const DotEntry& dot : preview->PositionsCache()) {
            const Vec2 pixel = camera->WorldToScreen(Vec3(dot.Position, 0)).XY();
            Expect(!box.Contains(pixel), shot + ": the preview's dot at " +
                                             LogFormatter::Format("(%, %)", pixel.x, pixel.y) +
                                             " clear of the guide's " + part + " at " + Text(box));
        }
        if (preview->TutorialTarget) {
            const Rect target = ScreenBoxOf(preview->TutorialTarget);
            Expect(!box.Overlaps(target),
                   shot + ": the target at " + Text(target) + " clear of the guide's " + part + " at " + Text(box));
        }
    }
}

void ExpectTheDropInView(Vec2 spot, const std::string& what, Where where) {
    // About the reach of a lesson's mark, a ring or a build icon, round the spot.
    constexpr float kMark = 1.5f;
    const Ref<Camera> camera = Camera::Main();
    // The mark is a square of 3 units round the spot: for (24, -4) it reaches from (22.5, -5.5) to
    // (25.5, -2.5).
    const Vec2 a = camera->WorldToScreen(Vec3(spot - Vec2(kMark, kMark), 0)).XY();
    const Vec2 b = camera->WorldToScreen(Vec3(spot + Vec2(kMark, kMark), 0)).XY();
    const Rect mark =
        Rect::FromMinMax(Vec2(std::min(a.x, b.x), std::min(a.y, b.y)), Vec2(std::max(a.x, b.x), std::max(a.y, b.y)));
    const Rect window = Rect::FromMinMax(Vec2(), Screen::Size());
    // Both corners inside the window mean that the whole mark is, since both are upright
    // rectangles.
    Expect(window.Contains(mark.Min()) && window.Contains(mark.Max()),
           what + " at " + Text(mark) + " inside the window " + Text(window), where);
    for (const auto& [part, box] : GuideOnScreen()) {
        Expect(!box.Overlaps(mark), what + " at " + Text(mark) + " clear of the guide's " + part + " at " + Text(box),
               where);
    }
}

// Ends when the ship's card can really be picked up, not just when it is there, so LandShip can
// follow at once.
Sequence EnterBattle(Where where) {
    co_await Press("Content/BattleButton", where);
    co_await WaitFor("the ship's card", [] { return CanPickUp(kShip); }, kPatienceSeconds, where);
}

Sequence LandShip(Vec2 point, Where where) {
    co_await PlayCard(kShip, point, where);
    // Until the ship has landed its card is the only one, so a second entry shows that the hand
    // has been dealt.
    const auto dealt = [] { return Service<HotbarManager>()->Entries().size() > 1 || MatchEnded(); };
    co_await WaitFor("the first hand", dealt, kPatienceSeconds, where);
}

// Picks up a card and carries it over the field without letting go, so a caller can look at the
// held state before LetGo. If the match ends first it returns with nothing held. The strings and
// the point are copies, as the coroutine goes on after the call that made it.
Sequence HoldCard(std::string cardId, Vec2 point, Where where) {
    co_await Newcomer::Get().Think();
    co_await WaitFor(
        "the card " + cardId + " and its energy", [&] { return MatchEnded() || CanPickUp(cardId); }, kPatienceSeconds,
        where);
    if (MatchEnded()) co_return;
    // FindCard can't be null here: the wait has just ended with the card ready to be picked up,
    // and no frame has passed since.
    Input::FeedPointerDown(ScreenPointOf(*FindCard(cardId)));
    co_await NextFrame();
    co_await NextFrame();
    const Ref<EntityGhost> ghost = Service<EntityGhost>();
    // Tested on its own before the names are compared, since the next line reads through the
    // pointer.
    Expect(ghost->CurrentEntity != nullptr, "the card to be picked up", where);
    Expect(ghost->CurrentEntity->ID() == cardId, "the card " + cardId + " in hand, not " + ghost->CurrentEntity->ID(),
           where);
    constexpr float kAnywhere = 200;
    // `point` is passed twice and is this coroutine's own copy, so nothing that happens to it
    // reaches the caller. With a range of 200 the search isn't tied to the surroundings of the
    // spot asked for.
    ghost->GameGrid->GetClosestPlaceableNode(ghost->CurrentEntity->Prefab(), point, point, ghost->Restrictor,
                                             kAnywhere);
    // A little above, clear of the hotbar.
    co_await MovePointerTo(point + Vec2::Up());
}

// Lets go wherever the pointer is, so the last move decides where the card lands or how the shot
// flies. The two frames give the game time to handle the release before the caller looks.
Sequence LetGo() {
    Input::FeedPointerUp(Input::PointerPosition());
    co_await NextFrame();
    co_await NextFrame();
}

// Ends with the release and doesn't wait for the card to be accepted. BuildTower waits for the
// finished tower, and DropCardExactlyOn for the answer.
Sequence PlayCard(std::string cardId, Vec2 point, Where where) {
    co_await HoldCard(cardId, point, where);
    co_await LetGo();
}

// Unlike PlayCard it asks for no placeable node and moves to exactly the given point, so the drop
// can be refused. It ends when a new tower stands, a refusal is shown or the match is over, and a
// refusal fails the step with the words that the player would read.
Sequence DropCardExactlyOn(std::string cardId, Vec2 point, Where where) {
    const Ref<Object> older = FindEntity(cardId);
    co_await WaitFor(
        "the card " + cardId + " and its energy", [&] { return MatchEnded() || CanPickUp(cardId); }, kPatienceSeconds,
        where);
    if (MatchEnded()) co_return;
    Input::FeedPointerDown(ScreenPointOf(*FindCard(cardId)));
    co_await NextFrame();
    co_await NextFrame();
    co_await MovePointerTo(point);
    // A refusal says why in a text on the field, over the pointer: the client's own check at once, the server's a
    // moment later.
    const auto texts = Singletons::MainInstance().Get<LocalizationManager>();
    // The refusals are looked up by key in the language now set, so the comparison holds whatever
    // the wording or language.
    std::vector<std::string> refusals;
    for (const char* key :
         {"DropPlaceOnWrench", "DropNotEnoughEnergy", "DropCardNotInHand", "DropCardLocked", "DropEnemyTerritory",
          "DropTooNearShip", "DropTooNearTower", "DropLanternOffEdge", "DropShipOffLanding"}) {
        refusals.push_back(texts->GetLocalizedTextString(texts->GetContentId(key)));
    }
    // Taken before the release, so a refusal left on the field by an earlier drop isn't blamed on
    // this one.
    std::vector<FieldText> shown = FieldTexts();
    std::string refused;
    co_await LetGo();
    const std::string drop = cardId + " dropped at " + LogFormatter::Format("%", point);
    co_await WaitFor(
        drop + " to be taken or refused",
        [&] {
            // Each look is compared with the one before, not with the state before the drop, so a
            // text that has faded and comes back is noticed.
            const std::vector<FieldText> now = FieldTexts();
            for (const std::string& told : NewFieldTexts(shown, now)) {
                if (std::ranges::find(refusals, told) != refusals.end()) refused = told;
            }
            shown = now;
            const Ref<Object> tower = FindEntity(cardId);
            // A tower that differs from `older` is the new one; an older tower of the same card
            // doesn't end the wait.
            return MatchEnded() || !refused.empty() || (tower && tower != older);
        },
        kPatienceSeconds, where);
    Expect(refused.empty(), drop + " refused: " + refused, where);
}

// Plays the last card of the hand again and again until the one wanted has come. The drops go from
// 53 inwards by 20 each time, to 33, 13 and so on, so that they don't land on each other.
Sequence DrawCard(std::string cardId) {
    for (float x = 53; !FindCard(cardId); x -= 20) {
        const Ref<HotbarEntry> slot = Service<HotbarManager>()->Entries().back();
        co_await PlayCard(slot->Data()->ID(), OnMySide(x, -9));
        // The slot stays the same while its card changes: once it can be used again, the next card
        // is in it and the loop can look.
        co_await WaitFor("the next card", [&] { return slot->Interactable(); });
    }
}

// Waits for the building time as well, not only for the tower to appear. The end of the match
// isn't accepted here, so it is for cases where the tower must be finished.
Sequence BuildTower(std::string cardId, Vec2 point, Where where) {
    const Ref<Object> older = FindEntity(cardId);
    co_await PlayCard(cardId, point, where);
    const auto built = [&] {
        const Ref<Object> tower = FindEntity(cardId);
        return tower && tower != older && tower->GetComponent<BuildTimer>()->OnBuiltBothOneTime.Fired();
    };
    co_await WaitFor(cardId + " to be built", built, kPatienceSeconds, where);
}

// The length of the pull from the tower, in the direction of `pull`, that gives full power. It is
// asked of the player's own input, so the steps follow its rules instead of repeating them.
float FullPull(const Object& tower, Vec2 pull) {
    return Service<LocalUser>()->GetComponent<UserAimInput>()->FullPowerPull(tower.Position().XY(), pull);
}

// Presses on the tower and pulls back, leaving the pointer down; the caller ends it with LetGo. It
// can return without having pressed, when the tower is gone or the match over.
Sequence HoldAim(Ref<Object> tower, Vec2 direction, float power) {
    // Without a direction the pull is a tap, which opens the tower's menu instead.
    Expect(direction.LengthSquared() > 1e-6f, "a direction to aim along");
    co_await Newcomer::Get().Think();
    if (!tower || MatchEnded()) co_return;
    // The newcomer's errors go in once, before the press. With them switched off, direction and
    // power stay as asked, apart from the direction's length.
    std::tie(direction, power) = Newcomer::Get().Miss(*tower, direction, power);
    const Vec2 pivot = tower->Position().XY();
    Input::FeedPointerDown(ScreenPointOf(*tower));
    co_await NextFrame();
    // It may have fallen in that frame; the caller lets go.
    if (!tower || MatchEnded()) co_return;
    const float full = FullPull(*tower, -direction);
    // The pull goes against the shot, as with a slingshot. If a full pull is 4 units, power 0.5
    // puts the pointer 2 units behind the tower and power 1 puts it 4.2 behind, a little too far
    // so that rounding can't cost any power.
    co_await MovePointerTo(pivot - direction.Normalized() * (power * full * (power < 1 ? 1 : 1.05f)));
}

// The direction that takes a full-power shot to the target, along the lower arc or, with `high`,
// the upper one. The tower needs an Aimer and a StatLoader.
Vec2 DirectionToHit(const Object& tower, Vec2 target, bool high) {
    const Ref<Aimer> aimer = tower.GetComponent<Aimer>();
    const float gravity = std::abs(tower.GetComponent<StatLoader>()->GetValue(Assets::Load<Stat>("ShotGravity")));
    // A shot that doesn't fall, such as the Frost Boomerang's, flies straight at what it is aimed at.
    if (gravity < kStraightShotGravity) {
        const Vec2 start = aimer->GetStartingPosition((target - tower.Position().XY()).Normalized());
        return (target - start).Normalized();
    }
    const float speed2 = aimer->Velocity() * aimer->Velocity();
    // Solves the throw for its angle. With speed² 100, gravity 10 and a target 6 across at the
    // same height, the root is 80, giving (60, 20), about 18°, or (60, 180), about 72°. Out of
    // reach, the max makes the root 0 and still gives a direction instead of NaN. It is called
    // twice below: from the tower's middle for a first aim, then from where the muzzle is with
    // that aim.
    const auto from = [&](Vec2 start) {
        const Vec2 way = target - start;
        const float root =
            std::sqrt(std::max(speed2 * speed2 - gravity * (gravity * way.x * way.x + 2 * way.y * speed2), 0.0f));
        return Vec2{gravity * way.x, high ? speed2 + root : speed2 - root}.Normalized();
    };
    // The muzzle moves with the aim.
    return from(aimer->GetStartingPosition(from(tower.Position().XY())));
}

// A whole shot: wait until the tower is ready, aim, let go, and wait until the shot has been
// counted.
Sequence Fire(Ref<Object> tower, Vec2 direction, float power, Where where) {
    const auto ready = [&] { return MatchEnded() || tower->GetComponent<AbilityManager>()->Ready(); };
    co_await WaitFor("the tower to be ready", ready, kPatienceSeconds, where);
    if (MatchEnded()) co_return;
    // Read before aiming, so that the wait below can tell this shot from earlier ones by the
    // higher count.
    const int shots = tower->GetComponent<AbilityManager>()->ActivationCount();
    co_await HoldAim(tower, direction, power);
    co_await LetGo();
    // A tower destroyed while aiming never fires, so its end finishes the wait as the end of the
    // match does.
    const auto fired = [&] {
        return MatchEnded() || !tower || tower->GetComponent<AbilityManager>()->ActivationCount() > shots;
    };
    co_await WaitFor("the shot", fired, kPatienceSeconds, where);
}

// Made on the first call, which reads the options, so these must be set by then. All steps draw
// from its one generator: the seed repeats a run only if the draws come in the same order.
Newcomer& Newcomer::Get() {
    static Newcomer newcomer;
    return newcomer;
}

Newcomer::Newcomer()
    : random(static_cast<std::mt19937::result_type>(Options().Number("seed"))),
      aimError(static_cast<float>(Options().Number("aim_error"))),
      powerError(static_cast<float>(Options().Number("power_error"))),
      aims(Options().Flag("aims")) {
    const std::string& think = Options().Text("think");
    // "0.5-2" gives 0.5 and 2, and "1" gives 1 for both. The search starts at the second
    // character, so a leading minus is read as a sign and not as the dash.
    const std::size_t dash = think.find('-', 1);
    thinkLeast = std::stof(think.substr(0, dash));
    thinkMost = dash == std::string::npos ? thinkLeast : std::stof(think.substr(dash + 1));
}

float Newcomer::Off(float spread) {
    // A spread of 0 draws nothing, so it leaves the random sequence where it was.
    if (spread == 0) return 0;
    // A hand is off by a little more often than by a lot, and hardly ever by more than twice the spread.
    return std::clamp(std::normal_distribution<float>(0, spread)(random), -2 * spread, 2 * spread);
}

// Returns what the player really does when meaning `direction` and `power`. A tower without an
// Aimer gets only the error in direction, since its power has no launch speed to be off by.
std::pair<Vec2, float> Newcomer::Miss(const Object& tower, Vec2 direction, float power) {
    const Vec2 missed = direction.Normalized().Rotated(Off(aimError));
    const Ref<Aimer> aimer = tower.GetComponent<Aimer>();
    const float full = aimer ? aimer->Velocity() : 0;
    if (powerError == 0 || full <= 0) return {missed, power};
    // The error is in the speed that the shot leaves with; a pull past the full one gives the full one.
    const float launch = aimer->ConstrainPower(std::min(power, 1.0f) * full) * (1 + Off(powerError));
    // The speed is turned back into a share of the pull. It stays at 0.05 or more, so that a weak
    // shot doesn't shrink to a tap, and reaches above 1 only when full power was asked for.
    return {missed, std::clamp(aimer->InputFor(std::min(launch, full)) / full, 0.05f, power < 1 ? 1.0f : 1.05f)};
}

Sequence Newcomer::Think() {
    // With a longest time of 0 or less there is no pause and no draw from the generator.
    if (thinkMost <= 0) co_return;
    co_await Seconds(std::uniform_real_distribution<float>(thinkLeast, thinkMost)(random));
}

// Gathers the directions that could work and takes the one whose simulated flight ends best.
// Without a preview on the tower itself there is nothing to compare with, and the lower arc is
// returned.
Vec2 AimAt(const Object& tower, Vec2 target) {
    const Ref<ArcDrawer> preview = tower.GetComponent<ArcDrawer>();
    std::vector<Vec2> tries{DirectionToHit(tower, target), DirectionToHit(tower, target, true)};
    if (!preview) return tries.front();
    const Ref<Aimer> aimer = tower.GetComponent<Aimer>();
    const float full = aimer->Velocity();
    // A grenade's preview ends where it splits, once it falls k down for each unit across (0 at the top of its arc),
    // and its bomblets drop from there: the two arcs that split over the target. Across, the split comes at
    // v² cos e (sin e + k cos e) / g = v² (sqrt(1 + k²) sin(2e + atan k) + k) / 2g.
    const float gravity = std::abs(tower.GetComponent<StatLoader>()->GetValue(Assets::Load<Stat>("ShotGravity")));
    const float way = target.x - tower.Position().x;
    // This is the k of the formula above. A split at a normalized fall of -0.6 gives 0.6 / 0.8 =
    // 0.75; a missile that doesn't split keeps 0. The clamp to 0.99 keeps the root from becoming
    // 0.
    float slope = 0;
    const Ref<Object> copy = preview->Missile();
    if (const Ref<DestroyOnYVelocityLess> split = copy ? copy->GetComponent<DestroyOnYVelocityLess>() : nullptr) {
        const float least = std::clamp(split->NormalizedYVelocity(), -0.99f, 0.99f);
        slope = -least / std::sqrt(1 - least * least);
    }
    // The formula solved for the sine. With k 0.75, gravity 10, speed 20 and a target 35 across it
    // is (1.75 - 0.75) / 1.25 = 0.8, and the two turns below give elevations of about 8° and 45°.
    const float lift = (2 * gravity * std::abs(way) / (full * full) - slope) / std::sqrt(1 + slope * slope);
    // A sine beyond 1 means that the split can't come over the target at this speed; asin would
    // give NaN. Then only the two plain arcs are left to compare.
    if (gravity >= kStraightShotGravity && std::abs(lift) <= 1) {
        for (const float turn : {std::asin(lift), std::numbers::pi_v<float> - std::asin(lift)}) {
            const float elevation = (turn - std::atan(slope)) / 2;
            // The elevation is worked out as if the target were to the right, and copysign turns
            // it to the side where it really is. Shots at or below the horizontal are left out.
            if (elevation > 0) tries.emplace_back(std::copysign(std::cos(elevation), way), std::sin(elevation));
        }
    }
    // As a player reads the preview: how far beside the target it ends, and how far below it.
    const auto miss = [&](Vec2 direction) {
        constexpr int kSamples = 900;
        const auto flight = preview->SimulateShot(kSamples, 1.0f / 60, {}, direction, full);
        if (!flight) return 0.0f;
        // Ending above the target costs nothing, since what drops from there still comes down on
        // it: 3 beside and 4 below counts as 5, but 3 beside and 4 above only as 3.
        return Vec2(flight->EndPosition.x - target.x, std::max(target.y - flight->EndPosition.y, 0.0f)).Length();
    };
    // Of equal results the first wins, so the lower arc is kept unless another is really better.
    return *std::ranges::min_element(tries, {}, miss);
}

bool MatchOver() { return MatchEnded(); }

// The winner is read only once the match has ended, as there is none saved before.
bool Won() { return MatchEnded() && Service<GameLifeCycle>()->OnMatchEnd.SavedValue() == LocalSide(); }

// One round of simple play: fill up to three towers, then fire each that is ready at the enemy's
// ship. It is meant to be called repeatedly with the same list, which the caller must keep alive
// and leave alone until the round is over.
Sequence PlayARound(std::vector<Ref<Object>>& mine) {
    static constexpr std::array kGuns{"basic-turret-building", "machine-gun-building", "grenade-launcher-building",
                                      "laser-building", "frost-boomerang-building"};
    static constexpr std::array kSpots{24.0f, 16.0f, 32.0f, 9.0f, 55.0f};
    // Kept over all rounds, so the spots are used in turn, 24, 16, 32, 9, 55 and then 24 again. It
    // goes up with each try, so after a refused drop the next one goes elsewhere.
    static std::size_t built = 0;
    // Lost towers leave the list first and so make room for new ones in this same round.
    std::erase_if(mine, [](const Ref<Object>& tower) { return !tower || !tower->GetComponent<Health>()->Alive(); });
    for (const char* gun : kGuns) {
        if (MatchEnded() || mine.size() >= 3 || !FindCard(gun) ||
            !Mine<PlayerCurrency>()->CanAfford(*FindCard(gun)->GetComponent<HotbarEntry>()->Data())) {
            continue;
        }
        const Ref<Object> older = FindEntity(gun);
        co_await HoldCard(gun, OnMySide(kSpots.at(built++ % kSpots.size()), -4));
        co_await LetGo();
        // A drop onto a node that has just been taken is refused, and the card stays in the hand.
        for (int frame = 0; frame < 120 && !MatchEnded() && FindEntity(gun) == older; ++frame) co_await NextFrame();
        // Only a tower that has changed since the drop is added, so a refused card doesn't put an
        // older tower into the list twice.
        if (const Ref<Object> tower = FindEntity(gun); tower != older) mine.push_back(tower);
    }
    if (!Newcomer::Get().Aims()) co_return;
    for (const Ref<Object>& tower : mine) {
        // Checked anew for each tower, because aiming at the one before took several frames in
        // which towers can fall and the match can end.
        if (MatchEnded() || !tower || !tower->GetComponent<AbilityManager>()->Ready()) continue;
        const Ref<Object> ship = FindEntity(kShip, false);
        if (!ship) co_return;
        co_await HoldAim(tower, AimAt(*tower, ship->Position().XY()));
        co_await LetGo();
    }
}

Sequence WaitForEndScreen(double wallSeconds, Where where) {
    const auto revealed = [] {
        const Ref<Object> button = Find("EndScreen/Continue");
        // The button being there isn't enough: it is taken as revealed once its scale has reached
        // 1, so a press doesn't come while it is still growing.
        return button && button->LocalScale().x == 1;
    };
    return WaitFor("the end screen", revealed, wallSeconds, where);
}

// Needs the end screen to be revealed, so WaitForEndScreen comes first. It ends only once the menu
// is there, and the next step can start from it.
Sequence LeaveBattle(Where where) {
    co_await Press("EndScreen/Continue", where);
    co_await WaitForMenu(where);
}

}  // namespace tarnex::journey
