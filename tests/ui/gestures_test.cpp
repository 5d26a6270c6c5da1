/*
 * Checks pointer gestures on real UI: dragging a card out of a scrolling list onto a slot, long
 * presses, and tooltips. The drag tests feed pointer input and compare the recorded callbacks in
 * order, along with where the ghost ends up. DragBy leaves the pointer down, so a test can look at
 * the drag before it calls Release. The tooltip tests follow one bubble as it opens, closes and
 * changes its text, judged by its scale at set times.
 */
#include "engine/canvas/scroll_view.h"
#include "support/ui_test.h"
#include "ui/pointer/drag_handler.h"
#include "ui/pointer/drag_view.h"
#include "ui/themes/themed_controls.h"
#include "ui/tooltips/tooltip_manager.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A target that takes whatever is dropped, so the drag tests depend only on where the pointer lets
// go.
class DropSlot : public Component, public SnapTarget {
    bool AcceptsSnap(const Ref<Object>&) override { return true; }
    Vec2 Position() const override { return GetObject().Position().XY(); }
};

class DragAndDropTest : public UiTest, public Referable {
protected:
    DragAndDropTest() {
        // The card's drag direction is sideways while the list scrolls up and down, so the
        // direction of a drag decides which of the two gets it. "Rest" is 2000 high in a list of
        // 600, which leaves room to scroll. "Slot" and "Beside" are 200 wide with positions 200
        // apart, so they adjoin.
        Show(R"("List": {"extends": "Kit/List", "components": {"UiRect": {"size": [400, 600]}},
                    "children": {"Viewport/Content": {"children": {
                        "Card": {"extends": "Kit/Pressable", "components": {"LongPressHandler": {},
                            "DragHandler": {"TargetDirection": [1, 0], "ProxyDot": 0.5, "button": "."}}},
                        "Rest": {"components": {"UiRect": {"size": [0, 2000]}}}}}}},
                "Slot": {"components": {"UiRect": {"size": 200, "position": [600, 160]}}},
                "Beside": {"components": {"UiRect": {"size": 200, "position": [800, 160]}}},
                "Ghost": {"extends": "Kit/DragGhost"})");
        card = root->FindChild("List/Viewport/Content/Card");
        slot = root->FindChild("Slot");
        ghost = root->FindChild("Ghost");
        slot->AddComponent<DropSlot>();
        const auto view = ghost->GetComponent<DragView>();
        // The card is registered as the thing to drag, the slot as a place to drop on. "Beside"
        // stays unregistered except in the test that needs a second slot.
        view->RegisterItem(card, false);
        view->RegisterItem(slot, true);
        view->OnEndDrag.Add(this, [this](Ref<Object> target) { events.push_back("drop " + target->Name()); });
        Record(card->GetComponent<DragHandler>()->OnDragEndAnimation, "finished");
        Record(card->GetComponent<ThemedButton>()->onClick, "click");
    }

    // The lambda keeps the pointer and not a copy of the text, so the name must outlive the event;
    // the string literals passed here do.
    template <class Event>
    void Record(Event& event, const char* name) {
        event.Add(this, [this, name] { events.emplace_back(name); });
    }

    Ref<Object> card, slot, ghost;
    std::vector<std::string> events;
};

TEST_F(DragAndDropTest, ADragAlongTheListScrollsIt) {
    const float start = CenterOf(card).y;
    DragBy(CenterOf(card), {0, 100});
    EXPECT_GT(CenterOf(card).y, start + 50);
    EXPECT_FALSE(ghost->ActiveSelf());
    Release();
    // No "click" either: letting go after a scroll doesn't press the card.
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(DragAndDropTest, ADragAcrossLiftsAGhostThatSnapsToATarget) {
    DragBy(CenterOf(card), {660, 0});
    EXPECT_TRUE(ghost->ActiveSelf());
    Release();
    // Both events are there right after the release, while the ghost still has its flight to the
    // slot ahead of it.
    EXPECT_THAT(events, ElementsAre("finished", "drop Slot"));
    RunFor(0.4);
    EXPECT_LT(Distance(CenterOf(ghost), CenterOf(slot)), 5);
    EXPECT_FALSE(ghost->ActiveSelf());
}

// Wherever the card was taken up, it goes to the slot that the pointer lets it go over, not the one that the middle of
// its ghost is nearer to.
TEST_F(DragAndDropTest, TheDropGoesToTheSlotUnderThePointerWhereverTheCardWasTakenUp) {
    const Ref<Object> beside = root->FindChild("Beside");
    beside->AddComponent<DropSlot>();
    ghost->GetComponent<DragView>()->RegisterItem(beside, true);
    RunFor(0.1);
    const float width = UiRect::Of(*card)->Size().x;
    // The case needs a wide card, or the ghost's middle wouldn't end up nearer to the wrong slot.
    ASSERT_GT(width, 100);
    for (const auto& [taken, over, expected] :
         {std::tuple{-0.45f, slot, "drop Slot"}, std::tuple{0.45f, beside, "drop Beside"}}) {
        events.clear();
        const Vec2 from = CenterOf(card) + Vec2(taken * width, 0);
        // For -0.45 the card is held near its left edge and let go 54 to the right of the slot's
        // centre, still inside its half width of 100. With a card 200 wide, the ghost's middle
        // lies 90 further on, at 144, past the halfway point to "Beside". The second case mirrors
        // this.
        const Vec2 to = CenterOf(over) - Vec2(taken * 120, 0);
        DragBy(from, to - from);
        Release();
        EXPECT_THAT(events, ElementsAre("finished", expected)) << "taken up at " << taken;
        // Gives the snap time to finish before the card is taken up again.
        RunFor(1);
    }
}

TEST_F(DragAndDropTest, AGhostDroppedNowhereFliesBack) {
    DragBy(CenterOf(card), {120, 0});
    Release();
    // Unlike a drop on a slot, a miss reports nothing at the release. Its events come once the
    // ghost has flown back, with the card itself as the target, and the tap then shows that the
    // card can be pressed again.
    EXPECT_THAT(events, IsEmpty());
    RunFor(1);
    TapOn(card);
    EXPECT_THAT(events, ElementsAre("finished", "drop Card", "click"));
}

TEST_F(DragAndDropTest, HidingTheScreenEndsTheDrag) {
    DragBy(CenterOf(card), {300, 0});
    // Hiding the screen in the middle of a drag fires "finished" but no drop. The release comes
    // while all is hidden, and the single click at the end shows that nothing of the old drag is
    // left over.
    root->SetActive(false);
    Release();
    root->SetActive(true);
    EXPECT_FALSE(ghost->ActiveSelf());
    TapOn(card);
    EXPECT_THAT(events, ElementsAre("finished", "click"));
}

TEST_F(DragAndDropTest, OnlyAHoldOfHalfASecondIsALongPress) {
    Record(card->GetComponent<LongPressHandler>()->OnLongPressStart, "start");
    Record(card->GetComponent<LongPressHandler>()->OnLongPressEnd, "end");
    // With the button not interactable, the hold is still heard and no click gets into the list.
    card->GetComponent<ThemedButton>()->SetInteractable(false);
    Input::FeedPointerDown(CenterOf(card));
    RunFor(0.4);
    Release();
    Input::FeedPointerDown(CenterOf(card));
    // The first press lasts 0.4 s and the second is checked at 0.47 s. If the time added up over
    // presses, the event would have come by now; the further 0.08 s takes this press alone past
    // half a second.
    RunFor(0.47);
    EXPECT_THAT(events, IsEmpty());
    RunFor(0.08);
    EXPECT_THAT(events, ElementsAre("start"));
    Release();
    EXPECT_THAT(events, ElementsAre("start", "end"));
}

class TooltipTest : public UiTest {
protected:
    TooltipTest() { Load(); }

    // Kept apart from the constructor so that a test can load the tooltips a second time, as a new
    // scene would, and fetch the manager that then serves.
    void Load() {
        root = Instantiate(Templates::Load("Ui/Tooltips"));
        manager = Service<TooltipManager>();
    }
    static Ref<TextTooltipTemplate> Tip(const std::string& key) {
        const auto tip = Assets::Create<TextTooltipTemplate>(key);
        tip->TextContent = Assets::Load<ContentId>(key);
        return tip;
    }
    float Scale() const { return root->FindChild("Container")->LocalScale().x; }

    Ref<TooltipManager> manager;
};

TEST_F(TooltipTest, OpensOnEachSideOfItsPoint) {
    using enum TooltipAlignment;
    for (const auto& [side, away] :
         {std::pair{TOP, Vec2::Up()}, {RIGHT, Vec2::Right()}, {BOTTOM, Vec2::Down()}, {LEFT, Vec2::Left()}}) {
        manager->Show({}, Tip("Tip_Aim"), side);
        RunFor(0.3);
        const Rect bubble = OnScreen("Container/Bubble");
        // The empty point is the middle of the screen, (960, 540). Going back half the bubble's
        // size against its side gives the edge that faces the point: for TOP, the middle of the
        // bottom edge. The pointer's up direction must face the same way back.
        EXPECT_LT(Distance(bubble.Center() - away * bubble.Size() / 2, Vec2(960, 540)), 2) << EnumName(side);
        EXPECT_GT(Dot(root->FindChild("Container/Pointer")->Up().XY(), -away), 0.99f);
        // A tap far from the bubble closes it, and it must be fully closed before the next side is
        // tried.
        Tap({5, 5});
        RunFor(0.3);
        EXPECT_EQ(Scale(), 0);
    }
}

TEST_F(TooltipTest, GrowsBackAndCanStillBeClosed) {
    manager->Show({}, TooltipTemplate::Clone(Tip("Yes")), TooltipAlignment::TOP);
    RunFor(0.3);
    // The second clone is another object with the same text. The bubble must be back at full size
    // within 0.26 s, and a later Hide must still close it.
    manager->Show({}, TooltipTemplate::Clone(Tip("Yes")), TooltipAlignment::TOP);
    RunFor(0.26);
    EXPECT_EQ(Scale(), 1);
    manager->Hide();
    RunFor(0.3);
    EXPECT_EQ(Scale(), 0);
}

TEST_F(TooltipTest, AnotherWaitsForTheCloseAndANewScenesManagerTakesOver) {
    // The fixture has already loaded one set. It is destroyed before the second load, so
    // everything below runs on the manager fetched anew.
    DestroyNow(root);
    Load();
    manager->Show({}, Tip("Yes"), TooltipAlignment::TOP);
    RunFor(0.3);
    manager->Show({}, Tip("No"), TooltipAlignment::TOP);
    // At 0.2 s the old bubble is still closing and must keep its text, or the player would see the
    // words change in it. By 0.6 s it has closed and opened again with the new one.
    RunFor(0.2);
    EXPECT_EQ(TextIn(root->FindChild("Container/Bubble/Box/Text")), "Yes");
    RunFor(0.4);
    EXPECT_EQ(TextIn(root->FindChild("Container/Bubble/Box/Text")), "No");
    EXPECT_EQ(Scale(), 1);
}

}  // namespace
}  // namespace tarnex
