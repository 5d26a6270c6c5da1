/*
 * Feeds pointer, wheel and key input into a canvas and checks which objects it hits, which
 * listeners hear of it and how the controls respond. PointerLog and StateLogButton record calls in
 * order, so that a test can compare whole sequences. The later tests cover buttons, toggles, a
 * text field and a scrolling list. Fed input takes effect when frames run, which is why raw Feed
 * calls are followed by RunFrames, RunFor or a helper such as Tap.
 */
#include "engine/canvas/input_field.h"
#include "engine/canvas/scroll_view.h"
#include "engine/canvas/ui_text.h"
#include "support/canvas_test.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr Vec2 kMiddle{960, 540};

// Listens to presses, hovering and drags and notes each call by a short name. Take hands over the
// list and empties it, so each check sees just the calls since the one before.
class PointerLog : public Component, public PressListener, public HoverListener, public DragListener {
public:
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    void OnPointerDown(const PointerInfo&) override { calls.emplace_back("down"); }
    void OnPointerUp(const PointerInfo&) override { calls.emplace_back("up"); }
    void OnPointerClick(const PointerInfo&) override { calls.emplace_back("click"); }
    void OnPointerEnter(const PointerInfo&) override { calls.emplace_back("enter"); }
    void OnPointerExit(const PointerInfo&) override { calls.emplace_back("exit"); }
    void OnBeginDrag(const PointerInfo&) override { calls.emplace_back("begin"); }
    void OnDrag(const PointerInfo&) override { calls.emplace_back("drag"); }
    void OnEndDrag(const PointerInfo&) override { calls.emplace_back("end"); }

private:
    std::vector<std::string> calls;
};

// Records each state the button enters. The override does not call the base class, so no visual
// change takes place.
class StateLogButton : public UiButton {
public:
    std::vector<ControlState> states;

private:
    void DoStateTransition(ControlState state, bool instant) override { states.push_back(state); }
};

class Pointers : public CanvasTest {
protected:
    std::vector<std::string> Hits(Vec2 screen) const {
        std::vector<Ref<Object>> hits;
        EventSystem::RaycastAll(screen, hits);
        std::vector<std::string> names;
        // The order of the raycast is kept, with the topmost object first.
        for (const Ref<Object>& hit : hits) names.push_back(hit->Name());
        return names;
    }

    void ShowList() {
        // The row is 1400 high in a window of 400, which leaves 1000 to scroll. The row is also a
        // button, so that drags and clicks compete for the same press.
        Show(R"("List": {"components": {"UiRect": {"size": 400}, "ScrollView": {}}, "children": {
            "Rows": {"components": {"UiRect": {"anchor": "StretchTop"}, "VerticalLayout": {"stretch": true},
                                    "SizeFitter": {"height": true}},
                     "children": {"Row": {"components": {"UiRect": {"size": [0, 1400]}, "UiImage": {}, "UiButton": {}}}}}}})");
        list = Find<ScrollView>("List");
        Find<UiButton>("List/Rows/Row")->onClick.Add(root, [this] { ++clicks; });
    }
    // The content hangs from the top, so this is 0 at the start of the list and grows as it
    // scrolls towards the end.
    float Scrolled() const { return list->ContentRect().AnchoredPosition().y; }

    Ref<ScrollView> list;
    int clicks = 0;
};

TEST_F(Pointers, HitsComeTopFirstAndRespectSortingGroupsAndClips) {
    Show(R"("Raised": {"components": {"Canvas": {"sortingOrder": 5}, "Raycaster": {}, "UiImage": {}}},
            "Back": {"components": {"UiImage": {}}},
            "Window": {"components": {"UiRect": {"size": 100}, "UiClip": {}, "CanvasGroup": {}},
                       "children": {"Wide": {"components": {"UiRect": {"size": 800}, "HitArea": {}}}}},
            "Label": {"components": {"UiText": {}}},
            "EdgeOn": {"scale": [0, 1], "components": {"UiImage": {}}})");
    // Raised wins by its sorting order, and Wide lies over Back as the later sibling. The text and
    // the image with no width are not hit.
    EXPECT_THAT(Hits(kMiddle), ElementsAre("Raised", "Wide", "Back"));
    // The clip is 100 wide and so ends 50 from the middle. At 60, Wide is cut off although it is
    // 800 wide itself.
    EXPECT_THAT(Hits(kMiddle + Vec2(60, 0)), ElementsAre("Raised", "Back"));
    Find<Raycaster>("Raised")->SetEnabled(false);
    Find<CanvasGroup>("Window")->SetBlocksRaycasts(false);
    EXPECT_THAT(Hits(kMiddle), ElementsAre("Back"));
    root->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_THAT(Hits(kMiddle), IsEmpty());
}

TEST_F(Pointers, EventsBubblePastDisabledListenersAndDragsWaitForTheThreshold) {
    Show(R"("Card": {"children": {"Icon": {"components": {"UiRect": {"size": 100}, "UiImage": {}}}}})");
    const Ref<PointerLog> card = root->FindChild("Card")->AddComponent<PointerLog>();
    const Ref<PointerLog> icon = root->FindChild("Card/Icon")->AddComponent<PointerLog>();
    // The icon is what the pointer hits, but its disabled listener must be passed over in favour
    // of the card's.
    icon->SetEnabled(false);

    Tap(kMiddle, 0);
    EXPECT_THAT(card->Take(), ElementsAre("enter", "down", "up", "click", "exit"));
    // A move of 9 stays under the drag threshold, so the card hears nothing beyond the press.
    DragBy(kMiddle, {9, 0});
    EXPECT_THAT(card->Take(), ElementsAre("enter", "down"));
    // The pointer leaves the icon, yet the drag belongs to the card where the press began. Once
    // dragged, the release brings "up" and "end" but no click.
    Input::FeedPointerMove(kMiddle + Vec2(200, 0));
    RunFrames();
    EXPECT_THAT(card->Take(), ElementsAre("exit", "begin", "drag"));
    Release();
    EXPECT_THAT(card->Take(), ElementsAre("up", "end"));
    EXPECT_THAT(icon->Take(), IsEmpty());
}

TEST_F(Pointers, AButtonShowsItsStatesAndObeysItsGroup) {
    Show(R"("Group": {"components": {"CanvasGroup": {}},
                      "children": {"Button": {"components": {"UiRect": {"size": 100}, "UiImage": {}}}}})");
    const Ref<StateLogButton> button = root->FindChild("Group/Button")->AddComponent<StateLogButton>();
    button->onClick.Add(root, [this] { ++clicks; });
    Tap(kMiddle, 0);
    Find<CanvasGroup>("Group")->SetInteractable(false);
    // The group is no longer interactable, so this tap adds neither a state nor a click. The last
    // state, Disabled, comes from the group itself.
    Tap(kMiddle, 0);
    using enum ControlState;
    EXPECT_THAT(button->states, ElementsAre(Normal, Highlighted, Pressed, Highlighted, Normal, Disabled));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Pointers, APressEndsOnItsButtonWhenSomethingOpensOverItButNotWhenTheButtonMovesAway) {
    // One row of the table: a label for failures, the change made while the button is held down,
    // and the clicks expected from the button.
    struct Case {
        const char* what;
        void (*change)(const Ref<Object>& root);
        int clicks;
    };
    for (const Case& row : {
             Case{"a cover opens over the button",
                  [](const Ref<Object>& root) { root->FindChild("Cover")->SetActive(true); }, 1},
             {"the button moves away",
              [](const Ref<Object>& root) {
                  root->FindChild("Button")->GetComponent<UiRect>()->SetAnchoredPosition({500, 0});
              },
              0},
         }) {
        Show(R"("Button": {"components": {"UiRect": {"size": 100}, "UiImage": {}, "UiButton": {}}},
                "Cover": {"active": false, "components": {"UiImage": {}, "UiButton": {}}})");
        int clicks = 0;
        int coverClicks = 0;
        Find<UiButton>("Button")->onClick.Add(root, [&] { ++clicks; });
        Find<UiButton>("Cover")->onClick.Add(root, [&] { ++coverClicks; });
        Input::FeedPointerDown(kMiddle);
        // The press has to land on the button before the change, and the change needs a frame of
        // its own before the release.
        RunFrames();
        row.change(root);
        RunFrames();
        Release();
        // A cover that opens during a press neither steals nor cancels the click, but a button
        // that has moved 500 away, with a width of 100, is no longer under the pointer.
        EXPECT_EQ(clicks, row.clicks) << row.what;
        EXPECT_EQ(coverClicks, 0) << row.what;
        // Each row needs a fresh screen without the buttons of the previous one.
        DestroyNow(root);
    }
}

TEST_F(Pointers, AClickMayDestroyItsOwnScreenOrThrow) {
    Show(R"("Button": {"components": {"UiImage": {}, "UiButton": {}}})");
    const Ref<UiButton> button = Find<UiButton>("Button");
    // The camera owns both subscriptions because the root is destroyed during the click. The
    // throwing subscriber comes first, to show that the second still runs.
    button->onClick.Add(camera, [] { Fail("broken"); });
    button->onClick.Add(camera, [this] { DestroyNow(root); });
    Tap(kMiddle);
    // The second tap finds no button, so it must neither crash nor log another error.
    Tap(kMiddle);
    EXPECT_FALSE(root);
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("broken")));
}

TEST_F(Pointers, AToggleGroupKeepsExactlyOneOn) {
    Show(
        R"("Tabs": {"components": {"ToggleGroup": {}, "HorizontalLayout": {"equal": true, "stretch": true}}, "children": {
        "A": {"components": {"HitArea": {}, "UiToggle": {"group": "Tabs", "isOn": true}}},
        "B": {"components": {"HitArea": {}, "UiToggle": {"group": "Tabs", "checkmark": "Tick"}}, "children": {"Tick": {}}}}})");
    std::vector<std::string> changes;
    for (const std::string name : {"A", "B"}) {
        // The name is captured by value, as the loop variable is gone by the time a toggle
        // reports.
        Find<UiToggle>("Tabs/" + name)->onValueChanged.Add(root, [&changes, name](bool on) {
            changes.push_back(name + (on ? " on" : " off"));
        });
    }
    EXPECT_FALSE(root->FindChild("Tabs/B/Tick")->ActiveSelf());
    Tap(OnScreen("Tabs/B").Center());
    // Tapping the toggle that is on changes nothing, since the group does not let its last one go
    // off. The first tap reports "A off" before "B on".
    Tap(OnScreen("Tabs/B").Center());
    EXPECT_THAT(changes, ElementsAre("A off", "B on"));
    EXPECT_TRUE(root->FindChild("Tabs/B/Tick")->ActiveSelf());
}

TEST_F(Pointers, AnInputFieldEditsByCharacterWhileItHasTheFocus) {
    Show(R"("Name": {"components": {"UiRect": {"size": [400, 60]}, "InputField": {"characterLimit": 5}},
                     "children": {"Text": {"components": {"UiText": {"align": "Left"}}}}})");
    const Ref<InputField> field = Find<InputField>("Name");
    std::vector<std::string> ended;
    field->onEndEdit.Add(root, [&](const std::string& text) { ended.push_back(text); });

    // Text that arrives before the field has the focus is dropped.
    Input::FeedText("ignored");
    Tap(kMiddle);
    EXPECT_TRUE(Input::IsTyping());
    Input::FeedText("Jörg");
    // Two steps left put the caret behind the ö, and Backspace removes it as one character
    // although it is two bytes in UTF-8. That leaves "Jrg".
    for (const KeyCode key : {KeyCode::Left, KeyCode::Left, KeyCode::Backspace}) Input::FeedKeyDown(key);
    // After "oe" the text has five characters, which is the limit, so nothing of the rest gets in.
    Input::FeedText("oe\nxyz");
    Input::FeedKeyDown(KeyCode::Return);
    RunFrames();
    EXPECT_EQ(field->Label()->Text(), "Joerg");

    // The field spans 760 to 1160, so a tap at 762 puts the caret before the first letter and
    // Delete removes the J. The tap outside then ends the edit.
    Tap({762, 540});
    Input::FeedKeyDown(KeyCode::Delete);
    Tap({10, 10});
    EXPECT_THAT(ended, ElementsAre("Joerg", "oerg"));
    EXPECT_FALSE(Input::IsTyping());
}

TEST_F(Pointers, DraggingARowScrollsItsListWithoutClickingAndTheListCoasts) {
    ShowList();
    // This tap proves that the row can be clicked, so a count still at 1 after the drag means that
    // the drag did not click.
    Tap(kMiddle);
    DragBy(kMiddle, {0, 120});
    EXPECT_NEAR(Scrolled(), 120, 0.1);
    Release();
    EXPECT_EQ(clicks, 1);
    // Coasting has to reach a velocity of exactly zero, not just a small one. It carries the list
    // from 120 to beyond 400.
    EXPECT_TRUE(RunUntil([&] { return list->Velocity() == Vec2(); }));
    EXPECT_GT(Scrolled(), 400);
}

TEST_F(Pointers, AListPulledPastItsEndSpringsBack) {
    ShowList();
    DragBy(kMiddle, {0, -300});
    // The list gives way by less than the 300 pulled, as it resists beyond its end.
    EXPECT_LT(Scrolled(), -50);
    EXPECT_GT(Scrolled(), -200);
    Release();
    RunFor(2);
    // Vertical position 1 is the top of the list and 0 its end.
    EXPECT_EQ(list->VerticalPosition(), 1);
}

TEST_F(Pointers, AListReportsMovesByCodeAndByTheWheel) {
    ShowList();
    std::vector<float> reports;
    list->onValueChanged.Add(root, [&](Vec2 position) { reports.push_back(position.y); });
    list->SetVerticalPosition(0.25f);
    RunFrames(3);
    // (1 - 0.25) * 1000 = 750. Three frames bring a single report, because the position changed
    // just once.
    EXPECT_EQ(Scrolled(), 750);
    EXPECT_THAT(reports, ElementsAre(0.25f));

    Input::FeedPointerMove(kMiddle);
    Input::FeedWheel({0, 1});
    RunFor(1);
    EXPECT_NEAR(Scrolled(), 750 - list->wheelStep, 0.1);
    // A turn far beyond the end must stop there, with a last report of exactly 0.
    Input::FeedWheel({0, -50});
    RunFor(1);
    EXPECT_EQ(reports.back(), 0);
}

}  // namespace
}  // namespace tarnex
