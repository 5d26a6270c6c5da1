/*
 * Times one crater after another in a map's ground, up to the point where physics and texture both
 * show it. MakeGround tiles the ground to the wanted size, and Crater stamps a row of
 * kCratersPerMap holes, then restores the untouched mask with the timer paused and begins again.
 */
#include <benchmark/benchmark.h>

#include "battle/match/terrain/carve_collider.h"
#include "engine/graphics/texture.h"
#include "engine/physics/physics.h"

namespace tarnex {
namespace {

constexpr float kCraterSize = 5;
constexpr int kCratersPerMap = 16;

/// The open field's ground, `repeats` times across and up, on the same surface.
Ref<CarveDestructible> MakeGround(int repeats) {
    const Ref<Sprite> field = Assets::Load<Sprite>("maps/verdance/terrain");
    const int width = field->region.width, height = field->region.height;
    const Ref<Sprite> tiled = Assets::Create<Sprite>();
    tiled->region = {0, 0, width * repeats, height * repeats};
    // The pivot is a fraction of the region, so it shrinks as the region grows: 0.5 of one tile is
    // 0.25 of two. The first tile thus stays where the field was, and the others extend it to the
    // right and up.
    tiled->pivot = field->pivot / static_cast<float>(repeats);
    tiled->pixelsPerUnit = field->pixelsPerUnit;
    tiled->texture = Assets::Create<Texture>(
        "Tiled", Texture::Layout{tiled->region.width, tiled->region.height, Texture::Format::Alpha});
    auto texel = tiled->texture->Edit(tiled->region).begin();
    for (int y = 0; y < tiled->region.height; ++y) {
        for (int x = 0; x < tiled->region.width; ++x) *texel++ = field->texture->AlphaAt(x % width, y % height);
    }
    const auto ground = Instantiate(Templates::Load("Terrain/LandBlock"))->GetComponent<CarveDestructible>();
    ground->ReplaceWith(*tiled);
    return ground;
}

/// The cut, the colliders, their place in the physics tree and the copy into the mask's texture.
void Crater(benchmark::State& state) {
    // Carving on another thread would escape the timing.
    CarvePolygonCollider::SetDoThreadedCarve(false);
    // The argument is the factor in area: 4 means twice across and twice up.
    const Ref<CarveDestructible> ground = MakeGround(static_cast<int>(std::sqrt(state.range(0))));
    const AlphaMask fresh = ground->Mask();
    const Ref<Texture> stamp = Assets::Load<Texture>("world/crater-stamp");
    // Brings the pending work to an end: the query needs the new colliders in the tree, and the
    // second call updates the texture.
    const auto catchUp = [&](Vec2 position) {
        benchmark::DoNotOptimize(Physics::AnyInCircle(position, 1, LayerMask::All()));
        ground->DeserializeAlphaTex();
    };
    int count = 0;
    for (auto _ : state) {
        const int place = count++ % kCratersPerMap;
        if (place == 0) {
            state.PauseTiming();
            ground->ReplaceAlphaWith(fresh);
            // Otherwise the first crater of the round would pay for the restored ground.
            catchUp({});
            state.ResumeTiming();
        }
        // From x = -48 to -48 + 15 * 6.3 = 46.5, with the steps wider than kCraterSize so that
        // each crater meets fresh ground.
        const Vec2 position(-48 + 6.3f * place, -10);
        CarveDestructible::StampAll(position, {kCraterSize, kCraterSize}, 0, stamp, 1, LayerMask::All());
        catchUp(position);
    }
    Engine::Reset();
}

// 320 iterations are 20 full rounds of 16 craters, so every place counts equally.
BENCHMARK(Crater)->Name("Terrain/Crater")->Arg(1)->Arg(4)->Iterations(320)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarnex
