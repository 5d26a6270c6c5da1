/*
 * Lays out rectangles from JSON and compares where they end up on screen, in pixels counted from
 * the bottom left corner. Tests under Rects cover anchors, margins, window sizes and changes of
 * parent. Tests under Layouts cover rows, fitted sizes and grids, and that an unchanged canvas
 * does no work. The usual path is to build a tree with Show, change it, let a frame or an explicit
 * rebuild apply the change, and read the place with OnScreen or the size from the UiRect.
 */
#include "engine/canvas/layout_groups.h"
#include "engine/canvas/ui_text.h"
#include "engine/graphics/drawing.h"
#include "support/allocations.h"
#include "support/blind_device.h"
#include "support/canvas_test.h"

namespace tarnex {
namespace {

// Failures print rectangles as text.
#define EXPECT_RECT(actual, ...) EXPECT_EQ(ToString(actual), ToString(Rect(__VA_ARGS__)))

using Rects = CanvasTest;
using Layouts = CanvasTest;

TEST_F(Rects, FollowTheirContentFormAndSoDoTheirCopies) {
    // With no entries a rectangle fills its parent, and with just a size it is centred: (1920 -
    // 200) / 2 = 860. Margins run left, bottom, right, top. At a top anchor, positions count
    // downwards as negative: 1080 - 20 - 100 = 960.
    const std::pair<std::string, Rect> cases[] = {
        {R"({})", {0, 0, 1920, 1080}},
        {R"({"size": [200, 100]})", {860, 490, 200, 100}},
        {R"({"margins": [10, 20, 30, 40]})", {10, 20, 1880, 1020}},
        {R"({"anchor": "TopLeft", "size": 100, "position": [10, -20]})", {10, 960, 100, 100}},
        {R"({"anchor": "BottomRight", "size": 100, "margins": 20})", {1800, 20, 100, 100}},
        {R"({"anchor": "StretchTop", "size": [0, 80], "margins": [20, 10]})", {20, 990, 1880, 80}},
        {R"({"anchor": [0.25, 0.5], "size": 100, "pivot": 0})", {480, 540, 100, 100}},
        {R"({"anchor": [0.5, 0, 1, 0.5]})", {960, 0, 960, 540}},
    };
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json);
        Show(R"("A": {"components": {"UiRect": )" + json + "}}");
        EXPECT_RECT(OnScreen("A"), expected);
        // A copy has to resolve to the same place without reading the JSON again.
        Instantiate(root->FindChild("A"), root)->SetName("Copy");
        EXPECT_RECT(OnScreen("Copy"), expected);
    }
    // An unknown anchor name is logged with its component and field, and does not throw.
    Show(R"("A": {"components": {"UiRect": {"anchor": "Upper"}}})");
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("UiRect.anchor: 'Upper'")));
}

TEST_F(Rects, KeepTheirScreenPlaceWhateverTheWindowAndCameraDo) {
    Show(R"("Group": {"children": {"A": {"components": {"UiRect": {"anchor": "TopRight", "size": 120}}}}})");
    // The canvas is designed for 1920 by 1080 and scales by the tighter side: 960 / 1920 = 0.5
    // against 720 / 1080 = 0.67. So 120 becomes 60, and the corner is at 960 - 60 = 900.
    Screen::Set(960, 720);
    RunFrames();
    EXPECT_RECT(OnScreen("Group/A"), 900, 660, 60, 60);

    Screen::Set(2520, 1080);
    // Moving, turning or zooming the camera must not shift the canvas on screen. At 2520 by 1080
    // the height is the tighter side, so the scale is 1.
    camera->size = 31;
    camera->GetObject().SetPosition({40, 3, 10});
    camera->GetObject().SetEulerAngles({0, 180, 0});
    RunFrames();
    EXPECT_RECT(OnScreen("Group/A"), 2400, 960, 120, 120);
}

TEST_F(Rects, TakeOverMovesOfTheirObjectAndKeepTheirPlaceUnderANewParent) {
    Show(R"("Slot": {"components": {"UiRect": {"anchor": "BottomLeft", "size": 400}}},
            "Preview": {"components": {"UiRect": {"size": 100}}, "children": {"Card": {"components": {"UiRect": {}}}}})");
    const Ref<UiRect> card = Find<UiRect>("Preview/Card");
    // The card fills its 100 wide parent, so moving its object by 30 must show up as an anchored
    // position of 30.
    card->GetObject().SetLocalPosition({30, 0, 0});
    EXPECT_EQ(card->AnchoredPosition(), Vec2(30, 0));

    // A plain change of parent keeps the place on screen: the preview starts at 910, plus 30 is
    // 940. The offsets are rewritten for it, while the anchors still stretch, as the next two
    // calls show.
    card->GetObject().SetParent(root->FindChild("Slot"));
    EXPECT_RECT(OnScreen("Slot/Card"), 940, 490, 100, 100);
    card->SetOffsetMin({10, 10});
    card->SetOffsetMax({0, 0});
    EXPECT_RECT(OnScreen("Slot/Card"), 10, 10, 390, 390);

    // Keeping the local pose does the reverse: the offsets stay and the place changes, to 910 + 10
    // = 920 with a width of 100 - 10 = 90.
    card->GetObject().SetParent(root->FindChild("Preview"), Keep::LocalPose);
    EXPECT_RECT(OnScreen("Preview/Card"), 920, 500, 90, 90);
}

TEST_F(Rects, AnswerWhileInactive) {
    Show(R"("A": {"active": false, "components": {"UiRect": {"margins": 10}},
                  "children": {"B": {"components": {"UiRect": {"margins": 10}}}}})");
    // Sizes are worked out through inactive parents too: 1920 - 20 - 20 = 1880.
    EXPECT_EQ(Find<UiRect>("A/B")->Size(), Vec2(1880, 1040));
}

TEST_F(Layouts, ALineSharesSpareRoomAndClosesUpWhenAChildGoes) {
    Show(R"("Row": {"components": {"UiRect": {"anchor": "BottomLeft", "size": [1000, 100]},
                                   "HorizontalLayout": {"padding": 10, "spacing": 20, "align": "TopLeft"}},
                    "children": {"A": {"components": {"UiRect": {"size": [100, 50]}}},
                                 "Badge": {"components": {"UiRect": {"size": 10}, "LayoutElement": {"ignore": true}}},
                                 "Gap": {"components": {"LayoutElement": {"flexible": 1}}},
                                 "B": {"components": {"UiRect": {"size": [200, 50]}}}}})");
    EXPECT_RECT(OnScreen("Row/A"), 10, 40, 100, 50);
    // The gap takes what is left: 1000 - 2 * 10 padding - 2 * 20 spacing - 300 for A and B = 640.
    // The ignored badge neither takes room nor is moved, and stays centred.
    EXPECT_RECT(OnScreen("Row/Gap"), 130, 10, 640, 80);
    EXPECT_RECT(OnScreen("Row/B"), 790, 40, 200, 50);
    EXPECT_RECT(OnScreen("Row/Badge"), 495, 45, 10, 10);

    // An inactive child gives up its room and its spacing, so B starts at 10 + 300 + 20 = 330.
    root->FindChild("Row/Gap")->SetActive(false);
    Find<UiRect>("Row/A")->SetSize({300, 50});
    RunFrames();
    EXPECT_RECT(OnScreen("Row/B"), 330, 40, 200, 50);

    Destroy(root->FindChild("Row/A"));
    RunFrames();
    EXPECT_RECT(OnScreen("Row/B"), 10, 40, 200, 50);
}

TEST_F(Layouts, ABubbleGrowsAndShrinksWithItsText) {
    Show(R"("Bubble": {"components": {"UiRect": {"size": 0}, "VerticalLayout": {"padding": 20},
                                      "SizeFitter": {"width": true, "height": true}},
                       "children": {"Text": {"components": {"UiText": {"text": "Hi"}, "LayoutElement": {"max": [300, -1]}}}}})");
    const Ref<UiText> text = Find<UiText>("Bubble/Text");
    const Ref<UiRect> bubble = Find<UiRect>("Bubble");
    const Vec2 small = bubble->Size();
    EXPECT_EQ(small, text->PreferredSize() + Vec2(40, 40));

    text->SetText("A text that is far too long to stand in one line");
    // This applies the new text without waiting for a frame. The width stops at the maximum, 300 +
    // 2 * 20 = 340, and further words add height instead.
    Layout::RebuildNow(bubble->GetObject());
    EXPECT_EQ(bubble->Size(), Vec2(340, text->PreferredSize(300).y + 40));
    EXPECT_GT(bubble->Height(), small.y + 32);

    text->SetText("Hi");
    RunFrames();
    EXPECT_EQ(bubble->Size(), small);
}

TEST_F(Layouts, AnUnchangedCanvasUnderTheMouseDoesNoLayoutOrTextWork) {
    // The device lets draw calls be counted, which proves below that the canvas was really drawn.
    const BlindDevice device;
    Show(R"("List": {"components": {"UiRect": {"size": 333.3}, "ScrollView": {}}, "children": {
        "Rows": {"components": {"UiRect": {"anchor": "StretchTop"}, "VerticalLayout": {"padding": 7.7, "stretch": true},
                                "SizeFitter": {"height": true}},
                 "children": {"A": {"components": {"UiText": {"text": "Words enough to wrap, and a <sprite=1>"}}},
                              "B": {"components": {"UiRect": {"size": 500}, "UiImage": {}, "UiButton": {}}}}}}})");
    Input::FeedPointerMove({960, 540});
    // Hover and first layout must settle before the counters are read. Sizes such as 333.3 and 7.7
    // have no exact float form, so a layout that keeps correcting rounding errors would show up
    // here.
    RunFrames(2);
    const auto work = [] { return std::pair(Layout::RebuildCount(), TextBlock::WorkCount()); };
    const auto before = work();

    // Both changes affect how the canvas is drawn but not its measures, so the counters and the
    // heap have to stay still.
    camera->size = 7;
    Find<UiText>("List/Rows/A")->SetAlpha(0.5f);
    EXPECT_EQ(CountAllocations([] { RunFrames(10); }), 0U);
    EXPECT_EQ(work(), before);
    EXPECT_GT(Drawing::DrawCalls(), 0);

    // And both counters do count: a new text is shaped and moves the rows.
    Find<UiText>("List/Rows/A")->SetText("Other words, enough of them to wrap onto a second and a third line");
    RunFrames();
    EXPECT_GT(Layout::RebuildCount(), before.first);
    EXPECT_GT(TextBlock::WorkCount(), before.second);
}

TEST_F(Layouts, AGridFillsByRowsUnlessItsRowsAreFixed) {
    Show(
        R"("Grid": {"components": {"UiRect": {"anchor": "BottomLeft", "size": [340, 0]}, "SizeFitter": {"height": true},
                                    "GridLayout": {"cellSize": [100, 50], "spacing": 10, "padding": 10}}})");
    for (const char* name : {"A", "B", "C", "D"}) UiRect::Of(*Object::Create(name, root->FindChild("Grid")));
    // Three columns fit exactly: 2 * 10 + 3 * 100 + 2 * 10 = 340. Four cells need two rows, which
    // makes the height 2 * 10 + 2 * 50 + 10 = 130.
    RunFrames();
    EXPECT_RECT(OnScreen("Grid"), 0, 0, 340, 130);
    EXPECT_RECT(OnScreen("Grid/C"), 230, 70, 100, 50);
    EXPECT_RECT(OnScreen("Grid/D"), 10, 10, 100, 50);

    // With fixed rows the cells run down each column first. C becomes the bottom of the first
    // column and D the top of the second, in a grid that is now 190 high: 190 - 10 - 50 = 130.
    Find<GridLayout>("Grid")->SetFixedRows(3);
    RunFrames();
    EXPECT_RECT(OnScreen("Grid/C"), 10, 10, 100, 50);
    EXPECT_RECT(OnScreen("Grid/D"), 120, 130, 100, 50);
}

}  // namespace
}  // namespace tarnex
