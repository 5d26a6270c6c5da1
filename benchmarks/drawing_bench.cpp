/*
 * Measures drawing from two ends: Sprites runs against a blind device, which leaves the
 * processor's share, while Backdrop renders to an offscreen window and waits for the pixels. Each
 * builds a scene with its own camera, steps the engine once per iteration and resets it at the
 * end, so that no objects pass to the next benchmark.
 */
#include <benchmark/benchmark.h>

#include "base/baked_art.h"
#include "desktop/desktop_window.h"
#include "engine/graphics/drawing.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "support/blind_device.h"

namespace tarnex {
namespace {

constexpr double kFrame = 1.0 / 60;

/// What sorting and batching cost.
void Sprites(benchmark::State& state) {
    const BlindDevice device;
    Instantiate(Templates::Parse(R"({"components": {"Camera": {}}})"));
    const Ref<Object> dot = Templates::Parse(R"({"components": {"SpriteRenderer": {"sprite": "fx/dot"}}})");
    for (int i = 0; i < state.range(0); ++i) {
        // Sorting orders run across the order of creation, which gives the sort real work: sprite
        // 7 has order 0 again and belongs before sprites 1 to 6. Positions repeat only after 16 *
        // 9 = 144 sprites.
        Instantiate(dot, Vec2(i % 16, i % 9))->GetComponent<SpriteRenderer>()->SetSortingOrder(i % 7);
    }
    for (auto _ : state) Engine::Step(kFrame);
    state.counters["draw calls"] = Drawing::DrawCalls();
    Engine::Reset();
}
BENCHMARK(Sprites)->Name("Drawing/Sprites")->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

/// What the pixels cost: a battle's sky, backdrop and ground at 1600x900, read back so that the device has to finish.
void Backdrop(benchmark::State& state) {
    const DesktopWindow window({.offscreen = true});
    const Ref<Object> map = Instantiate(Templates::Parse(R"({"components": {"Camera": {"size": 32}}, "children": {
        "Sky": {"components": {"SpriteRenderer": {"sprite": "maps/verdance/sky", "material": "Opaque"}}},
        "Far": {"components": {"SpriteRenderer": {"sprite": "maps/verdance/far"}}},
        "Near": {"components": {"SpriteRenderer": {"sprite": "maps/verdance/near"}}},
        "Ground": {"components": {"SpriteRenderer": {"sprite": "maps/verdance/terrain", "material": "Terrain"}}}}})"));
    const auto ground = map->FindChild("Ground")->GetComponent<SpriteRenderer>();
    const Texture& picture = *ground->GetSprite()->texture;
    const auto mask =
        Assets::Create<Texture>("Mask", Texture::Layout{picture.Width(), picture.Height(), Texture::Format::Alpha});
    const std::span<std::uint8_t> texels = mask->Edit({0, 0, picture.Width(), picture.Height()});
    // The mask takes over the picture's own alpha, row by row: with a width of 100, texel 203 is x
    // = 3, y = 2. Both have the same size, so the index fits both.
    for (int i = 0; i < std::ssize(texels); ++i) texels[i] = picture.AlphaAt(i % picture.Width(), i / picture.Width());
    ground->OwnMaterial()->SetTexture("_AlphaTex", mask);

    // One frame outside the timing takes the costs of first use.
    Engine::Step(kFrame);
    for (auto _ : state) {
        // Asked for again before every step, as a request covers one frame. The bitmap itself is
        // of no interest.
        Drawing::CaptureNextFrame([](const Bitmap&) {});
        Engine::Step(kFrame);
    }
    Engine::Reset();
}
// Waiting for the device takes no processor time, so real time decides the iterations; the
// processor time shown is that of all threads.
BENCHMARK(Backdrop)->Name("Drawing/Backdrop")->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
}  // namespace tarnex
