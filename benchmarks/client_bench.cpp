/*
 * Times whole frames of a client that watches a battle and aims at the same time. The battle is
 * first fought to its end on the server side, untimed; then the same world becomes the left
 * player's client, starting from the frame number noted before the first shot. A press and a drag
 * of the pointer begin the aiming, warm-up frames follow, and after that each iteration is one
 * frame.
 */
#include <benchmark/benchmark.h>

#include "battle/match/game_life_cycle.h"
#include "battle/towers/abilities/ability_manager.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "support/allocations.h"
#include "support/battle_world.h"
#include "support/blind_device.h"

namespace tarnex {
namespace {

// Also the fixed number of iterations, since the battle has to be fought in advance and can't grow
// with the benchmark.
constexpr int kFrames = 900;
constexpr int kWarmUpFrames = 180;

/// A client's whole frame without the driver: two ships, eight guns that fire whenever they can, a hand of cards, and
/// the player aiming.
void BattleFrame(benchmark::State& state) {
    // Distances from the middle, mirrored for the two teams: 25 becomes -25 on the left and 25 on
    // the right.
    constexpr std::pair<const char*, float> kGuns[] = {{"basic-turret-building", 25.0f},
                                                       {"machine-gun-building", 13.0f},
                                                       {"grenade-launcher-building", 33.0f},
                                                       {"basic-turret-building", 52.0f}};
    BattleWorld world;
    // Set before the start and the building, and high enough to keep ships and guns standing under
    // long fire.
    for (const char* card :
         {"ship-building", "basic-turret-building", "machine-gun-building", "grenade-launcher-building"})
        world.Tune(card, "MaxHealth", 1e5f);
    world.Start();
    std::vector<Ref<Object>> guns;
    for (const auto& [team, side] : {std::pair{BattleWorld::kLeft, -1.0f}, {BattleWorld::kRight, 1.0f}}) {
        world.Build(team, "ship-building", BattleWorld::OnGround(43 * side, 3.5f));
        for (const auto& [card, x] : kGuns) guns.push_back(world.Build(team, card, x * side));
    }
    Singletons::MainInstance().Get<GameLifeCycle>()->RaiseOnMatchEntranceEnd();
    // The first gun was built for the left team, so the client below presses on a gun of its own.
    const Vec2 aimed = guns.front()->Position().XY();
    const std::size_t start = world.FrameNumber();
    // 900 + 2 * 180 = 1260 frames are fought. The client uses 1 + 180 + 900 = 1081 of them, so the
    // timing ends before the battle does.
    for (int frame = 0; frame < kFrames + 2 * kWarmUpFrames; ++frame) {
        for (const Ref<Object>& gun : guns) {
            if (!gun || !gun->GetComponent<AbilityManager>()->Ready()) continue;
            BattleWorld::Fire(gun, BattleWorld::Lob(gun, {gun->Position().x < 0 ? 43.0f : -43.0f, -5}));
        }
        world.Step();
    }

    const BlindDevice device;
    world.BecomeClientWithView(BattleWorld::kLeft, start);
    // The press and the drag are fed in separate frames, and the screen position is worked out
    // anew for each. No release follows, so the player is still aiming during the timed frames.
    Input::FeedPointerDown(Camera::Main()->WorldToScreen(aimed).XY());
    world.Step();
    Input::FeedPointerMove(Camera::Main()->WorldToScreen(aimed - Vec2{10, 6}).XY());
    world.Step(kWarmUpFrames);

    double allocations = 0;
    int drawCalls = 0;
    for (auto _ : state) {
        allocations += static_cast<double>(CountAllocations([&] { world.Step(); }));
        drawCalls = std::max(drawCalls, Drawing::DrawCalls());
    }
    state.counters["draw_calls"] = drawCalls;
    // The sum over all frames is divided by the number of iterations; draw calls are reported as
    // the highest of any frame instead.
    state.counters["allocations"] = {allocations, benchmark::Counter::kAvgIterations};
}
BENCHMARK(BattleFrame)->Name("Client/BattleFrame")->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnex
