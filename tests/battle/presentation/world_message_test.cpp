#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/presentation/world_message_pop_up.h"

namespace tarnex {
namespace {

// A view 64 by 36 around the origin, and a text 10 by 1.5 that rises from 4 to 7 above its point. As it pops up it is
// drawn a tenth larger, and even then it keeps a unit (some ten pixels of a window 1280 wide) from every edge: a
// tower's text at the right edge stood flush with the window's.
TEST(WorldMessageTest, ATextStaysInsideTheViewWithAMarginAllAlongItsRise) {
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
        const Rect start = Rect::FromCenter(placed + Vec2{0, riseFrom}, size * 1.1f);
        const Rect end = Rect::FromCenter(placed + Vec2{0, riseTo}, size * 1.1f);
        for (const Rect text : {start, end}) {
            EXPECT_GE(text.XMin(), view.XMin() + 0.99f);
            EXPECT_LE(text.XMax(), view.XMax() - 0.99f);
            EXPECT_GE(text.YMin(), view.YMin() + 0.99f);
            EXPECT_LE(text.YMax(), view.YMax() - 0.99f);
        }
        // A text that fits where it is stays there.
        if (!c.moves) EXPECT_EQ(placed, c.point);
    }
}

TEST(WorldMessageTest, ATextWiderThanTheViewIsCentredOnIt) {
    const Rect view = Rect::FromCenter({20, 5}, {8, 36});
    EXPECT_EQ(WorldMessagePopUp::InsideView({30, 0}, {10, 1.5f}, 4, 7, view).x, 20);
}

// A text 28 by 2.5 for a point low in a view 120 by 68, rising from 4 to 7 above where it is put. A bar is 4 by 1.
TEST(WorldMessageTest, ATextComesUpNearItsPointAndOverNothingItKeepsClearOf) {
    const Rect view = Rect::FromCenter({0, 0}, {120, 68});
    const Vec2 size{28, 2.5f};
    const WorldMessagePopUp::Rise rise{4, 7};
    const Vec2 point{0, -10};
    const auto bar = [&](float x, float above) { return Rect::FromCenter(point + Vec2{x, above}, {4, 1}); };
    const std::vector<Rect> crowd{bar(-3, 3), bar(4, 3.5f), bar(-12, 7), bar(1, 8.5f), bar(9, 12), bar(-6, 14)};
    std::vector<Rect> crowdOverTheHand = crowd;
    crowdOverTheHand.push_back(Rect::FromMinMax({-30, -34}, {30, -11.5f}));
    // Labels in rows from the hand up to the players' names, every 2.5 units, none wider than a gap: no place near the
    // point is clear of them.
    const Rect hand = Rect::FromMinMax({-40, -34}, {40, -20});
    const Rect names = Rect::FromMinMax({-60, 28}, {60, 34});
    std::vector<Rect> rows{hand, names};
    for (float y = -18; y < 28; y += 2.5f) {
        for (float x = -58; x < 60; x += 8)
            rows.push_back(Rect::FromCenter({x + (std::fmod(y, 5.0f) == 0 ? 4 : 0), y}, {3, 1}));
    }
    struct Case {
        const char* where;
        std::vector<Rect> kept;
        std::vector<Rect> over;  // drawn over the field: a text is never under it
        float lowest, highest;   // of the text's nearest edge to the point: above it when positive
        bool clear = true;       // of all it keeps clear of
    };
    for (const Case& c :
         {Case{"nothing near", {}, {}, 2.75f, 2.75f}, Case{"a tower's bar over the point", {bar(1, 3)}, {}, 3.6f, 4},
          Case{"a ship's bar and name over the point",
               {Rect::FromCenter(point + Vec2{-5, 8}, {16, 5})},
               {},
               10.5f,
               10.8f},
          Case{"a crowd of bars above", crowd, {}, -3, -1},
          Case{"a crowd above and the hand below", crowdOverTheHand, {crowdOverTheHand.back()}, 14.5f, 15.5f},
          // Lifted past every row, the text was pushed back into the view under the names.
          Case{"labels all round, from the hand up to the names", rows, {hand, names}, 2.75f, 2.75f, false}}) {
        SCOPED_TRACE(c.where);
        const Vec2 placed = WorldMessagePopUp::Place(point, size, rise, c.kept, c.over, view);
        const Rect swept = Rect::FromCenter(placed + Vec2{0, rise.from}, size)
                               .Union(Rect::FromCenter(placed + Vec2{0, rise.to}, size));
        for (const Rect part : c.clear ? c.kept : c.over)
            EXPECT_FALSE(part.Overlaps(swept)) << part.Center().x << ", " << part.Center().y;
        EXPECT_TRUE(swept.XMin() < point.x && point.x < swept.XMax());
        const float edge = swept.YMin() > point.y ? swept.YMin() - point.y : swept.YMax() - point.y;
        EXPECT_GE(edge, c.lowest);
        EXPECT_LE(edge, c.highest);
        EXPECT_GE(swept.YMin(), view.YMin());
        EXPECT_LE(swept.YMax(), view.YMax());
    }
}

}  // namespace
}  // namespace tarnex
