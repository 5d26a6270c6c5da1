#include "battle/entities/entity_reference.h"
#include "battle/entities/team.h"
#include "battle/match/game_life_cycle.h"
#include "battle/presentation/local_side.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/building/build_timer.h"
#include "journeys/client/battle_steps.h"

// Every card in a real battle against a player who only lands the ship, each with a picture of it at work.

namespace tarnex::journey {
namespace {

constexpr const char* kShip = "ship-building";

enum class Use {
    /// Aimed at the enemy ship.
    Shoot,
    /// Aimed straight along the line to the enemy ship, as for a beam.
    ShootStraight,
    /// Aimed up and forwards, as for a barrier, a gate or a wind.
    Raise,
    /// Only built.
    Stand,
    /// Becomes a weaker copy of another card, marked for its owner.
    Fake,
    /// Dropped on the enemy's towers.
    CastOnEnemy,
    /// Dropped on the own ship.
    CastOnOwn,
};

struct Card {
    const char* id;
    Use use;
};

using Deck = std::array<Card, 6>;

void SetDeck(Json& account, const Deck& deck) {
    Json entities = Json::Array();
    for (const Card& card : deck) {
        entities.Push(card.id);
        const auto owned = [&](const Json& item) { return item["ItemId"].AsString() == card.id; };
        if (std::ranges::none_of(account["UserInventory"].Items(), owned)) {
            account["UserInventory"].Push(Json::Object({{"ItemId", card.id}, {"RemainingUses", 1}}));
        }
    }
    account["UserReadOnlyData"]["Decks"][0].Set("Entities", entities);
}

constexpr Deck kGuns{{{"basic-turret-building", Use::Shoot},
                      {"machine-gun-building", Use::Shoot},
                      {"laser-building", Use::ShootStraight},
                      {"shield-building", Use::Raise},
                      {"grenade-launcher-building", Use::Shoot},
                      {"heal-building", Use::Shoot}}};
constexpr Deck kSpecials{{{"frost-boomerang-building", Use::ShootStraight},
                          {"flame-tower-building", Use::ShootStraight},
                          {"interceptor-building", Use::Raise},
                          {"wind-tower-building", Use::Raise},
                          {"gate-building", Use::Raise},
                          {"magnet-drill-building", Use::Stand}}};
constexpr Deck kTricks{{{"decoy-building", Use::Fake},
                        {"hailstorm-spell", Use::CastOnEnemy},
                        {"rally-spell", Use::CastOnOwn},
                        {"basic-turret-building", Use::Shoot},
                        {"shield-building", Use::Raise},
                        {"laser-building", Use::ShootStraight}}};

bool Ended() { return Service<GameLifeCycle>()->OnMatchEnd.Fired(); }

Vec2 EnemyShip() { return FindEntity(kShip, false)->Position().XY(); }

/// The enemy's newest tower, or its ship.
Vec2 EnemyTarget() {
    Vec2 target = EnemyShip();
    float nearest = kMaxFloat;
    for (const Ref<EntityReference>& entity : Scenes::FindAll<EntityReference>()) {
        const Ref<Object> object = entity->GetObject();
        if (object->GetComponent<Team>()->TeamIdentifier() == LocalSide() || !object->GetComponent<AbilityManager>()) {
            continue;
        }
        const float distance = std::abs(object->Position().x);
        if (distance < nearest) nearest = distance, target = object->Position().XY();
    }
    return target;
}

/// A built tower that carries the decoy's mark.
Ref<Object> FindFake() {
    for (const Ref<EntityReference>& entity : Scenes::FindAll<EntityReference>()) {
        const Ref<Object> object = entity->GetObject();
        const auto isMark = [](const Object* child) { return child->TemplatePath() == "Towers/Parts/DecoyMark"; };
        if (std::ranges::any_of(object->Children(), isMark)) return object;
    }
    return nullptr;
}

/// Holds the card over the first of the spots on this side, at the height of the ground, that its ghost doesn't refuse.
Sequence HoldWhereAllowed(std::string cardId, std::vector<float> spots, float y = -4) {
    co_await HoldCard(cardId, OnMySide(spots.front(), y));
    for (const float x : spots) {
        co_await MovePointerTo(OnMySide(x, y));
        for (int frame = 0; frame < 2; ++frame) co_await NextFrame();
        if (!IsShown("Ghost/Refusal")) break;
    }
}

Sequence PlayAndUse(Card card, int turn) {
    const std::string name = std::to_string(turn) + "-" + card.id;
    if (card.use == Use::CastOnEnemy || card.use == Use::CastOnOwn) {
        const Vec2 where = card.use == Use::CastOnEnemy ? EnemyTarget() : FindEntity(kShip)->Position().XY();
        co_await HoldCard(card.id, where);
        co_await Screenshot(name + "-aiming", 0.1f);
        co_await LetGo();
        // Once the drone has brought it.
        co_await Screenshot(name, 3);
        co_return;
    }

    // Towers keep their drawn bases clear of each other and the ship, 4.5 apart on the same ground, so the card goes to
    // the first spot whose ghost shows no refusal. The first six fill the ground between the lantern and the ship, the
    // ground behind the ship and the dip below the lantern.
    co_await HoldWhereAllowed(card.id,
                              {24, 28.5f, 33, 52, 15, 10.5f, 20, 16, 12, 8, 4, 55, 34.5f, 22, 26, 30, 18, 14, 10, 6});
    co_await Screenshot(name + "-placing", 0.1f);
    co_await LetGo();
    if (card.use == Use::Fake) {
        co_await WaitFor("the decoy's fake", [] { return FindFake() != nullptr; });
        co_await Screenshot(name, 1);
        co_return;
    }
    co_await WaitFor("the " + std::string(card.id) + " to be built", [&] {
        const Ref<Object> tower = FindEntity(card.id);
        return tower && tower->GetComponent<BuildTimer>()->OnBuiltBothOneTime.Fired();
    });
    const Ref<Object> tower = FindEntity(card.id);
    Expect(tower != nullptr, "the " + std::string(card.id) + " to stand");
    if (card.use == Use::Stand || Ended()) {
        co_await Screenshot(name, 1);
        co_return;
    }

    const Vec2 from = tower->Position().XY();
    Vec2 aim;
    switch (card.use) {
        case Use::Shoot: aim = DirectionToHit(*tower, EnemyShip()); break;
        case Use::ShootStraight: aim = (EnemyTarget() + Vec2(0, 1) - from).Normalized(); break;
        default: aim = Vec2(OnMySide(-1, 0).x, 1.2f).Normalized(); break;
    }
    const auto ready = [&] { return Ended() || !tower || tower->GetComponent<AbilityManager>()->Ready(); };
    co_await WaitFor("the " + std::string(card.id) + " to be ready", ready);
    if (Ended() || !tower) co_return;
    co_await HoldAim(tower, aim);
    co_await Screenshot(name + "-aiming", 0.1f);
    const int shots = tower->GetComponent<AbilityManager>()->ActivationCount();
    co_await LetGo();
    co_await WaitFor("the " + std::string(card.id) + " to fire", [&] {
        return Ended() || !tower || tower->GetComponent<AbilityManager>()->ActivationCount() > shots;
    });
    co_await Screenshot(name + "-fired", 0.05f);
    co_await Screenshot(name, 0.6f);
}

constexpr double kWholeMatchSeconds = 300;

Sequence PlayEveryCard(Deck deck) {
    StartCompanion("StandBy");
    SetSpeed(2);
    co_await EnterBattle();
    co_await LandShip(OnMySide(43, -6));
    // Six towers need more room than the ship's circle holds: a lantern widens it.
    co_await WaitFor("the lantern", [] { return FindCard("lantern-building") != nullptr; });
    co_await HoldWhereAllowed("lantern-building", {16, 18, 14, 20, 12}, 0);
    co_await LetGo();
    co_await WaitFor("the lantern to stand", [] { return FindEntity("lantern-building") != nullptr; });
    // In the order in which the shuffle deals them.
    std::vector<Card> unplayed(deck.begin(), deck.end());
    const auto inHand = [&] {
        return std::ranges::find_if(unplayed, [](Card card) { return FindCard(card.id) != nullptr; });
    };
    int turn = 0;
    while (!unplayed.empty() && !Ended()) {
        co_await WaitFor("another card of the deck", [&] { return Ended() || inHand() != unplayed.end(); });
        if (Ended()) break;
        const auto next = inHand();
        co_await PlayAndUse(*next, ++turn);
        unplayed.erase(next);
    }
    Expect(unplayed.empty(), "every card played before the end");
    co_await Screenshot("all-of-them", 0.5f);
    co_await WaitForEndScreen(kWholeMatchSeconds);
    co_await LeaveBattle();
}

JOURNEY_PART(StandBy) {
    co_await StartInMenu({.name = "Grace"});
    SetSpeed(2);
    co_await EnterBattle();
    co_await LandShip(OnMySide(43, -6));
    co_await WaitForEndScreen(kWholeMatchSeconds);
    co_await LeaveBattle();
}

const std::vector<std::string> kNoComputer{"ai_wait=3600", "server_options=clock_speed=2"};

void Guns(Json& account) { SetDeck(account, kGuns); }
void Specials(Json& account) { SetDeck(account, kSpecials); }
void Tricks(Json& account) { SetDeck(account, kTricks); }

JOURNEY(TheGunsDoTheirJobs) {
    co_await StartInMenu({.backendOptions = kNoComputer, .editNewAccount = Guns});
    co_await PlayEveryCard(kGuns);
}

JOURNEY(TheSpecialTowersDoTheirJobs) {
    co_await StartInMenu({.backendOptions = kNoComputer, .editNewAccount = Specials});
    co_await PlayEveryCard(kSpecials);
}

JOURNEY(TheDecoyAndTheSpellsDoTheirJobs) {
    co_await StartInMenu({.backendOptions = kNoComputer, .editNewAccount = Tricks});
    co_await PlayEveryCard(kTricks);
}

}  // namespace
}  // namespace tarnex::journey
