/*
 * Checks that the workbench has a single legend, which numbers the playable states from 0 and ends
 * each with a line break.
 */
#include "engine/canvas/ui_text.h"
#include "support/scene_test.h"
#include "ui/themes/custom_elements.h"

namespace tarnex {
namespace {

TEST_F(SceneTest, TheWorkbenchLegendListsTheStatesThatTheKeypadPlays) {
    Instantiate(Templates::Load("Dev/Workbench"));
    RunFrames();
    const std::vector<Ref<TextWrapper>> legends = Scenes::FindAll<TextWrapper>();
    ASSERT_EQ(legends.size(), 1u);
    EXPECT_EQ(legends[0]->Text()->Text(), "0: SpellBegin\n1: SpellFade\n");
}

}  // namespace
}  // namespace tarnex
