#include "metagame_ui/shop/item_shop.h"
#include "support/ui_test.h"

namespace tarnex {
namespace {

class ShopCardTest : public UiTest {};

TEST_F(ShopCardTest, AnIconOffsetLiftsTheAnimatedIconAndKeepsItsSize) {
    Show(R"("Card": {"extends": "Shop/GoldCard"})");
    const Rect face = OnScreen("Card/Face");
    const Rect before = OnScreen("Card/Face/Animation");
    EXPECT_NEAR(before.width, 320 * 0.88f, 1);
    EXPECT_NEAR(before.height, 300 * 0.88f, 1);
    EXPECT_NEAR(before.Center().y - face.Center().y, 50, 1);

    root->FindChild("Card")->GetComponent<ShopCard>()->SetOffSet(24);
    RunFrames();
    const Rect after = OnScreen("Card/Face/Animation");
    EXPECT_EQ(after.Size(), before.Size());
    EXPECT_NEAR(after.Center().y - before.Center().y, 24, 1);
    EXPECT_NEAR(after.Center().x, before.Center().x, 1);
}

}  // namespace
}  // namespace tarnex
