/*
 * Shows what the scene adds to a component's frame. SceneFrame steps an engine full of Drifters,
 * and VirtualCalls runs the same Drift through a plain virtual call, so their times at 4000 items
 * can be compared directly.
 */
#include <benchmark/benchmark.h>

#include "engine/scene/scene.h"
#include "support/allocations.h"

namespace tarnex {
namespace {

constexpr double kFrame = 1.0 / 60;

/// About the least that a component does in a frame.
struct Drift {
    void Advance() {
        position += velocity * Time::Delta();
        // Turns back beyond a distance of 10, compared as squares to spare the root.
        if (position.LengthSquared() > 100) velocity = -velocity;
    }
    Vec2 position;
    Vec2 velocity{1, 2};
};

class Drifter : public Component {
    void OnFrame() override { drift.Advance(); }
    Drift drift;
};

class Updatable {
public:
    virtual ~Updatable() = default;
    virtual void Update() = 0;
};

class PlainDrifter : public Updatable {
    void Update() override { drift.Advance(); }
    Drift drift;
};

void SceneFrame(benchmark::State& state) {
    for (int i = 0; i < state.range(0); ++i) Object::Create("Drifter")->AddComponent<Drifter>();
    // New components get their first frames here, outside the timing.
    for (int warmUp = 0; warmUp < 5; ++warmUp) Engine::Step(kFrame);
    for (auto _ : state) Engine::Step(kFrame);
    state.counters["allocations"] = static_cast<double>(CountAllocations([] { Engine::Step(kFrame); }));
    Engine::Reset();
}
BENCHMARK(SceneFrame)->Name("Scene/Frame")->Arg(1000)->Arg(4000);

void VirtualCalls(benchmark::State& state) {
    // Advance reads Time::Delta(), so the engine steps once to give it a frame's length; nothing
    // in the loop below does.
    Engine::Step(kFrame);
    std::vector<std::unique_ptr<Updatable>> items;
    for (int i = 0; i < state.range(0); ++i) items.push_back(std::make_unique<PlainDrifter>());
    for (auto _ : state) {
        for (const auto& item : items) item->Update();
    }
    Engine::Reset();
}
BENCHMARK(VirtualCalls)->Name("Scene/VirtualCalls")->Arg(4000);

}  // namespace
}  // namespace tarnex
