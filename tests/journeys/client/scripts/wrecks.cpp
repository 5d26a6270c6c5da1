#include <string>

#include "battle/entities/health.h"
#include "battle/match/game_life_cycle.h"
#include "engine/graphics/particle_system.h"
#include "journeys/client/battle_steps.h"

// What is left of a tower that goes: a player who looks away for a moment still finds where it stood.

namespace tarnex::journey {
namespace {

constexpr const char* kTurret = "basic-turret-building";

bool Alive(const Ref<Object>& tower) {
    if (!tower) return false;
    const Ref<Health> health = tower->GetComponent<Health>();
    return health && health->Alive();
}

/// The smouldering heap of the one wreck on the field, if there is one with plates still out.
bool HeapShows() {
    const Ref<Object> heap = Find("Heap");
    if (!heap) return false;
    const Ref<ParticleSystem> plates = heap->GetComponent<ParticleSystem>();
    return plates && plates->ParticleCount() > 0;
}

JOURNEY(ATowerShotDownSmouldersWhereItStoodForSomeSeconds) {
    co_await StartInMenu({.backendOptions = {"ai_wait=3600"}});
    StartCompanion("BuildATurretToBeShotDown");
    co_await EnterBattle();
    co_await LandShip(OnMySide(43, -6));
    co_await DrawCard(kTurret);
    co_await BuildTower(kTurret, OnMySide(25, -5));
    const Ref<Object> mine = FindEntity(kTurret);
    co_await WaitFor("the opponent's turret", [] { return FindEntity(kTurret, false) != nullptr; });
    const Ref<Object> theirs = FindEntity(kTurret, false);
    const Vec2 where = theirs->Position().XY();
    co_await Screenshot("wreck-before", 0);
    while (Alive(theirs) && !Service<GameLifeCycle>()->OnMatchEnd.Fired()) {
        // The high arc, over the hill in the middle.
        co_await Fire(mine, DirectionToHit(*mine, where, true));
    }
    Expect(!Alive(theirs), "their turret shot down");
    const float died = Time::Now();
    // Every look first, then what they saw, so that a failure still leaves the whole row of pictures.
    std::string missing;
    for (const float after : {0.5f, 2.0f, 4.0f, 6.0f}) {
        co_await Seconds(died + after - Time::Now());
        co_await Screenshot(LogFormatter::Format("wreck-after-%s", after), 0);
        if (after <= 4 && !HeapShows()) missing += LogFormatter::Format(" % s", after);
    }
    Expect(missing.empty(), "the wreck where the turret stood, not gone by" + missing);
    co_await Seconds(died + 7.5f - Time::Now());
    Expect(!Find("Heap"), "the wreck gone by 7.5 s");
}

JOURNEY_PART(BuildATurretToBeShotDown) {
    co_await StartInMenu({.name = "Grace"});
    co_await EnterBattle();
    co_await LandShip(OnMySide(40, -6));
    co_await DrawCard(kTurret);
    co_await BuildTower(kTurret, OnMySide(25, -5));
    const Ref<Object> turret = FindEntity(kTurret);
    co_await WaitFor("the turret to be shot down", [turret] { return !Alive(turret); }, 240);
    co_await Seconds(9);
}

}  // namespace
}  // namespace tarnex::journey
