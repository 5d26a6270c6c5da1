/*
 * Sets the engine's circle casts beside bare Box2D ray casts over the same rocks. Both benchmarks
 * build a RockField, whose fixed seed gives equal rocks and casts for an equal number of edges,
 * and go round its list of casts for as long as they are timed. CircleCast goes through colliders
 * in the engine's scene, Box2dRayCast through a world of its own.
 */
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "base/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "support/allocations.h"

namespace tarnex {
namespace {

constexpr int kEdgesPerCell = 20;
// A rock reaches at most 1.6 from its centre, so neighbours keep a gap of at least 4 - 2 * 1.6 =
// 0.8.
constexpr float kCellSize = 4;
constexpr float kCastLength = 3;
constexpr float kCastRadius = 0.25f;

/// Ragged rocks in a grid of cells, and casts all over it: more edges make it wider, not denser.
struct RockField {
    explicit RockField(std::int64_t edges) {
        RandomSource random(1);
        const int cells = static_cast<int>(edges / kEdgesPerCell);
        // Rounded up to make the grid about square: 16000 edges are 800 cells in 29 columns, 1000
        // edges are 50 cells in 8.
        const int columns = CeilToInt(std::sqrt(cells));
        const auto centreOf = [&](int cell) { return Vec2(cell % columns, cell / columns) * kCellSize; };
        for (int cell = 0; cell < cells; ++cell) {
            std::vector<Vec2>& rock = rocks.emplace_back();
            for (int i = 0; i < kEdgesPerCell; ++i) {
                // Corners follow at steps of 18 degrees, each at its own distance, so the outline
                // is ragged but never crosses itself.
                rock.push_back(centreOf(cell) + Vec2::FromAngle(360.0f * i / kEdgesPerCell) * random.Range(1.0f, 1.6f));
            }
        }
        for (auto& [origin, direction] : casts) {
            // Up to 2 from the centre of some rock, which lets casts start inside rocks as well as
            // between them.
            origin = centreOf(random.Range(0, cells)) + random.InsideUnitCircle() * kCellSize / 2;
            direction = random.OnUnitCircle();
        }
    }

    std::vector<std::vector<Vec2>> rocks;
    std::array<std::pair<Vec2, Vec2>, 4096> casts;
};

void CircleCast(benchmark::State& state) {
    const RockField field(state.range(0));
    for (const auto& rock : field.rocks) Object::Create("Rock")->AddComponent<PolygonCollider>()->SetPath(0, rock);
    std::array<CastHit, 30> hits;
    const auto cast = [&](std::size_t index) {
        const auto& [origin, direction] = field.casts[index % field.casts.size()];
        benchmark::DoNotOptimize(
            Physics::CircleCast(origin, kCastRadius, direction, kCastLength, LayerMask::All(), hits));
    };
    // Every cast runs once before the timing, so buffers that grow on demand have had their chance
    // to.
    std::size_t next = 0;
    while (next < field.casts.size()) cast(next++);
    for (auto _ : state) cast(next++);
    // One full round of 4096 casts, wherever the timing stopped; the counter is the sum, and
    // anything above 0 means that casts still allocate.
    state.counters["allocations"] = static_cast<double>(CountAllocations([&] {
        for (std::size_t i = 0; i < field.casts.size(); ++i) cast(next++);
    }));
    Engine::Reset();
}

struct EveryHit : b2RayCastCallback {
    float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float) override {
        ++count;
        // Box2D goes on with the ray at full length after a 1, so every fixture on the way is
        // reported. A 0 would end the cast, and the hit's fraction would shorten it.
        return 1;
    }
    int count = 0;
};

void Box2dRayCast(benchmark::State& state) {
    const RockField field(state.range(0));
    b2World world({0, 0});
    const b2BodyDef fixed;
    for (const auto& rock : field.rocks) {
        b2Body* body = world.CreateBody(&fixed);
        // Starting from the last corner makes the first edge the one that closes the outline: 20
        // corners give 20 edges, each a fixture of its own.
        Vec2 from = rock.back();
        for (const Vec2 to : rock) {
            b2EdgeShape edge;
            edge.SetTwoSided({from.x, from.y}, {to.x, to.y});
            body->CreateFixture(&edge, 0);
            from = to;
        }
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& [origin, direction] = field.casts[next++ % field.casts.size()];
        // As long as a circle cast, but without its radius.
        const Vec2 end = origin + direction * kCastLength;
        EveryHit hits;
        world.RayCast(&hits, {origin.x, origin.y}, {end.x, end.y});
        benchmark::DoNotOptimize(hits.count);
    }
}

BENCHMARK(CircleCast)->Name("Physics/CircleCast")->Arg(1000)->Arg(16000);
BENCHMARK(Box2dRayCast)->Name("Physics/Box2dRayCast")->Arg(16000);

}  // namespace
}  // namespace tarnex
