/*
 * Drives the overlay layer (dialogs, platform alerts, loading screen, toasts and the screen fader)
 * with simulated taps, keys and elapsed time, and checks what shows and what a press reaches. The
 * fixture writes the loading assets, starts the overlay and fetches the popup manager, so a test
 * can open a dialog at once. A test then sends requests to the shared services or static entry
 * points, lets slides and fades play with RunFor, and reads the result from objects found by path
 * under overlayRoot. Callbacks from Counter add to one count per test, so the expected totals are
 * cumulative.
 */
#include "engine/canvas/controls.h"
#include "engine/canvas/ui_image.h"
#include "localization/localization_manager.h"
#include "localization/localized_text_setter.h"
#include "metagame/funds.h"
#include "platform/native_pop_up.h"
#include "support/ui_test.h"
#include "ui/overlays/loading_screen.h"
#include "ui/overlays/screen_fader.h"
#include "ui/overlays/toaster.h"
#include "ui/popups/information_modal.h"
#include "ui/popups/popup_manager.h"
#include "ui/themes/themed_controls.h"

namespace tarnex {
namespace {

using Kind = InformationModalType;

// Receives the answer to a platform alert. The alert knows its receiver as an object and a method
// name, not as a callback, so this has to be a registered component.
class AlertListener : public Component {
public:
    // The string registered here must match the "Heard" passed to NativePopUp, because the answer
    // finds the method by that name.
    static void Describe(Type<AlertListener>& type) { type.Method<&AlertListener::Heard>("Heard"); }
    void Heard(const std::string& answer) { answers.push_back(answer); }
    std::vector<std::string> answers;
};
TARNEX_REGISTER(AlertListener);

// Deriving from Referable lets the fixture be the owner of the callbacks it hands out, since a
// request whose owner is gone gets dropped.
class OverlayTest : public UiTest, public Referable {
protected:
    // Time allowed for one slide of a dialog. Tests wait twice this where one dialog leaves and
    // another enters, or where the shade must finish fading too.
    static constexpr double kSlide = 0.4;

    OverlayTest() : UiTest(false) {
        // The two tasks differ in their bar content, so the loading test can tell from the bar's
        // text which one is current. TestProcess lists TestFirst before TestSecond.
        WriteContent("assets/TestLoading.json", R"({"type": "LoadingTaskId", "assets": {
            "TestFirst": {"loadingBarContent": "Yes"}, "TestSecond": {"loadingBarContent": "No"},
            "TestProcess": {"type": "LoadingProcessData", "tasks": ["TestFirst", "TestSecond"]}}})");
        StartOverlay();
        popups = Service<PopupManager>();
    }

    // Searches the manager's children anew at each call, so a test needn't hold on to a dialog
    // while requests come and go.
    Ref<InformationModalUI> Dialog() const { return popups->GetComponent<InformationModalUI>(Reach::Children); }
    Ref<Object> Part(std::string_view path) const { return overlayRoot->FindChild(path); }
    // Makes a callback owned by the fixture that adds one to count, for checking both that an
    // answer arrived and that it arrived once.
    Callback<> Counter() {
        return {this, [this] { ++count; }};
    }

    Ref<PopupManager> popups;
    int count = 0;
};

// A dialog that is nearly in place looks ready: a press on its button finds it there, and doesn't reach the shade
// under it. Once answered it takes no more presses while it slides out.
TEST_F(OverlayTest, ASecondDialogWaitsAndAPressAsTheFirstSlidesInFindsItInPlace) {
    // Option 0 counts and option 1 has no callback. The NoProfile request that follows has to wait
    // until this dialog has been answered and has left.
    ShowInformationModal(Kind::AreYouSure, {Counter(), nullptr});
    ShowInformationModal(Kind::NoProfile);
    const Ref<Object> yes = Dialog()->Buttons()[0]->GetObject();
    // Half of kSlide, so the dialog is still moving when the tap comes.
    RunFor(0.2);
    TapOn(yes);
    EXPECT_EQ(count, 1);
    // The answered dialog is now on its way out. The same button is tapped again, and count must
    // stay at 1.
    RunFor(0.1);
    TapOn(yes);
    EXPECT_EQ(count, 1);
    // The shade keeps its full strength between the two dialogs because another one is waiting,
    // and the leaving dialog keeps its own configuration until it is out of sight.
    EXPECT_FLOAT_EQ(Part("Popups/Background")->GetComponent<UiImage>()->Alpha(), 0.7f);
    EXPECT_EQ(Dialog()->Config()->ModalType, Kind::AreYouSure);
    // One slide for the first dialog to leave and one for the second to enter.
    RunFor(2 * kSlide);
    EXPECT_EQ(Dialog()->Config()->ModalType, Kind::NoProfile);
    EXPECT_FALSE(Dialog()->Footer()->ActiveSelf());

    // The corner lies beside the dialog. NoProfile has no footer to press, and a tap outside
    // closes it.
    Tap({10, 10});
    RunFor(2 * kSlide);
    EXPECT_FALSE(popups->IsPopupVisible());
    EXPECT_FALSE(Part("Popups/Background")->ActiveSelf());
}

// What a dialog or the fader uncovers takes a press as soon as they begin to leave: while the dialog slides out and
// the shade fades, and while the fader's cover lifts, but not while the cover hides it.
TEST_F(OverlayTest, APressAsADialogOrTheCoverLeavesReachesWhatLiesBeneath) {
    Show(R"("Under": {"components": {"UiImage": {}, "UiButton": {}}})");
    Find<UiButton>("Under")->onClick.Add(this, [this] { ++count; });
    // A point beside the dialog but over the Under button, so just the shade or the fader's cover
    // can come between.
    const Vec2 beside{100, 100};
    ShowInformationModal(Kind::NoProfile);
    RunFor(kSlide);
    EXPECT_NE(EventSystem::PressTarget(beside), root->FindChild("Under"));

    popups->HidePopup(PopupManager::InformationModalId());
    RunFor(0.1);
    Tap(beside);
    // By now the dialog has gone but the shade hasn't. The assertion makes sure the second tap
    // really falls within the fade; otherwise it would prove nothing about the shade.
    RunFor(kSlide);
    ASSERT_GT(Part("Popups/Background")->GetComponent<UiImage>()->Alpha(), 0) << "the shade still fades";
    Tap(beside);
    EXPECT_EQ(count, 2);

    const Ref<ScreenFader> fader = Service<ScreenFader>();
    fader->FadeIn(0.2f);
    // Halfway through the 0.2 fade the cover already takes the press. After 0.2 more, at 0.3, it
    // is fully down and still takes it.
    RunFor(0.1);
    Tap(beside);
    EXPECT_EQ(count, 2) << "the cover comes down";
    RunFor(0.2);
    Tap(beside);
    EXPECT_EQ(count, 2) << "the cover hides the screen";
    fader->CallFadeOut(0.4f, 0);
    // A quarter of the way through the 0.4 fade the cover is still largely there, yet the press
    // goes through and count rises from 2 to 3.
    RunFor(0.1);
    Tap(beside);
    EXPECT_EQ(count, 3);
}

TEST_F(OverlayTest, TheBackgroundLiesDirectlyUnderTheTopmostDarkenedLayer) {
    // Names the sibling just after the shade, which is the layer drawn directly over it.
    const auto above = [&] { return Part("Popups")->Child(Part("Popups/Background")->SiblingIndex() + 1)->Name(); };
    popups->QueuePopup(Assets::Load<PopupID>("LanguageSelection"));
    EXPECT_EQ(above(), "SecondaryWindow");
    ShowInformationModal(Kind::NoProfile);
    EXPECT_EQ(above(), "Dialog");
    // The shade moved up under the dialog when that opened. With the dialog gone it has to move
    // back below the window that is still open.
    popups->HidePopup(PopupManager::InformationModalId());
    RunFor(kSlide);
    EXPECT_EQ(above(), "SecondaryWindow");
}

TEST_F(OverlayTest, ADialogThatStaysOpenCannotBeClosed) {
    ShowInformationModal(Kind::ForceClientUpgrade, {Counter()});
    RunFor(kSlide);
    // Three attempts follow: the dialog's own button, a tap beside it and HideAllPopUps. The
    // button still runs its callback, hence a count of 1, but the dialog stays.
    TapOn(Dialog()->Buttons()[0]->GetObject());
    Tap({10, 10});
    popups->HideAllPopUps();
    RunFor(kSlide);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(popups->IsPopupVisible());
}

// The back key answers the topmost dialog as its close button would, or with the option that is its way back, and
// leaves a dialog with neither open; another popup closes as at a click beside it.
TEST_F(OverlayTest, TheBackKeyAnswersTheTopPopupWithItsWayBack) {
    // Feeds both key events before a single frame, then checks that the popup used up the press,
    // so the screen below can't act on it as well. The two slides at the end let the popup finish
    // leaving before the caller looks.
    const auto back = [&] {
        Input::FeedKeyDown(KeyCode::Escape);
        Input::FeedKeyUp(KeyCode::Escape);
        RunFrames(1);
        EXPECT_FALSE(TakeBackPress(KeyCode::Escape)) << "the popup's, not the screen's";
        RunFor(2 * kSlide);
    };
    struct Case {
        Kind kind;
        int options;
        int answer;  ///< The option it takes; -1 for none.
        bool closes;
    };
    // The cases cover the outcomes in turn: back takes option 0 or option 1, closes without an
    // answer, or does nothing. For ClientUpgradeAvailable, taken must end as {1}.
    for (const auto& [kind, options, answer, closes] :
         {Case{Kind::PushNotificationPrompt, 2, 0, true}, Case{Kind::ClientUpgradeAvailable, 2, 1, true},
          Case{Kind::OfferwallCompleted, 1, 0, true}, Case{Kind::AreYouSure, 2, -1, true},
          Case{Kind::GooglePlayLoginForcedRetry, 1, -1, false}}) {
        SCOPED_TRACE(EnumName(kind));
        std::vector<int> taken;
        std::vector<Callback<>> actions;
        for (int option = 0; option < options; ++option) {
            // The option number is captured by value because the loop variable moves on before the
            // callback runs.
            actions.push_back({this, [&taken, option] { taken.push_back(option); }});
        }
        ShowInformationModal(kind, actions);
        RunFor(kSlide);
        back();
        EXPECT_EQ(taken, answer < 0 ? std::vector<int>{} : std::vector{answer});
        EXPECT_EQ(popups->IsPopupVisible(), !closes);
        // The forced retry dialog is still open here. It must be hidden before the language popup
        // is tested, or the last visibility check would see it.
        popups->HidePopup(PopupManager::InformationModalId());
        RunFor(2 * kSlide);
    }
    popups->QueuePopup(Assets::Load<PopupID>("LanguageSelection"));
    RunFor(kSlide);
    back();
    EXPECT_FALSE(popups->IsPopupVisible());
}

TEST_F(OverlayTest, ARequestWhoseOwnerIsGoneIsDropped) {
    // Occupies the dialog, so that the request made below has to queue.
    ShowInformationModal(Kind::NoProfile);
    {
        // Owns the queued request and is destroyed at the end of this block, before the request's
        // turn comes.
        Referable screen;
        popups->QueuePopup(PopupManager::InformationModalId(), {&screen, [] {}});
    }
    // Frees the dialog for the next request. If the ownerless one were still in the queue, it
    // would be showing after the slide.
    popups->HideAllPopUps();
    RunFor(kSlide);
    EXPECT_FALSE(popups->IsPopupVisible());
}

TEST_F(OverlayTest, ConfirmShowsItsOwnTextsAndValues) {
    // DynamicWithPlus supplies the plus sign and the placeholder supplies 1200, shown with a
    // thousands separator as "+1,200".
    PopupManager::Confirm(Assets::Load<ContentId>("Yes"), ContentId::DynamicWithPlus, Counter(),
                          {{PlaceholderId::Dynamic, ConstantGetter(1200)}});
    RunFor(kSlide);
    EXPECT_EQ(Dialog()->MessageText()->Text()->Text(), "+1,200");
    // Button 1 is the way out that doesn't confirm, so the dialog closes and Counter isn't run.
    TapOn(Dialog()->Buttons()[1]->GetObject());
    RunFor(kSlide);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(popups->IsPopupVisible());
}

TEST_F(OverlayTest, APlatformAlertIsAnInGameDialogWhoseAnswerReachesTheNamedObject) {
    const Ref<AlertListener> listener = Object::Create("AlertListener")->AddComponent<AlertListener>();
    struct Case {
        std::vector<std::string> buttons;
        std::size_t pressed;
        std::string answer;
    };
    // The answer follows the button's position, not its label: position 0 is positive and position
    // 1 negative. A lone button counts as positive.
    for (const Case& test : {Case{{"Yes", "Not now"}, 0, NativePopUp::PositiveFeedback},
                             Case{{"Yes", "Not now"}, 1, NativePopUp::NegativeFeedback},
                             Case{{"Try again"}, 0, NativePopUp::PositiveFeedback}}) {
        SCOPED_TRACE(test.answer + " of " + std::to_string(test.buttons.size()));
        if (test.buttons.size() == 1) {
            NativePopUp::CallAlertWithSingleButton("Offline", "Check the network.", test.buttons[0],
                                                   listener->GetObject(), "Heard");
        } else {
            NativePopUp::CallAlertWithMultipleButtons("Reminders?", "We can remind you.", test.buttons[0],
                                                      test.buttons[1], listener->GetObject(), "Heard");
        }
        RunFor(kSlide);
        ASSERT_TRUE(popups->IsPopupVisible());
        EXPECT_EQ(Dialog()->TitleText()->Text()->Text(), test.buttons.size() == 1 ? "Offline" : "Reminders?");
        // The dialog's button list also holds the ones not in use. With one label, button 0 is
        // active and the rest must be hidden, so text is compared just for those shown.
        for (std::size_t i = 0; i < Dialog()->Buttons().size(); ++i) {
            EXPECT_EQ(Dialog()->Buttons()[i]->GetObject().ActiveSelf(), i < test.buttons.size());
            if (i < test.buttons.size()) EXPECT_EQ(Dialog()->buttonText[i]->Text()->Text(), test.buttons[i]);
        }
        // The same corner tap that closes a NoProfile dialog must leave an alert open and
        // unanswered.
        Tap({10, 10});
        RunFor(kSlide);
        EXPECT_TRUE(popups->IsPopupVisible()) << "only a button answers";
        EXPECT_TRUE(listener->answers.empty());

        TapOn(Dialog()->Buttons()[test.pressed]->GetObject());
        RunFor(kSlide);
        EXPECT_EQ(listener->answers, std::vector{test.answer});
        EXPECT_FALSE(popups->IsPopupVisible());
        // The next case expects an empty list before its button is pressed.
        listener->answers.clear();
    }
}

TEST_F(OverlayTest, EveryDialogKindFitsInEveryLanguageAndHasAWayOut) {
    // Opened just to get at the configurer. The loop then configures the dialog directly, without
    // going through the queue.
    ShowInformationModal(Kind::NoProfile);
    const auto configurer = Dialog()->GetComponent<InformationModalConfigurer>();
    for (const auto& [language, entry] : Service<LocalizationManager>()->AllLanguages()) {
        Service<LocalizationManager>()->SetCurrentLanguage(language);
        for (const InformationModalConfig& kind : configurer->Configurations()) {
            SCOPED_TRACE(language + " " + EnumName(kind.ModalType));
            EXPECT_TRUE(kind.ShowCloseButton || !kind.Options.empty() || kind.KeepOpenAfterButton);
            // Passes one empty callback per option, because the number of callbacks has to match
            // the kind's options.
            configurer->Configure(kind.ModalType, std::vector<Callback<>>(kind.Options.size()));
            RunFrames(2);
            for (const Ref<UiText>& label : Dialog()->GetObject().GetComponents<UiText>(Reach::ActiveChildren)) {
                // Text may shrink to fit its rectangle, but to no less than 85% of its set size: a
                // label of 40 must still fit at 34.
                EXPECT_GE(label->LayoutIn(label->GetRect().LocalRect()).FontSize(), 0.85f * label->FontSize());
            }
        }
    }
    // AreYouSure has two options, so a single callback is refused.
    EXPECT_ANY_THROW(configurer->Configure(Kind::AreYouSure, {nullptr}));
}

TEST_F(OverlayTest, TheFirstStartAsksForALanguageOnce) {
    const char* asker = R"({"components": {"AskForLanguage": {"languageSelectionId": "LanguageSelection"}}})";
    Spawn(asker);
    RunFor(kSlide);
    const Ref<Object> picker = Part("Popups/SecondaryWindow")->Child(0);
    // The language in use is recognised by the blue button sprite on its entry.
    const auto marked = [&](const char* language) {
        const auto face = picker->FindChild(std::string("Body/Entries/") + language + "/Face")->GetComponent<UiImage>();
        return face->GetSprite() == Assets::Load<Sprite>("ui/button_blue");
    };
    EXPECT_TRUE(marked("English") && !marked("German"));
    TapOn(picker->FindChild("Body/Entries/German"));
    // The header changes as soon as the entry is tapped, while the picker is still open.
    EXPECT_EQ(TextIn(picker->FindChild("Header")), "Sprache");
    EXPECT_TRUE(!marked("English") && marked("German"));
    TapOn(picker->FindChild("Body/Entries/German"));
    EXPECT_TRUE(marked("German")) << "tapping the language in use marks it again";
    TapOn(picker->FindChild("Close"));
    RunFor(kSlide);

    // A second asker stands for the next start. A language has been chosen by now, so it must open
    // nothing.
    Spawn(asker);
    RunFor(kSlide);
    EXPECT_FALSE(popups->IsPopupVisible());
}

TEST_F(OverlayTest, TheLoadingScreenFollowsItsTasksAndFadesOut) {
    const Ref<LoadingScreen> screen = Service<LoadingScreen>();
    const auto group = screen->GetComponent<CanvasGroup>();
    const auto fill = Part("LoadingScreen/Bar/Fill")->GetComponent<UiImage>();
    const auto first = Assets::Load<LoadingTaskId>("TestFirst");
    // Starts at 0, so the later check also fails if the opening callback doesn't run at all.
    float alphaAtOpening = 0;
    screen->OnProcessComplete.Add(this, [this] { ++count; });
    screen->StartLoadingScreen(Assets::Load<LoadingProcessData>("TestProcess"),
                               {this, [&] { alphaAtOpening = group->Alpha(); }});
    RunFor(0.5);
    EXPECT_EQ(alphaAtOpening, 1);
    EXPECT_EQ(TextIn(Part("LoadingScreen/Bar")), "Yes");

    screen->CompleteTask(first);
    // A task can be completed once; a repeat throws.
    EXPECT_ANY_THROW(screen->CompleteTask(first));
    RunFor(1);
    // One of two tasks is done, so the bar stands at half and shows the second task's text.
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.5f);
    EXPECT_EQ(TextIn(Part("LoadingScreen/Bar")), "No");

    // Finishes with the second task still open. The bar fills at once, and the fade and the
    // completion event follow.
    screen->ForceFinish();
    EXPECT_EQ(fill->FillAmount(), 1);
    RunFor(1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(group->Alpha(), 0);
    // A faded-out screen must not go on taking presses at the centre.
    EXPECT_FALSE(EventSystem::TopHit({960, 540}));
}

TEST_F(OverlayTest, ALoadingProcessCanStartWhileTheLastFadesOut) {
    const Ref<LoadingScreen> screen = Service<LoadingScreen>();
    const auto process = Assets::Load<LoadingProcessData>("TestProcess");
    screen->StartLoadingScreen(process);
    RunFor(0.5);
    screen->ForceFinish();
    // Early in the fade, so the new process starts on a screen that is still leaving. The old fade
    // must not go on to hide it.
    RunFor(0.2);
    screen->StartLoadingScreen(process);
    RunFor(1);
    EXPECT_EQ(screen->GetComponent<CanvasGroup>()->Alpha(), 1);
    EXPECT_TRUE(EventSystem::TopHit({960, 540}));
}

TEST_F(OverlayTest, ToastsPushOutTheOldestAndExpire) {
    const Ref<Object> plate = Part("Toasts/Plate");
    // Five toasts for three places: "a" and "b" are pushed out, leaving "c", "d" and "e", so the
    // first and last read "ce".
    for (const char* text : {"a", "b", "c", "d", "e"}) Toaster::Toast(text);
    RunFrames();
    ASSERT_EQ(plate->ChildCount(), 3);
    EXPECT_EQ(TextIn(plate->Child(0)) + TextIn(plate->Child(2)), "ce");
    RunFor(3.1);
    EXPECT_EQ(plate->ChildCount(), 0);
}

TEST_F(OverlayTest, TheFaderIgnoresASecondBlackoutAndEndsHidden) {
    const Ref<ScreenFader> fader = Service<ScreenFader>();
    fader->DoQuickShowAndHide(0.2f, 0.2f, 0.2f);
    // At 0.3 the first 0.2 has passed and the cover holds until 0.4, so it is fully opaque.
    RunFor(0.3);
    EXPECT_EQ(Part("Fader/Cover")->GetComponent<CanvasGroup>()->Alpha(), 1);
    // The first blackout ends at 0.6 and the checks run at 0.8. Had this longer one been accepted,
    // the fader would still be busy then.
    fader->DoQuickShowAndHide(5, 5, 5);
    RunFor(0.5);
    EXPECT_FALSE(fader->InAnimation());
    EXPECT_FALSE(Part("Fader/Cover")->ActiveSelf());
}

}  // namespace
}  // namespace tarnex
