/*
 * Drives the localization manager and its text labels with small string tables written on the
 * spot. Start writes a table, loads the localization template and picks up the manager, so it has
 * to run before Label, which looks up its key there. Shown lets frames pass before it reads a
 * label, because a changed value reaches the screen with a frame. The last test needs no manager:
 * it hands a faulty table to the content check.
 */
#include "engine/scene/content.h"
#include "localization/localization_manager.h"
#include "localization/localized_text_setter.h"
#include "metagame_rules/model/dirty_value.h"
#include "support/ui_test.h"

namespace tarnex {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

class LocalizationTest : public UiTest {
protected:
    LocalizationTest() : UiTest(false) {}

    // Can be called again within a test, where the engine's reset makes it stand for a restart.
    // The spaces around English in the header are meant: the column has to be found in spite of
    // them.
    void Start(const std::string& rows) {
        Engine::Reset();
        WriteContent("strings/test.csv", "Key,Note, English ,German\r\n" + rows);
        Instantiate(Templates::Load("Ui/Localization"));
        // Stays null when the table stopped the load, which the test of bad rows reads as its
        // result.
        manager = Singletons::MainInstance().TryGet<LocalizationManager>();
    }

    // The listener adds to the one counter shared by the labels made here, so a test that counts
    // renders sets it to zero first.
    Ref<LocalizedTextSetter> Label(std::string_view key) {
        const auto label = Instantiate(Templates::Load("Kit/Text"))->GetComponent<LocalizedTextSetter>();
        label->SetContentId(manager->GetContentId(key));
        label->OnTextChange.Add(label, [this] { ++renders; });
        return label;
    }

    static std::string Shown(const Ref<LocalizedTextSetter>& label) {
        RunFrames();
        return label->Text()->Text();
    }

    Ref<LocalizationManager> manager;
    int renders = 0;
};

TEST_F(LocalizationTest, RendersTheTablesSyntax) {
    // The rows cover the syntax in turn: a comment line, a quoted comma, backslash escapes,
    // placeholders in braces, and another row's text in square brackets.
    Start(R"(# TestSkipped,,x,x
TestQuoted,a note,"One, two",x
TestEscaped,,One\, two\nsay \"hi\" now,x
TestValue,,<{TestA}|{TestB}>,x
TestOuter,,{TestA} of [TestValue],x
)");
    // Only TestA gets a value, so {TestB} comes out as nothing and TestValue reads "<12,345|>".
    // The N0 format puts in the thousands comma. The same values reach a row that is drawn into
    // another, as TestOuter shows.
    const PlaceholderMap local{{manager->GetPlaceholderFromString("TestA"), ConstantGetter(12345)}};
    for (const auto& [key, text] : {std::pair{"TestQuoted", "One, two"},
                                    {"TestEscaped", "One, two\nsay \"hi\" now"},
                                    {"TestValue", "<12,345|>"},
                                    {"TestOuter", "12,345 of <12,345|>"},
                                    {"EmptyString", " "}}) {
        EXPECT_EQ(manager->GetLocalizedTextString(manager->GetContentId(key), local, "N0"), text);
    }
    // A line that starts with # must not leave a content id behind either.
    EXPECT_FALSE(Assets::Load<ContentId>("TestSkipped"));
}

TEST_F(LocalizationTest, BadRowsAreReportedAndOnlyUnparsableOnesStopTheLoad) {
    struct Case {
        const char* rows;
        const char* error;
        bool loads;
    };
    // The first row closes a ring over three keys, A to B to C and back to A, which a check for
    // direct self-reference would miss. The row "TestA,,x" ends before the German column. Ok is
    // given just once here, so it clashes with a key from outside this table.
    for (const Case& row : {Case{"TestA,,[TestB],x\nTestB,,[TestC],x\nTestC,,[TestA],x", "in a circle", false},
                            {"TestA,,[TestA],x", "within itself", false},
                            {"TestA,,{Open,x", "couldn't find any char", false},
                            {"TestA,,{Mixed],x", "expected to find a '}'", false},
                            {"TestA,,x", "exceeded row array", true},
                            {"TestA,,,x", "had no text", true},
                            {"Ok,,x,x", "defined multiple times", true}}) {
        Start(row.rows);
        EXPECT_THAT(TakeErrors(), Contains(HasSubstr(row.error))) << row.rows;
        EXPECT_EQ(static_cast<bool>(manager), row.loads) << row.rows;
    }
}

TEST_F(LocalizationTest, TheLanguageSwitchesLiveFallsBackAndSurvivesARestart) {
    const std::string rows = "TestBoth,,Tower,Turm\nTestGap,,Ship,\n";
    Start(rows);
    // TestGap has an empty German cell, so it has to fall back on its English text.
    const auto both = Label("TestBoth"), gap = Label("TestGap"), disabled = Label("TestBoth");
    EXPECT_EQ(Shown(both), "Tower");
    // Shown has already run frames for the three labels, so this one is switched off with Tower on
    // it. It keeps that text through the language change and catches up once enabled.
    disabled->SetEnabled(false);

    manager->SetCurrentLanguage("German");
    EXPECT_EQ(Shown(both), "Turm");
    EXPECT_EQ(Shown(gap), "Ship");
    EXPECT_EQ(Shown(disabled), "Tower");
    disabled->SetEnabled(true);
    EXPECT_EQ(Shown(disabled), "Turm");

    // Nothing sets the language after this second start, so Turm can only come from the choice
    // kept from before it.
    Start(rows);
    EXPECT_EQ(Shown(Label("TestBoth")), "Turm");
    // An unknown language leads to English and doesn't leave the German of before in place.
    manager->SetCurrentLanguage("Klingon");
    EXPECT_EQ(manager->CurrentLanguage(), LanguageId::English);
}

TEST_F(LocalizationTest, EnglishGivesATextBackTheSizeAndWrappingItWasMadeWith) {
    Start("TestBoth,,Tower,Turm\n");
    WriteContent("templates/Test/FixedText.json",
                 R"({"components": {"UiRect": {}, "UiText": {"fontSize": 36, "autoSize": false},
                                    "LocalizedTextSetter": {}}})");
    const auto label = Instantiate(Templates::Load("Test/FixedText"))->GetComponent<LocalizedTextSetter>();
    label->SetContentId(manager->GetContentId("TestBoth"));
    const Ref<UiText> text = label->Text();
    // Taken while the text is still in English, since these are the values that the return to
    // English has to bring back.
    const float size = text->FontSize();
    const bool wrap = text->Wrap();
    manager->SetCurrentLanguage("German");
    // Changed after the switch to German, so that the German text keeps the new size while English
    // must undo it.
    text->SetFontSize(size / 2);
    text->SetWrap(!wrap);
    EXPECT_EQ(Shown(label), "Turm");
    EXPECT_EQ(text->FontSize(), size / 2);

    manager->SetCurrentLanguage("English");
    EXPECT_EQ(Shown(label), "Tower");
    EXPECT_EQ(text->FontSize(), size);
    EXPECT_EQ(text->Wrap(), wrap);
}

TEST_F(LocalizationTest, ALabelThatAsksForItShrinksToFitInAnotherLanguageAndIsFixedAgainInEnglish) {
    Start("TestBoth,,Tower,Befestigungsturm\n");
    // The text itself is fixed and doesn't wrap. It is the setter that asks for automatic size
    // outside English, so both flags must turn on with German and off again with English.
    WriteContent("templates/Test/FittedText.json",
                 R"({"components": {"UiRect": {}, "UiText": {"fontSize": 36, "autoSize": false, "wrap": false},
                                    "LocalizedTextSetter": {"doAutoSizeIfNotEnglish": true, "autoSizeMin": 20}}})");
    const auto label = Instantiate(Templates::Load("Test/FittedText"))->GetComponent<LocalizedTextSetter>();
    label->SetContentId(manager->GetContentId("TestBoth"));
    const Ref<UiText> text = label->Text();
    manager->SetCurrentLanguage("German");
    EXPECT_EQ(Shown(label), "Befestigungsturm");
    EXPECT_TRUE(text->AutoSize());
    EXPECT_TRUE(text->Wrap());

    manager->SetCurrentLanguage("English");
    EXPECT_EQ(Shown(label), "Tower");
    EXPECT_FALSE(text->AutoSize());
    EXPECT_FALSE(text->Wrap());
    EXPECT_EQ(text->FontSize(), 36);
}

TEST_F(LocalizationTest, ALabelFollowsATrackedValueAndRendersOnlyOncePerChangedFrame) {
    Start("TestGold,,{TestGold},{TestGold}\n");
    // Held by pointer so that the test can destroy the value while the label is still bound to it.
    auto gold = std::make_unique<TarnexMetagame::DInt>(12345);
    const Ref<PlaceholderId> id = manager->GetPlaceholderFromString("TestGold");
    manager->RegisterReplacement(id, *gold);
    // A placeholder takes one source at a time; a second registration throws and doesn't replace
    // the first.
    EXPECT_ANY_THROW(manager->RegisterReplacement(id, ConstantGetter(1)));
    const auto label = Label("TestGold");
    // This second label counts its renders too but doesn't use the gold, so a count of one below
    // also shows that it was left alone.
    Label("Ok");
    EXPECT_EQ(Shown(label), "12,345");

    renders = 0;
    RunFrames(10);
    EXPECT_EQ(renders, 0);
    // Two changes before the next frame give 12,347 in a single render.
    gold->Add(1);
    gold->Add(1);
    EXPECT_EQ(Shown(label), "12,347");
    EXPECT_EQ(renders, 1);

    // With the value gone the placeholder yields an empty text. No change event announces this, so
    // the label is told to update.
    gold.reset();
    label->DoUpdateLocalization();
    EXPECT_EQ(Shown(label), "");
}

TEST_F(LocalizationTest, BindingAwayAndBackInOneFrameKeepsListening) {
    Start("");
    const auto label = Label("Yes");
    RunFrames();
    // The label ends the frame on the id it began with. If the round trip cost it its
    // subscription, the switch to German would leave the English text standing.
    label->SetContentId(manager->GetContentId("No"));
    label->SetContentId(manager->GetContentId("Yes"));
    RunFrames();
    manager->SetCurrentLanguage("German");
    EXPECT_EQ(Shown(label), "Ja");
}

TEST_F(LocalizationTest, TheContentCheckWantsEveryLanguageComplete) {
    // One fault a row: TestA lacks German, TestB has {Days} in English only, and the bare comma in
    // TestC makes five fields for four columns.
    WriteContent("strings/test.csv", "Key,Note,English,German\nTestA,,x,\nTestB,,{Days},x\nTestC,,a, b,c\n");
    std::vector<std::string> faults = ContentCheck::Run();
    // The check also reports on other content, so only the faults of this table are kept.
    std::erase_if(faults, [](const std::string& fault) { return !fault.starts_with("strings/test.csv"); });
    EXPECT_THAT(faults, ElementsAre(HasSubstr("no German"), HasSubstr("same placeholders"), HasSubstr("commas")));
    TakeErrors();
}

}  // namespace
}  // namespace tarnex
