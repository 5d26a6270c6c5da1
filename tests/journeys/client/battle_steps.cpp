#include "journeys/client/battle_steps.h"

#include "battle/entities/entity.h"
#include "battle/entities/entity_db.h"
#include "battle/entities/entity_id.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/health.h"
#include "battle/entities/input/entity_ghost.h"
#include "battle/entities/input/placement_rules.h"
#include "battle/entities/input/user_aim_input.h"
#include "battle/entities/players/player_currency.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/map/game_grid.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/presentation/hotbar.h"
#include "battle/presentation/local_side.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/building/build_timer.h"
#include "engine/animation/tween.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/event_system.h"
#include "engine/input/input.h"

namespace tarnex::journey {
namespace {

constexpr const char* kShip = "ship-building";
/// Below this a shot's fall over the field is too small to aim for.
constexpr float kStraightShotGravity = 0.001f;

bool MatchEnded() { return Service<GameLifeCycle>()->OnMatchEnd.Fired(); }

/// A card let go over the field waits, lifted out of the hand, for the server's answer; with it the new card of that
/// slot flies in from the preview, over the cards on its way, and a press on one of those as it comes picks up the
/// newcomer instead. The look before a press is a frame older than the press, so a press waits until no card is
/// coming or flying over the one it is for.
bool UnderAComingCard(const Object& card) {
    const Ref<Object> preview = Find("BottomBar/Next/Preview");
    if (!preview) return false;
    const float from = ScreenPointOf(*preview).x;
    const float x = ScreenPointOf(card).x;
    return std::ranges::any_of(Service<HotbarManager>()->Entries(), [&](const Ref<HotbarEntry>& entry) {
        const float to = ScreenPointOf(*entry->Container).x;
        const bool coming = !entry->Interactable() || Tweens::IsTweening(entry->GetObject());
        return coming && std::min(from, to) < x && x < std::max(from, to);
    });
}

bool CanPickUp(const std::string& cardId) {
    const Ref<Object> card = FindCard(cardId);
    if (!card || Tweens::IsTweening(card) || card->GetComponent<CanvasGroup>()->Alpha() < 1) return false;
    if (Tweens::IsTweening(Service<HotbarManager>()->GetObject()) || UnderAComingCard(*card)) return false;
    const Ref<Object> hit = EventSystem::TopHit(ScreenPointOf(*card));
    return hit && hit->IsInside(*card) && Mine<PlayerCurrency>()->CanAfford(*card->GetComponent<HotbarEntry>()->Data());
}

}  // namespace

Sequence MovePointerTo(Vec2 point) {
    constexpr int kSteps = 6;
    const Vec2 from = Input::PointerPosition();
    for (int step = 1; step <= 2 * kSteps; ++step) {
        Input::FeedPointerMove(Lerp(from, ScreenPointOf(Vec3(point)), static_cast<float>(step) / kSteps));
        co_await NextFrame();
    }
}

Vec2 OnMySide(float x, float y) { return {LocalSide() == TeamID::TeamOne ? -x : x, y}; }

Ref<Object> FindEntity(const std::string& cardId, bool mine) {
    Ref<Object> newest;
    for (const Ref<EntityReference>& entity : Scenes::FindAll<EntityReference>()) {
        const bool isMine = entity->GetComponent<Team>()->TeamIdentifier() == LocalSide();
        if (entity->UnityID()->Id() == cardId && isMine == mine) newest = entity->GetObject();
    }
    return newest;
}

Ref<Object> FindCard(const std::string& cardId) {
    const auto hotbar = Service<HotbarManager>();
    if (!hotbar) return nullptr;
    for (const Ref<HotbarEntry>& entry : hotbar->Entries()) {
        if (entry->Data()->ID() == cardId && entry->Interactable()) return entry->GetObject();
    }
    return nullptr;
}

Sequence EnterBattle(Where where) {
    co_await Press("Content/BattleButton", where);
    co_await WaitFor("the ship's card", [] { return CanPickUp(kShip); }, kPatienceSeconds, where);
}

Sequence LandShip(Vec2 point, Where where) {
    co_await PlayCard(kShip, point, where);
    const auto dealt = [] { return Service<HotbarManager>()->Entries().size() > 1 || MatchEnded(); };
    co_await WaitFor("the first hand", dealt, kPatienceSeconds, where);
}

Sequence HoldCard(std::string cardId, Vec2 point, Where where) {
    co_await WaitFor(
        "the card " + cardId + " and its energy", [&] { return CanPickUp(cardId); }, kPatienceSeconds, where);
    Input::FeedPointerDown(ScreenPointOf(*FindCard(cardId)));
    co_await NextFrame();
    co_await NextFrame();
    const Ref<EntityGhost> ghost = Service<EntityGhost>();
    Expect(ghost->CurrentEntity != nullptr, "the card to be picked up", where);
    Expect(ghost->CurrentEntity->ID() == cardId, "the card " + cardId + " in hand, not " + ghost->CurrentEntity->ID(),
           where);
    constexpr float kAnywhere = 200;
    ghost->GameGrid->GetClosestPlaceableNode(ghost->CurrentEntity->Prefab(), point, point, ghost->Restrictor,
                                             kAnywhere);
    // A little above, clear of the hotbar.
    co_await MovePointerTo(point + Vec2::Up());
}

Sequence LetGo() {
    Input::FeedPointerUp(Input::PointerPosition());
    co_await NextFrame();
    co_await NextFrame();
}

Sequence PlayCard(std::string cardId, Vec2 point, Where where) {
    co_await HoldCard(cardId, point, where);
    co_await LetGo();
}

Sequence DrawCard(std::string cardId) {
    for (float x = 53; !FindCard(cardId); x -= 20) {
        const Ref<HotbarEntry> slot = Service<HotbarManager>()->Entries().back();
        co_await PlayCard(slot->Data()->ID(), OnMySide(x, -9));
        co_await WaitFor("the next card", [&] { return slot->Interactable(); });
    }
}

Sequence BuildTower(std::string cardId, Vec2 point, Where where) {
    const Ref<Object> older = FindEntity(cardId);
    co_await PlayCard(cardId, point, where);
    const auto built = [&] {
        const Ref<Object> tower = FindEntity(cardId);
        return tower && tower != older && tower->GetComponent<BuildTimer>()->OnBuiltBothOneTime.Fired();
    };
    co_await WaitFor(cardId + " to be built", built, kPatienceSeconds, where);
}

float FullPull() { return Service<LocalUser>()->GetComponent<UserAimInput>()->MaxPowerDistance(); }

Sequence HoldAim(Ref<Object> tower, Vec2 direction, float power) {
    // Without a direction the pull is a tap, which opens the tower's menu instead.
    Expect(direction.LengthSquared() > 1e-6f, "a direction to aim along");
    const Vec2 pivot = tower->Position().XY();
    Input::FeedPointerDown(ScreenPointOf(*tower));
    co_await NextFrame();
    co_await MovePointerTo(pivot - direction.Normalized() * (power * FullPull() * (power < 1 ? 1 : 1.05f)));
}

Vec2 DirectionToHit(const Object& tower, Vec2 target, bool high) {
    const Ref<Aimer> aimer = tower.GetComponent<Aimer>();
    const float gravity = std::abs(tower.GetComponent<StatLoader>()->GetValue(Assets::Load<Stat>("ShotGravity")));
    // A shot that doesn't fall, such as the Frost Boomerang's, flies straight at what it is aimed at.
    if (gravity < kStraightShotGravity) {
        const Vec2 start = aimer->GetStartingPosition((target - tower.Position().XY()).Normalized());
        return (target - start).Normalized();
    }
    const float speed2 = aimer->Velocity() * aimer->Velocity();
    const auto from = [&](Vec2 start) {
        const Vec2 way = target - start;
        const float root =
            std::sqrt(std::max(speed2 * speed2 - gravity * (gravity * way.x * way.x + 2 * way.y * speed2), 0.0f));
        return Vec2{gravity * way.x, high ? speed2 + root : speed2 - root}.Normalized();
    };
    // The muzzle moves with the aim.
    return from(aimer->GetStartingPosition(from(tower.Position().XY())));
}

Sequence Fire(Ref<Object> tower, Vec2 direction, float power, Where where) {
    const auto ready = [&] { return MatchEnded() || tower->GetComponent<AbilityManager>()->Ready(); };
    co_await WaitFor("the tower to be ready", ready, kPatienceSeconds, where);
    if (MatchEnded()) co_return;
    const int shots = tower->GetComponent<AbilityManager>()->ActivationCount();
    co_await HoldAim(tower, direction, power);
    co_await LetGo();
    const auto fired = [&] {
        return MatchEnded() || !tower || tower->GetComponent<AbilityManager>()->ActivationCount() > shots;
    };
    co_await WaitFor("the shot", fired, kPatienceSeconds, where);
}

Sequence WaitForEndScreen(double wallSeconds, Where where) {
    const auto revealed = [] {
        const Ref<Object> button = Find("EndScreen/Continue");
        return button && button->LocalScale().x == 1;
    };
    return WaitFor("the end screen", revealed, wallSeconds, where);
}

Sequence LeaveBattle(Where where) {
    co_await Press("EndScreen/Continue", where);
    co_await WaitForMenu(where);
}

}  // namespace tarnex::journey
