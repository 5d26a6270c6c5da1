#include "battle/entities/entity.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/health.h"
#include "battle/entities/team.h"
#include "battle/match/game_life_cycle.h"
#include "battle/presentation/hotbar.h"
#include "battle/presentation/local_side.h"
#include "battle/towers/building/build_timer.h"
#include "engine/animation/tween.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "journeys/client/battle_steps.h"
#include "tutorial/scene/pointer_manager.h"

// Lanterns dropped as a mouse drops them in the opponent battle: near the first one while it burns, as it burns out and
// after, above the player's towers and over the hill. Each is built or says why not.

namespace tarnex::journey {
namespace {

constexpr const char* kLantern = "lantern-building";
constexpr const char* kOffEdge = "Lanterns go on the edge of your zone!";

bool Over() { return Service<GameLifeCycle>() && Service<GameLifeCycle>()->OnMatchEnd.Fired(); }

std::vector<Ref<Object>> MyLanterns() {
    std::vector<Ref<Object>> all;
    for (const Ref<EntityReference>& entity : Scenes::FindAll<EntityReference>()) {
        if (entity->UnityID()->Id() == kLantern && entity->GetComponent<Team>()->TeamIdentifier() == LocalSide())
            all.push_back(entity->GetObject());
    }
    return all;
}

/// What one drop came to: the text it showed, or the lantern that it built.
struct Outcome {
    std::string told;
    Ref<Object> built;
};

/// Presses on the card, moves a frame at a time in twelve steps, and lets go over `point`, as a playtester's mouse
/// does; then waits for a text or for the lantern to stand.
Sequence DropLikeAMouse(Vec2 point, Outcome& outcome) {
    co_await WaitFor("the lantern card", [] {
        const Ref<Object> card = FindCard(kLantern);
        return Over() || (card && !Tweens::IsTweening(card));
    });
    if (Over()) co_return;
    const std::vector<Ref<Object>> lanternsBefore = MyLanterns();
    const Vec2 from = ScreenPointOf(*FindCard(kLantern));
    const Vec2 to = ScreenPointOf(Vec3(point, 0));
    Input::FeedPointerDown(from);
    co_await NextFrame();
    for (int step = 1; step <= 12; ++step) {
        Input::FeedPointerMove(Lerp(from, to, step / 12.0f));
        co_await NextFrame();
    }
    Input::FeedPointerUp(to);
    std::vector<FieldText> last = FieldTexts();
    outcome = {};
    Ref<Object> dropped;
    co_await WaitFor("the drop at " + LogFormatter::Format("%", point) + " to be built or refused with a word", [&] {
        const std::vector<FieldText> now = FieldTexts();
        // The refusals and other notices, not the numbers of hits.
        for (const std::string& text : NewFieldTexts(last, now)) {
            if (text.find('!') != std::string::npos) outcome.told = text;
        }
        last = now;
        for (const Ref<Object>& lantern : MyLanterns()) {
            if (std::ranges::find(lanternsBefore, lantern) == lanternsBefore.end()) dropped = lantern;
        }
        if (dropped && dropped->GetComponent<BuildTimer>()->FinishedPlacing()) outcome.built = dropped;
        return Over() || !outcome.told.empty() || outcome.built;
    });
}

Vec2 WorldPointOf(const PointerTarget& target) {
    if (const auto* point = std::get_if<Vec2>(&target)) return *point;
    const Ref<Object>& object = std::get<Ref<Object>>(target);
    return object ? object->Position().XY() : Vec2();
}

JOURNEY(ALanternDroppedAnywhereIsBuiltOrSaysWhyNot) {
    co_await StartInMenu({.backendOptions = {"server_options=clock_speed=2"}, .campaignLevel = 2});
    if (!Draws()) Screen::Set(1280, 720);
    SetSpeed(2);
    co_await Press("Content/BattleButton");
    for (const char* card : {"ship-building", kLantern}) {
        co_await WaitFor(std::string("the hand on the card ") + card, [card] {
            const Ref<PointerManager> hand = Service<PointerManager>();
            if (!hand || !hand->IsShowing() || hand->CurrentPointerType() != PointerType::Drag) return false;
            const Ref<Object>& from = std::get<Ref<Object>>(hand->Targets().front());
            const Ref<HotbarEntry> entry = from ? from->GetComponent<HotbarEntry>(Reach::Children) : nullptr;
            return entry && entry->Data()->ID() == card;
        });
        co_await DropCardExactlyOn(card, WorldPointOf(Service<PointerManager>()->Targets().back()));
    }
    const Ref<Object> first = FindEntity(kLantern);
    co_await WaitFor("the first lantern lit",
                     [&] { return Over() || first->GetComponent<BuildTimer>()->OnBuiltBothOneTime.Fired(); });
    const Vec2 lantern = first->Position().XY();
    const Vec2 ship = FindEntity("ship-building")->Position().XY();
    const Vec2 inward = (ship - lantern).Normalized();

    // Inside the own zone every spot near is the first lantern's or the ship's: the drop says where lanterns go.
    Outcome outcome;
    const struct {
        const char* where;
        const char* shot;
        Vec2 point;
    } inside[] = {
        {"on the lantern", "on", lantern},
        {"beside it", "beside", lantern + Vec2(1.5f, -1.5f)},
        {"between it and the ship", "between", lantern + inward * 6},
        {"in the air over the ship", "over-the-ship", ship + Vec2(0, 9)},
    };
    for (const auto& drop : inside) {
        co_await DropLikeAMouse(drop.point, outcome);
        // The computer's shots may put the lantern out early, and free its spot.
        if (Over() || !first) break;
        Expect(outcome.told == kOffEdge,
               std::string("a lantern dropped ") + drop.where + " told '" + kOffEdge + "', not '" + outcome.told + "'");
        co_await Screenshot(std::string("lantern-refused-") + drop.shot, 0.2f);
    }
    co_await DropLikeAMouse({0, 12}, outcome);
    Expect(outcome.told == "Build inside your dashed circles, clear of the enemy's!",
           "a lantern dropped over the hill, outside the zone, told so, not '" + outcome.told + "'");

    // As it burns out, and once it is gone, a lantern dropped on its spot is built or told why not.
    co_await WaitFor("the first lantern nearly burnt out",
                     [&] { return Over() || !first || first->GetComponent<Health>()->CurrentHealth() < 8; });
    const bool dying = first != nullptr;
    co_await DropLikeAMouse(lantern + Vec2(1, 1), outcome);
    Expect(outcome.built || (dying && outcome.told == kOffEdge),
           "a lantern dropped beside the dying one built or told why not, not told '" + outcome.told + "'");
    // One built beside it, if the computer's shots put the first out early, takes the spot itself.
    if (outcome.built) co_return;
    co_await WaitFor("the first lantern gone", [&] { return Over() || !first; });
    if (Over()) co_return;
    co_await DropLikeAMouse(lantern + Vec2(1, 1), outcome);
    Expect(outcome.built && Distance(outcome.built->Position().XY(), lantern) < 2.5f,
           "a lantern dropped where the first one burnt out built there, not told '" + outcome.told + "'");
    co_await Screenshot("lantern-built-again", 0.5f);
}

}  // namespace
}  // namespace tarnex::journey
