#include <gtest/gtest.h>

#include "battle/presentation/world_message_pop_up.h"

namespace tarnex {
namespace {

// A view 64 by 36 around the origin, and a text 10 by 1.5 that rises from 4 to 7 above its point.
TEST(WorldMessageTest, ATextStaysInsideTheViewAllAlongItsRise) {
    const Rect view = Rect::FromCenter({0, 0}, {64, 36});
    const Vec2 size{10, 1.5f};
    constexpr float riseFrom = 4, riseTo = 7;
    struct Case {
        const char* where;
        Vec2 point;
        bool moves;
    };
    for (const Case& c :
         {Case{"a tower at the right edge", {31, -8}, true}, Case{"a tower at the left edge", {-31.5f, -8}, true},
          Case{"a point near the top", {0, 14}, true}, Case{"a point below the view", {5, -30}, true},
          Case{"a point in the middle", {3, -2}, false}}) {
        SCOPED_TRACE(c.where);
        const Vec2 placed = WorldMessagePopUp::InsideView(c.point, size, riseFrom, riseTo, view);
        const Rect start = Rect::FromCenter(placed + Vec2{0, riseFrom}, size);
        const Rect end = Rect::FromCenter(placed + Vec2{0, riseTo}, size);
        for (const Rect text : {start, end}) {
            EXPECT_GE(text.XMin(), view.XMin());
            EXPECT_LE(text.XMax(), view.XMax());
            EXPECT_GE(text.YMin(), view.YMin());
            EXPECT_LE(text.YMax(), view.YMax());
        }
        // A text that fits where it is stays there.
        if (!c.moves) EXPECT_EQ(placed, c.point);
    }
}

TEST(WorldMessageTest, ATextWiderThanTheViewIsCentredOnIt) {
    const Rect view = Rect::FromCenter({20, 5}, {8, 36});
    EXPECT_EQ(WorldMessagePopUp::InsideView({30, 0}, {10, 1.5f}, 4, 7, view).x, 20);
}

}  // namespace
}  // namespace tarnex
