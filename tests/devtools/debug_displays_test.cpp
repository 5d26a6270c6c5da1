/*
 * Checks that the build description is one word without spaces or braces, and that the settings
 * popup shows that same word after "build ".
 */
#include "devtools/displays/debug_displays.h"
#include "engine/canvas/ui_text.h"
#include "support/ui_test.h"

namespace tarnex {
namespace {

class DebugDisplaysTest : public UiTest {};

TEST_F(DebugDisplaysTest, TheSettingsFootNamesTheBuild) {
    const std::string build = BuildDescription();
    EXPECT_THAT(build, testing::MatchesRegex("[^ {}]+")) << "one word, the placeholder filled";

    Spawn(R"({"components": {"GameConfiguration": {}}})");
    const Ref<Object> settings = Instantiate(Templates::Load("Popups/Settings"), root);
    RunFrames();
    EXPECT_EQ(settings->FindChild("Build")->GetComponent<UiText>()->Text(), "build " + build);
}

}  // namespace
}  // namespace tarnex
