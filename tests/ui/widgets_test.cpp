/*
 * Builds small interface trees from JSON, many of them on Kit templates, runs some frames and
 * checks the sprites, texts, sizes and clicks that result. Show puts named objects under root,
 * where Find and paths reach them, while Spawn and Instantiate make single objects directly. The
 * fixture supplies the device time from its own number, so countdown timers move when a test
 * changes that number, whereas animations and lerps advance with the frames that are run.
 */
#include "engine/animation/animator.h"
#include "engine/canvas/layout_groups.h"
#include "engine/canvas/ui_image.h"
#include "localization/localized_text_setter.h"
#include "metagame_rules/host.h"
#include "support/ui_test.h"
#include "ui/themes/custom_elements.h"
#include "ui/themes/themed_controls.h"
#include "ui/widgets/animated_numbers.h"
#include "ui/widgets/canvas_helpers.h"
#include "ui/widgets/hms_timer.h"
#include "ui/widgets/layout_widgets.h"
#include "ui/widgets/selection.h"

namespace tarnex {
namespace {

// A bare selectable element that records what its group tells it. Clearing selectable makes it one
// the group has to refuse.
class Choice final : public ZBBehaviour, public SelectableElement {
public:
    [[nodiscard]] bool Selectable() const override { return selectable; }
    void Select(bool value) override { selected = value; }

    bool selectable = true;
    bool selected = false;
};
TARNEX_REGISTER(Choice);

class WidgetsTest : public UiTest {
protected:
    WidgetsTest() {
        // The hook is static but reads this fixture's clock, so the destructor has to take it away
        // again; a later call would otherwise use a destroyed object.
        TarnexMetagame::Host::DeviceTime = [this] { return now; };
    }
    ~WidgetsTest() override { TarnexMetagame::Host::DeviceTime = nullptr; }

    bool Shows(std::string_view path, std::string_view sprite) const {
        return Find<UiImage>(path)->GetSprite() == Assets::Load<Sprite>(sprite);
    }

    // The device time in seconds. It stands still unless a test changes it, which makes the timer
    // texts exact.
    int now = 1'700'000'000;
};

TEST_F(WidgetsTest, TheSettingsNameTheDefaultInPlaceOfAStoredOptionThatNoLongerExists) {
    Spawn(R"({"components": {"GameConfiguration": {}}})");
    // Stored before the settings popup is created. MusicOff is a known option and must be kept,
    // while the other two are unknown and must give way to the defaults, On and Right.
    Preferences::SetString("Music", "MusicOff");
    Preferences::SetString("Effects", "EffectsOfAnOlderVersion");
    Preferences::SetString("Handedness", "HandOfAnOlderVersion");
    const Ref<Object> settings = Instantiate(Templates::Load("Popups/Settings"), root);
    RunFrames();
    for (const auto& [row, shown] :
         {std::pair{"Music", "Settings_Off"}, {"Effects", "Settings_On"}, {"Handedness", "Settings_Right"}}) {
        const auto label = settings->FindChild(std::string("Body/") + row + "/Button/Face/Label");
        // Stops the test here when a row is missing, because the next line goes through the label.
        ASSERT_TRUE(label) << row;
        EXPECT_EQ(label->GetComponent<LocalizedTextSetter>()->GetContentId(), Assets::Load<ContentId>(shown)) << row;
    }
}

TEST_F(WidgetsTest, ThemedControlsSqueezeAndWearTheirStatesLook) {
    // The toggle sits 500 to the side so that a press at one face's centre can't land on the
    // other.
    Show(R"("Button": {"extends": "Kit/ButtonGold"},
            "Toggle": {"extends": "Kit/Toggle", "components": {"UiRect": {"position": [500, 0]}}})");
    for (const char* name : {"Button", "Toggle"}) {
        const Ref<Object> face = root->FindChild(name)->FindChild("Face");
        // The pointer is held for longer than the squeeze takes, so the scale is read at rest at
        // 0.9, and after the release at rest at 1.
        Input::FeedPointerDown(CenterOf(face));
        RunFor(0.3);
        EXPECT_FLOAT_EQ(face->LocalScale().x, 0.9f) << name;
        Release();
        RunFor(0.3);
        EXPECT_FLOAT_EQ(face->LocalScale().x, 1) << name;
    }
    EXPECT_TRUE(Shows("Toggle/Face", "ui/toggle_on"));
    EXPECT_TRUE(Shows("Button/Face", "ui/button_gold"));
    // The disabled look replaces the gold theme's own sprite.
    Find<ThemedButton>("Button")->SetInteractable(false);
    EXPECT_TRUE(Shows("Button/Face", "ui/button_disabled"));
}

TEST_F(WidgetsTest, ThemeAssetsDressTheKitAndACustomButtonPressesOnce) {
    // Faint and Panel override the theme of the template they extend. Press has no template: its
    // CustomButton finds the face through buttonObjectReference.
    Show(R"("Heading": {"extends": "Kit/Heading"},
            "Faint": {"extends": "Kit/Heading", "components": {"CustomText": {"theme": "TextThemes/CaptionFaint"}}},
            "Panel": {"extends": "Kit/Panel", "components": {"CustomImage": {"theme": "ImageThemes/PanelBlue"}}},
            "Popup": {"extends": "Kit/Popup"},
            "Press": {"components": {"CustomButton": {"theme": "Themes/Red", "buttonObjectReference": "Face"}},
                      "children": {"Face": {"components": {"UiRect": {"size": 100}, "UiImage": {}, "UiButton": {}}}}})");
    EXPECT_EQ(Find<UiText>("Heading")->GetColor(), Assets::Load<TextTheme>("TextThemes/Heading")->color);
    EXPECT_EQ(Find<UiText>("Faint")->GetColor(), Assets::Load<TextTheme>("TextThemes/CaptionFaint")->color);
    // Makes sure that the faint theme really is translucent, which comparing a colour with its own
    // asset can't show.
    EXPECT_LT(Find<UiText>("Faint")->GetColor().a, 1);
    EXPECT_TRUE(Shows("Panel", "ui/panel_blue"));
    EXPECT_TRUE(Shows("Popup", "ui/popup") && Shows("Popup/Header", "ui/popup_header"));

    const Ref<CustomButton> button = Find<CustomButton>("Press");
    EXPECT_TRUE(Shows("Press/Face", "ui/button_red"));
    int presses = 0;
    button->OnPress += {button.Get(), [&] { ++presses; }};
    // Initialising again must not hook up the face's click a second time, or the single tap below
    // would count more than once.
    button->Initialize();
    button->Initialize();
    TapOn(root->FindChild("Press/Face"));
    EXPECT_EQ(presses, 1);
}

TEST_F(WidgetsTest, TheBattlesLastTenSecondsPopOneNumberAtATimeInTheirBandsColour) {
    Show(R"("Timer": {"extends": "Hud/Timer"})");
    const Ref<Object> countdown = root->FindChild("Timer/Countdown");
    // The countdown is made active before its animator is restarted.
    countdown->SetActive(true);
    countdown->GetComponent<Animator>()->Restart("10SecondCountdown");
    double elapsed = 0;
    // Samples fall 0.05 after a number changes, so 3.05 shows 10 - 3 = 7. The colour bands meet
    // between 7 and 6, and again between 6 and 3.
    for (const auto& [at, number, color] : {std::tuple{0.05, "10", "#ffe680"},
                                            {3.05, "7", "#ffe680"},
                                            {4.05, "6", "#ffa92e"},
                                            {7.05, "3", "#f0445a"},
                                            {9.05, "1", "#f0445a"}}) {
        // The exchange stores the new time and yields the previous one, so the run covers just the
        // difference: 3.05 - 0.05 = 3 for the second sample.
        RunFor(at - std::exchange(elapsed, at));
        EXPECT_EQ(TextIn(countdown), number);
        EXPECT_EQ(Find<UiText>("Timer/Countdown")->GetColor(), Color::FromHex(color)) << number;
    }
    // At 9.55 the pop of the "1" is over and the scale is back at 1.
    RunFor(0.5);
    EXPECT_FLOAT_EQ(countdown->LocalScale().x, 1) << "a pop settles back";
}

TEST_F(WidgetsTest, TabsShowOneMenuAtATime) {
    // Each entry ties a tab to the menu it opens. B is moved 400 aside so that the tabs can be
    // tapped separately.
    Show(R"("A": {"extends": "Kit/Tab"}, "B": {"extends": "Kit/Tab", "components": {"UiRect": {"position": [400, 0]}}},
            "First": {}, "Second": {},
            "Tabs": {"components": {"TabbedMenu": {"selectedTheme": "TabActive", "unselectedTheme": "TabInactive",
                "entries": [{"Button": "A", "Menu": "First"}, {"Button": "B", "Menu": "Second"}]}}})");
    // The first entry is the one open at the start.
    EXPECT_FALSE(root->FindChild("Second")->ActiveSelf());
    TapOn(root->FindChild("B"));
    EXPECT_FALSE(root->FindChild("First")->ActiveSelf());
    EXPECT_TRUE(root->FindChild("Second")->ActiveSelf());
    EXPECT_TRUE(Shows("A/Face", "ui/tab_inactive") && Shows("B/Face", "ui/tab_active"));
}

TEST_F(WidgetsTest, ATimerPicksItsLayoutByTheTimeLeft) {
    Show(R"("Timer": {"extends": "Kit/Timer"})");
    const Ref<HMSTimer> timer = Find<HMSTimer>("Timer");
    // A static timer shows just its largest unit and drops the rest: 12600 seconds are three and a
    // half hours and read "3h".
    for (const auto& [seconds, text] : {std::pair{45, "45s"}, {3600, "1h"}, {12600, "3h"}}) {
        timer->SetStaticTimer(seconds);
        RunFrames();
        EXPECT_EQ(TextIn(root), text);
    }
    // A running timer takes an end time, not a duration, and shows two units: 90600 seconds are 25
    // hours and 10 minutes, so "1d 1h". An end already past shows zero, not a negative time.
    for (const auto& [seconds, text] : {std::pair{-5, "0m 0s"}, {90600, "1d 1h"}, {3600, "1h 0m"}}) {
        timer->StartTimer(TarnexMetagame::TimeUtil::GetTime() + seconds);
        RunFrames();
        EXPECT_EQ(TextIn(root), text);
    }
    EXPECT_EQ(Find<UiText>("Timer")->GetColor(), Color::White());
    // One second takes the time left from 3600 to 3599, below the hour. The text changes its units
    // and the colour leaves white.
    ++now;
    RunFrames();
    EXPECT_EQ(TextIn(root), "59m 59s");
    EXPECT_NE(Find<UiText>("Timer")->GetColor(), Color::White());
}

TEST_F(WidgetsTest, ALerpedNumberCountsToEachNewValue) {
    Show(
        R"("N": {"extends": "Kit/Text", "components": {"LocalizedNumberLerper": {"textSetter": ".", "lerpSpeed": 60}}})");
    Find<LocalizedTextSetter>("N")->ShowValue(100.0f);
    // After 25 frames the number is still under way at 49, about two a frame. After 55 it has
    // arrived and must not have run past 100.
    RunFrames(25);
    EXPECT_EQ(TextIn(root), "49");
    RunFrames(30);
    EXPECT_EQ(TextIn(root), "100");
    // Counting down starts from the 100 on show, so ten frames are plenty. Starting from zero, at
    // the same pace, 90 would take about 45.
    Find<LocalizedTextSetter>("N")->ShowValue(90);
    RunFrames(10);
    EXPECT_EQ(TextIn(root), "90");
}

TEST_F(WidgetsTest, SizingWidgetsWorkFromTheirRectangles) {
    Show(R"("Grid": {"components": {"UiRect": {"size": 1000}, "GridLayout": {},
                                    "GridScaler": {"spacing": 0.02, "paddingRatio": 1, "columnCount": 4}}},
            "Fit": {"components": {"UiRect": {"size": [100, 37]}, "UiText": {}, "VerticalTextFit": {}}},
            "Move": {"components": {"UiRect": {"size": 200}, "RatioMove": {"ratioOffset": [0, -1]}}},
            "Bands": {"components": {"UiRect": {"size": 300}, "VerticalAnchorGroup": {}},
                      "children": {"A": {}, "B": {}, "C": {}}},
            "Wrap": {"components": {"SubContentSizeFitter": {"verticalFit": "PreferredSize", "target": "In", "padding": 8}},
                     "children": {"In": {"components": {"UiRect": {}, "LayoutElement": {"preferred": 70}}}}})");
    // Spacing is 0.02 of 1000, so 20, and the padding is as wide on both sides. That makes five
    // gaps of 20 in all, leaving 900 for four columns of 225.
    EXPECT_EQ(Find<GridLayout>("Grid")->CellSize(), Vec2(225, 225));
    EXPECT_EQ(Find<UiText>("Fit")->FontSize(), 18);
    // The offset is a ratio of the object's own size: -1 times 200.
    EXPECT_EQ(Find<UiRect>("Move")->AnchoredPosition(), Vec2(0, -200));
    // Three children share the height of 300, 100 each, with the first at the top. The parent is
    // centred at (960, 540), so A starts at 540 + 50 = 590.
    EXPECT_EQ(OnScreen("Bands/A"), Rect(810, 590, 300, 100));
    // The target's preferred 70 plus the padding of 8, which is added once and not per side.
    EXPECT_EQ(Find<UiRect>("Wrap")->Height(), 78);
}

TEST_F(WidgetsTest, ScreenShapedWidgetsFollowTheWindowTheyStartIn) {
    struct Case {
        int width, height;
        float elementScale;
    };
    // The scale rises with the aspect ratio from 1 at 4:3 to 1.1 at 16:9 and stays there for wider
    // screens. At 3:2 it is 0.375 of the way, hence 1.0375.
    for (const auto& [width, height, elementScale] :
         {Case{960, 720, 1}, Case{1440, 1080, 1}, Case{1620, 1080, 1.0375f}, Case{1920, 1080, 1.1f},
          Case{2160, 1080, 1.1f}, Case{2520, 1080, 1.1f}}) {
        const std::string screen = std::to_string(width) + "x" + std::to_string(height);
        // Must come before Show, because the widgets shape themselves to the window they start in.
        Screen::Set(width, height);
        Show(R"("Bar": {"components": {"UiRect": {"size": 100}, "UIElementScaler": {}}},
                "Hand": {"components": {"UiRect": {"size": 100}, "HandScaler": {"scaleFactor": 0.001}}})");
        EXPECT_NEAR(Find<UiRect>("Bar")->GetObject().LocalScale().x, elementScale, 1e-4f) << screen;
        // A tenth of the screen's height, whether the canvas gets its extra room across or upwards.
        EXPECT_NEAR(OnScreen("Hand").height, 0.1f * static_cast<float>(height), 1) << screen;
        // The next size needs newly started widgets, so the old tree goes first.
        Destroy(root);
        RunFrames();
    }
}

TEST_F(WidgetsTest, ASelectionGroupKeepsAtMostOneSelectableElementSelected) {
    const Ref<Object> group = Spawn(R"({"components": {"SelectionGroup": {}}})");
    const Ref<SelectionGroup> selection = group->GetComponent<SelectionGroup>();
    const Ref<Choice> a = group->AddComponent<Choice>();
    const Ref<Choice> b = group->AddComponent<Choice>();
    const Ref<Choice> locked = group->AddComponent<Choice>();
    locked->selectable = false;
    for (const Ref<Choice>& choice : {a, b, locked}) selection->AddSelectable(choice);

    // Fires the event an element raises when it wants to be toggled. The group answers by calling
    // Select, and b's turn has to deselect a.
    a->OnToggleSelect.Fire();
    b->OnToggleSelect.Fire();
    EXPECT_TRUE(!a->selected && b->selected);
    // A refused element must not cost the current one its selection.
    locked->OnToggleSelect.Fire();
    EXPECT_TRUE(b->selected && !locked->selected);
    EXPECT_EQ(selection->Current(), Ref<SelectableElement>(b));
    // Toggling the selected element clears it, so a group can also have nothing selected.
    b->OnToggleSelect.Fire();
    EXPECT_TRUE(!b->selected && !selection->Current());
}

TEST_F(WidgetsTest, ASpriteButtonClicksOnlyWhenPressedAndReleasedOnItselfWithNoInterfaceOverIt) {
    const Ref<Object> button = Spawn(
        R"({"layer": "UI", "components": {"CircleCollider": {"radius": 50}, "ButtonSprite": {"buttonMask": ["UI"]}}})");
    int clicks = 0;
    button->GetComponent<ButtonSprite>()->OnClick.Add(button, [&clicks] { ++clicks; });
    // The button lives in the world, not on the canvas, so its points go through the camera. The
    // collider's radius is 50, which puts 200 well outside.
    const Vec2 on = camera->WorldToScreen(Vec3::Zero()).XY();
    const Vec2 off = camera->WorldToScreen(Vec3(200, 0, 0)).XY();
    // Runs a frame between press and release so that they are seen as separate events. The pointer
    // moves to the release point first.
    const auto press = [](Vec2 down, Vec2 up) {
        Input::FeedPointerDown(down);
        RunFrames();
        Input::FeedPointerMove(up);
        Input::FeedPointerUp(up);
        RunFrames();
    };

    press(on, on);
    EXPECT_EQ(clicks, 1);
    press(on, off);
    press(off, on);
    EXPECT_EQ(clicks, 1) << "a press or a release elsewhere";

    // The window covers the button's centre and takes the press that would otherwise reach the
    // collider.
    Show(R"("Dialog": {"components": {"UiRect": {"size": 400}, "UiImage": {}}})");
    press(on, on);
    EXPECT_EQ(clicks, 1) << "through a window drawn over it";
}

TEST_F(WidgetsTest, AnInstantiatorKeepsItsInactiveTemplate) {
    Show(
        R"("List": {"components": {"PrefabInstantiator": {"prefab": "Row"}}, "children": {"Row": {"extends": "Kit/Row"}}})");
    const Ref<PrefabInstantiator> list = Find<PrefabInstantiator>("List");
    // The copies must be active even though the row they are made from is not.
    EXPECT_TRUE(list->Instantiate<UiImage>(3).back()->IsActiveAndEnabled());
    list->DestroyInstances();
    RunFrames();
    // The template is a child of the list like its copies, so removing the copies has to spare it,
    // and it has to be inactive still.
    ASSERT_EQ(list->GetObject().ChildCount(), 1);
    EXPECT_FALSE(list->GetObject().Child(0)->ActiveSelf());
}

}  // namespace
}  // namespace tarnex
