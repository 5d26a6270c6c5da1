/*
 * Times two parts of a battle: the server's physics step with many shots in the air, and the
 * simulation that predicts a shot's arc on a client. Step launches its shots once and then uses
 * the same objects again, putting them back at their muzzles every kStepsPerFlight steps with the
 * timer paused, so the load stays level however many iterations run. Preview puts up the same
 * towers plus a laser, turns the world into the owner's client and only then looks up the aimer.
 * Both start the world before they place anything.
 */
#include <benchmark/benchmark.h>

#include "battle/entities/movement.h"
#include "battle/towers/abilities/spawn_ability.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/aiming/arc_drawer.h"
#include "battle/towers/missiles/missile_collision.h"
#include "services/framerate_manager.h"
#include "support/allocations.h"
#include "support/battle_world.h"

namespace tarnex {
namespace {

constexpr const char* kTurret = "basic-turret-building";
constexpr int kTowers = 40;
/// Short enough for no shot to come down.
constexpr int kStepsPerFlight = 100;

/// Two rows of turrets across the open field, one standing on the other.
std::vector<Ref<Object>> BuildTowers(BattleWorld& world) {
    std::vector<Ref<Object>> towers;
    for (int i = 0; i < kTowers; ++i) {
        // The integer division gives each pair of turrets one x: 0 and 1 stand at -51.3, 38 and 39
        // at 19 * 5.4 - 51.3 = 51.3. The columns nearest the middle are at -2.7 and 2.7, so none
        // falls on 0 and each side gets ten. The lower turret of a pair has the even index and is
        // placed first, to be there for the upper one.
        const float x = static_cast<float>(i / 2) * 5.4f - 51.3f;
        const Vec2 place = BattleWorld::OnGround(x, i % 2 == 0 ? 2.5f : 7);
        towers.push_back(world.Place(x < 0 ? BattleWorld::kLeft : BattleWorld::kRight, kTurret, place));
    }
    world.Wait(4);
    return towers;
}

/// One step of the battle clock on the server, with shots rising from the towers and coming back towards them.
void Step(benchmark::State& state) {
    BattleWorld world;
    world.Start();
    std::vector<Ref<Object>> towers = BuildTowers(world);
    // A null entry would be dereferenced below, and the towers counter is to show only what was
    // really built.
    std::erase(towers, nullptr);

    std::vector<std::pair<Ref<Object>, Vec2>> shots;
    for (int i = 0; i < state.range(0); ++i) {
        // Shots go round the towers: with all 40 standing, 200 shots are five for each, and 50 are
        // two for the first ten and one for the rest.
        const Ref<Object>& tower = towers[static_cast<std::size_t>(i) % towers.size()];
        BattleWorld::Aim(tower, {0, 30});
        const Ref<Object> shot = tower->GetComponent<SpawnAbility>()->Spawn();
        // The muzzle is noted before the world steps, while the shot is still where it was
        // spawned.
        shots.emplace_back(shot, shot->Position().XY());
    }
    world.Step();

    const auto relaunch = [&] {
        for (const auto& [shot, muzzle] : shots) {
            // A shot that ended early would leave less to simulate and make the figures look
            // better than they are, so the run fails instead.
            Check(shot->ActiveSelf(), "A shot has ended.");
            shot->SetPosition(muzzle);
            // Sideways towards the middle and steeply up: a muzzle at x = -51.3 gives {4, 26}, one
            // at 51.3 gives {-4, 26}.
            shot->GetComponent<Movement>()->MoveDirection = {-Sign(muzzle.x) * 4, 26};
            shot->GetComponent<MissileCollision>()->Reset();
            shot->ForEachComponent<MissileComponent>([](MissileComponent& part) { part.BeginFlight(); });
        }
    };
    const Ref<FramerateManager> clock = Singletons::MainInstance().Get<FramerateManager>();
    // Firing the signal directly leaves out whatever else world.Step() does around the physics
    // step.
    const auto step = [&] { clock->OnPhysicsStep.Fire(Time::kFixedStep); };
    int count = 0;
    for (auto _ : state) {
        // True at iterations 0, 100, 200 and so on, so the first timed step already starts from a
        // fresh launch.
        if (count++ % kStepsPerFlight == 0) {
            state.PauseTiming();
            relaunch();
            state.ResumeTiming();
        }
        step();
    }
    // The timing may have stopped in mid-flight. A new launch makes the count below cover one
    // whole flight; it is the total of 100 steps, not an average.
    relaunch();
    state.counters["towers"] = static_cast<double>(towers.size());
    state.counters["allocations"] = static_cast<double>(CountAllocations([&] {
        for (int i = 0; i < kStepsPerFlight; ++i) step();
    }));
}

/// One frame's prediction of the longest arc, the laser's, on its owner's client.
void Preview(benchmark::State& state) {
    BattleWorld world;
    world.Start();
    BuildTowers(world);
    // Only the id is kept, because the laser is looked up again once the world has become a
    // client.
    const std::uint32_t id = BattleWorld::IdOf(world.Build(BattleWorld::kLeft, "laser-building", {-51.3f, 2.5f}));
    world.BecomeClient(BattleWorld::kLeft, world.FrameNumber());

    const Ref<Aimer> aimer = BattleWorld::Find(id)->GetComponent<Aimer>();
    const Ref<ArcDrawer> arc = aimer->GetComponent<ArcDrawer>();
    aimer->HardShowArc();
    world.Step();
    const int length = arc->ArcLength()->IntValue();
    for (auto _ : state) {
        const auto result = arc->SimulateShot(length, Time::kFixedStep, {}, Vec2::FromAngle(1), aimer->Velocity());
        state.counters["steps"] = result->NumSamples;
    }
}

BENCHMARK(Step)->Name("Battle/Step")->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(Preview)->Name("Battle/Preview")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnex
