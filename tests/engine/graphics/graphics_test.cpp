/*
 * Checks cameras, textures, materials and particles without drawing to a real screen. Most tests
 * spawn a component from JSON, run frames and read its state; one installs a BlindDevice to see
 * what the engine asks of it. Faults in content are expected as warnings, which TakeWarnings
 * collects, and not as exceptions.
 */
#include "engine/graphics/camera.h"
#include "engine/graphics/particle_system.h"
#include "support/blind_device.h"
#include "support/scene_test.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using HeadlessGraphics = SceneTest;

TEST_F(HeadlessGraphics, TheCameraConvertsBothWaysAlsoWhenMirrored) {
    const auto camera =
        Spawn(R"({"position": [2, 1, 0], "components": {"Camera": {"size": 9}}})")->GetComponent<Camera>();
    // Size 9 is half the visible height, so 18 units fill 1080 pixels, at 60 pixels each. World x
    // = 10 lies 8 right of the camera: 960 + 480 = 1440, or 480 when it is turned by 180 degrees.
    const std::tuple<float, Vec2, Vec2> cases[] = {
        {0, {2, 1}, {960, 540}}, {0, {-14, -8}, {0, 0}}, {0, {10, 10}, {1440, 1080}}, {180, {10, 10}, {480, 1080}}};
    for (const auto& [turn, world, screen] : cases) {
        camera->GetObject().SetEulerAngles({0, turn, 0});
        EXPECT_LT(Distance(camera->WorldToScreen(world).XY(), screen), 0.01f);
        EXPECT_LT(Distance(camera->ScreenToWorld(screen).XY(), world), 0.001f);
        // The visible rectangle has to keep its lower left corner when mirrored, without swapping
        // its sides.
        EXPECT_LT(Distance(camera->VisibleRect().Min(), Vec2(-14, -8)), 0.001f);
    }
}

TEST_F(HeadlessGraphics, TheMainCameraIsThereAndReportsEveryFrameWithoutADevice) {
    // The camera that declines to be main comes first, so picking the first one found would fail.
    Spawn(R"({"components": {"Camera": {"main": false}}})");
    const auto camera = Spawn(R"({"components": {"Camera": {}}})")->GetComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera);
    int drawn = 0;
    camera->onAfterDraw.Add(camera, [&] { ++drawn; });
    RunFrames(3);
    EXPECT_EQ(drawn, 3);
}

// A new scene has a moment to draw what it shows at once before the device lets go of the rest.
TEST_F(HeadlessGraphics, ANewSceneLetsGoOfWhatItHasNotDrawnOnceSettled) {
    struct ForgetfulDevice : BlindDevice {
        void ForgetUnused(std::int64_t firstFrame) override { forgotten.push_back(firstFrame); }
        std::vector<std::int64_t> forgotten;
    } device;
    WriteContent("scenes/Next.json", "{}");
    // The next scene is empty, so the camera is carried over to keep frames being drawn.
    Spawn(R"({"components": {"Camera": {}}})")->KeepAcrossScenes();
    RunFrames(60);
    // Without a change of scene nothing is let go, however many frames run.
    EXPECT_THAT(device.forgotten, ElementsAre());
    Scenes::Load("Next");
    RunFrames();
    const std::int64_t shown = Time::FrameCount();
    RunFrames(10);
    EXPECT_THAT(device.forgotten, ElementsAre());
    RunFrames(50);
    // The device is told once, with the first frame of the new scene, so that whatever was last
    // drawn before it can go.
    EXPECT_THAT(device.forgotten, ElementsAre(shown));
}

TEST_F(HeadlessGraphics, BakedTexelsCanBeRead) {
    const Ref<Sprite> dot = Assets::Load<Sprite>("fx/dot");
    const TexelRect region = dot->region;
    // The sprite is one region of a texture, so its offset has to be added. The dot is opaque in
    // the middle and clear in the corner.
    EXPECT_EQ(dot->texture->AlphaAt(region.x + region.width / 2, region.y + region.height / 2), 255);
    EXPECT_EQ(dot->texture->AlphaAt(region.x, region.y), 0);
}

TEST_F(HeadlessGraphics, AMissingOrDamagedImageIsOneWarning) {
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(Assets::Load<Sprite>("fx/nothing"));
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("fx/nothing")));

    const auto lost = Assets::Create<Texture>("lost", Texture::Layout{4, 4}, "no such file");
    // A texture without its file can still be asked: it reads as transparent and warns on the
    // first use only.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(lost->AlphaAt(1, 1), 0);
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("lost")));
}

TEST_F(HeadlessGraphics, AMaterialStartsFromItsShadersValues) {
    WriteContent("shaders/test.glsl", "uniform float _A = 1.5;\nuniform vec2 _B = vec2(2.0, 3.0); // Why.\n");
    WriteContent("assets/Test.json", R"({"type": "Material", "shader": "test",
        "properties": {"_A": 4, "_Color": "#f00", "_MainTex": {"offset": [0.5, 0]}}})");
    // Reading from a clone also shows that values and defaults survive the copy. _A is overridden
    // by the material, _B falls back to the shader, and the texture has an offset but keeps its
    // scale of one.
    const Ref<Material> copy = Assets::Clone(Assets::Load<Material>("Test"));
    EXPECT_EQ(copy->GetFloat("_A"), 4);
    EXPECT_EQ(copy->GetVector("_B").XY(), Vec2(2, 3));
    EXPECT_EQ(copy->MainColor(), Color::Red());
    EXPECT_EQ(copy->MainTextureOffset(), Vec2(0.5f, 0));
    EXPECT_EQ(copy->GetTextureScale("_MainTex"), Vec2::One());
}

TEST_F(HeadlessGraphics, ParticlesFollowTheirRateAndTheirSwitches) {
    const auto smoke =
        Spawn(R"({"components": {"ParticleSystem": {"loop": true, "duration": 0.3, "rate": 20, "lifetime": 100}}})")
            ->GetComponent<ParticleSystem>();
    // At 60 frames a second this is just over one second, which gives 20 particles. The 0.3 second
    // cycle repeats meanwhile and must lose none at its seams. With a lifetime of 100 none die, so
    // the count equals the number emitted.
    RunFrames(61);
    EXPECT_EQ(smoke->ParticleCount(), 20);
    smoke->SetEmitting(false);
    RunFrames(60);
    EXPECT_EQ(smoke->ParticleCount(), 20);
    smoke->SetEmitting(true);
    RunFrames(30);
    // Stopping ends emission but leaves the living particles: 20 + 10 from the last half second =
    // 30.
    smoke->Stop();
    RunFrames(60);
    EXPECT_EQ(smoke->ParticleCount(), 30);
}

TEST_F(HeadlessGraphics, AnEffectBurstsOnEveryRestartAndEndsWithItsLastParticle) {
    const Ref<Object> effect = Spawn(R"({
        "components": {"ParticleSystem": {"playOnEnable": false, "burst": 5, "lifetime": 0.2, "whenDone": "Destroy"}},
        "children": {"Smoke": {"components": {"ParticleSystem": {"playOnEnable": false, "burst": 3, "delay": 0.5}}}}})");
    const auto flash = effect->GetComponent<ParticleSystem>(), smoke = effect->Child(0)->GetComponent<ParticleSystem>();
    // Nothing may start by itself during this time, as the counts below begin from zero.
    RunFor(2);
    for (int bursts : {1, 2}) {
        // A restart adds a burst and keeps the particles still alive, hence 5 and then 10. It also
        // restarts the child's delay, so smoke bursts once, with 3.
        flash->Restart();
        RunFrames();
        EXPECT_EQ(flash->ParticleCount(), 5 * bursts);
    }
    EXPECT_EQ(smoke->ParticleCount(), 0);
    RunFor(1.4);
    EXPECT_EQ(smoke->ParticleCount(), 3);
    // The flash particles are long gone, but the object has to stay until the last smoke particle
    // dies, and is then destroyed.
    RunFor(0.2);
    EXPECT_FALSE(effect);
}

}  // namespace
}  // namespace tarnex
