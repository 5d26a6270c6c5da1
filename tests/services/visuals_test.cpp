/*
 * Checks that a distant band in the battle air keeps pace with the camera while its shader offset
 * scrolls the texture.
 */
#include "battle/presentation/parallax.h"
#include "engine/graphics/camera.h"
#include "support/scene_test.h"

namespace tarnex {
namespace {

using Backdrops = SceneTest;

TEST_F(Backdrops, FarSpecksStayInViewAndTheGlintSlidesWithTheirTexture) {
    const Ref<Object> camera = Spawn(R"({"components": {"Camera": {"size": 32}}})");
    const Ref<Object> air = Instantiate(Templates::Load("Battle/Air"));
    const Ref<Object> band = air->FindChild("Far/Band");
    const Ref<Object> glint = air->FindChild("Far/Glint");
    RunFrames(2);
    const float before = glint->LocalPosition().x;

    camera->SetPosition({10, 0, 0});
    RunFrames(2);
    const float slid = (*band->GetComponent<ShaderParallax>())[0].Offset.x;
    EXPECT_GT(slid, 0);
    EXPECT_NEAR(band->Position().x, 10, 0.001f);
    // The offset times the band's local width gives the glint's shift, subtracted because the
    // glint moves left as the offset grows.
    EXPECT_NEAR(glint->LocalPosition().x, before - slid * band->LocalScale().x, 0.001f);
}

}  // namespace
}  // namespace tarnex
