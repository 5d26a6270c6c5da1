/*
 * Builds a tutorial dialog from its template over a small string table and checks how fast lines
 * type, who may move them on, when the click cue shows and how a list ends. Tests start a list
 * with ShowDialogList, run frames, call NextText and read progress back from the text widget and
 * CurrentIndex. The flag given to NextText tells a player's tap from the server's word; together
 * with the line's own skippable flag it decides whether a call moves on at once, waits for the
 * reading time or does nothing.
 */
#include "tutorial/battle/tutorial_dialog.h"

#include "engine/canvas/ui_text.h"
#include "localization/localization_ids.h"
#include "localization/localized_text_setter.h"
#include "support/ui_test.h"
#include "ui/widgets/layout_widgets.h"

namespace tarnex {
namespace {

constexpr double kTwentyFramesASecond = 0.05;
// Forty characters, spaces included.
constexpr std::string_view kFortyCharacters = "Drag the cannon card onto the big spot!!";

// googletest builds the fixture anew for each test, so a running list carries over only between
// the rows of a loop within one test.
class TutorialDialogTest : public UiTest {
protected:
    TutorialDialogTest() : UiTest(false) {
        WriteContent("strings/test.csv",
                     "Key,Note,English,German\n"
                     "Test_Forty,,Drag the cannon card onto the big spot!!,Zieh die Kanonenkarte auf den Punkt!!!!!\n"
                     "Test_Second,,And now fire!,Und jetzt feuern!\n"
                     "Test_Twenty,,One two three four five six seven eight nine ten eleven twelve thirteen fourteen "
                     "fifteen sixteen seventeen eighteen nineteen twenty,Eins bis zwanzig\n");
        StartOverlay();
        dialog = Instantiate(Templates::Load("Hud/TutorialDialog"))->GetComponent<TutorialDialog>();
        RunFrames();
    }

    // The id is independent of the place in the list: one test below puts id 1 at index 0.
    static ContentIdMapping Line(int id, std::string_view key, bool playerCanSkip) {
        return {id, Assets::Load<ContentId>(key), playerCanSkip, DialogPosition::Top, nullptr};
    }
    [[nodiscard]] Ref<UiText> Text() const {
        return dialog->GetObject().FindChild("Box/Panel/Line")->GetComponent<UiText>();
    }
    [[nodiscard]] int Visible() const { return Text()->MaxVisibleCharacters(); }
    [[nodiscard]] bool AllShown() const { return Visible() >= Text()->CharacterCount(); }

    Ref<TutorialDialog> dialog;
};

TEST_F(TutorialDialogTest, AFortyCharacterLineTypesInOneSecondWhateverTheFrameRate) {
    ASSERT_EQ(kFortyCharacters.size(), 40u);
    dialog->ShowDialogList({Line(0, "Test_Forty", false)});
    RunFrames(10, kTwentyFramesASecond);
    EXPECT_EQ(Text()->CharacterCount(), 40);
    EXPECT_NEAR(Visible(), 20, 1) << "two characters a frame at twenty frames a second";
    // After 19 frames 0.95 s have passed, about 38 characters; two more frames make 1.05 s. The
    // checks thus leave a frame of slack on either side of the full second.
    RunFrames(9, kTwentyFramesASecond);
    EXPECT_FALSE(AllShown());
    RunFrames(2, kTwentyFramesASecond);
    EXPECT_TRUE(AllShown());
    EXPECT_EQ(Text()->Text(), kFortyCharacters);
}

TEST_F(TutorialDialogTest, ATapCompletesTheLineAndOnlyASkippableOneMovesOnAtOnce) {
    struct Case {
        bool playerCanSkip;
        bool fromPlayer;
        int indexAfterSecondCall;
    };
    // Both rows are taps by the player, so only the line's own flag differs: the second tap leaves
    // index 0 on the first row and reaches index 1 on the second.
    for (const Case& row : {Case{false, true, 0}, Case{true, true, 1}}) {
        SCOPED_TRACE(testing::Message() << "skippable " << row.playerCanSkip << ", from the player " << row.fromPlayer);
        dialog->ShowDialogList({Line(0, "Test_Forty", row.playerCanSkip), Line(1, "Test_Second", true)});
        RunFrames(4);
        ASSERT_FALSE(AllShown());
        dialog->NextText(row.fromPlayer);
        EXPECT_TRUE(AllShown()) << "the first call completes a line that is typing";
        EXPECT_EQ(dialog->CurrentIndex(), 0);
        dialog->NextText(row.fromPlayer);
        EXPECT_EQ(dialog->CurrentIndex(), row.indexAfterSecondCall);
        RunFrames(2);
        EXPECT_EQ(Text()->Text(),
                  row.indexAfterSecondCall == 0 ? "Drag the cannon card onto the big spot!!" : "And now fire!");
        // Without this the next row's list would replace one still on show, which the dialog may
        // hold back until the current line has been read.
        dialog->EndDialog();
    }
}

// A player who does at once what a line asks still gets to read it: a slow reader's 0.3 s a word, and at least 4 s.
TEST_F(TutorialDialogTest, TheServerMovesPastALineOrReplacesTheListOnlyOnceTheLineHasBeenUpLongEnoughToRead) {
    struct Case {
        std::string_view key;
        bool newList;
        double readingSeconds;
    };
    // Test_Forty has eight words, 2.4 s at 0.3 s each, so the 4 s minimum applies; Test_Twenty has
    // twenty words and needs 6 s.
    for (const Case& row : {Case{"Test_Forty", false, 4}, Case{"Test_Twenty", false, 6}, Case{"Test_Forty", true, 4}}) {
        SCOPED_TRACE(testing::Message() << row.key << (row.newList ? ", then a new list" : ", then the next line"));
        dialog->ShowDialogList({Line(0, row.key, false), Line(1, "Test_Second", true)});
        RunFrames(10, kTwentyFramesASecond);
        const std::string first = Text()->Text();
        if (row.newList) {
            dialog->ShowDialogList({Line(1, "Test_Second", true)});
        } else {
            dialog->NextText(false);
        }
        EXPECT_TRUE(AllShown()) << "the line is completed at once";
        // The reading time runs from the moment the line appears, so the ten frames already run
        // are taken off. For 4 s that leaves 80 - 10 = 70 frames: the checks fall two frames
        // before the end and two after it.
        const int framesLeft = static_cast<int>(row.readingSeconds / kTwentyFramesASecond) - 10;
        RunFrames(framesLeft - 2, kTwentyFramesASecond);
        EXPECT_EQ(Text()->Text(), first) << "still up a moment before its reading time";
        RunFrames(4, kTwentyFramesASecond);
        EXPECT_EQ(Text()->Text(), "And now fire!");
        // The id is compared because the index differs: the second line sits at index 1 of the
        // first list but at index 0 of the replacement.
        EXPECT_EQ(dialog->CurrentMappings()[dialog->CurrentIndex()].Id, 1);
        dialog->EndDialog();
    }
}

// Only a click moves past a line that the player may skip, so that line says so; a line that waits for something the
// player does, or for the server, says nothing of a click.
TEST_F(TutorialDialogTest, OnlyALineThatWaitsForAClickSaysSoOnceItIsTypedOut) {
    const auto cueShown = [&] { return dialog->ContinueCue()->ActiveInHierarchy(); };
    dialog->ShowDialogList({Line(0, "Test_Forty", true), Line(1, "Test_Second", false), Line(2, "Test_Second", true)});
    RunFrames(4);
    ASSERT_FALSE(AllShown());
    EXPECT_FALSE(cueShown()) << "while the line is typing";
    RunFrames(60);
    ASSERT_TRUE(AllShown());
    EXPECT_TRUE(cueShown()) << "once the line waits for the click";
    EXPECT_EQ(dialog->ContinueCue()->GetComponent<UiText>()->Text(), "Click to go on");

    dialog->NextText(true);
    RunFrames(60);
    ASSERT_EQ(dialog->CurrentIndex(), 1);
    ASSERT_TRUE(AllShown());
    EXPECT_FALSE(cueShown()) << "a line that the server moves on";
    dialog->NextText(true);
    EXPECT_FALSE(cueShown());

    // The server's call can be held until the line has had its 4 s, hence the long run of frames,
    // which also leaves time for the last line to type out.
    dialog->NextText(false);
    RunFrames(300);
    ASSERT_EQ(dialog->CurrentIndex(), 2);
    ASSERT_TRUE(AllShown());
    EXPECT_TRUE(cueShown());
    dialog->EndDialog();
    EXPECT_FALSE(cueShown()) << "the box slides away without it";
}

TEST_F(TutorialDialogTest, PassingTheLastLineEndsTheListAndLaterTapsDoNotBringItBack) {
    dialog->ShowDialogList({Line(0, "Test_Second", true)});
    RunFrames(60);
    ASSERT_TRUE(AllShown());
    dialog->NextText(true);
    RunFrames(30);
    EXPECT_FALSE(dialog->ShowingDialog());
    const Vec2 hidden = dialog->GetObject().FindChild("Box")->GetComponent<RatioMove>()->RatioOffset();
    EXPECT_GT(hidden.y, 1) << "the box has slid above the screen";
    dialog->NextText(true);
    RunFrames(2);
    EXPECT_FALSE(dialog->ShowingDialog());
}

}  // namespace
}  // namespace tarnex
