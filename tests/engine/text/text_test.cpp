/*
 * Follows text from markup to drawn quads, then checks number formatting. ParseRichText turns a
 * string into one RichCharacter for each thing shown, and TextBlock wraps, aligns, shrinks and
 * draws the result. The Texts tests share the fixture's block and take their box widths mostly
 * from PreferredSize, so that they hold whatever the font's letter widths are. The parser and
 * Locale tests need no scene.
 */
#include "base/strings.h"
#include "engine/graphics/draw_list.h"
#include "engine/text/locale.h"
#include "engine/text/rich_text.h"
#include "engine/text/text_block.h"
#include "support/scene_test.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(RichText, TagsNestAndRestore) {
    std::vector<RichCharacter> parsed;
    ParseRichText("a<size=50%><color=#ff000080>b<size=40>c</size>d</color></size>e<sprite=1><sprite name=\"VIP\">", 20,
                  parsed);
    std::vector<float> scales;
    for (const RichCharacter& character : parsed) scales.push_back(character.scale);
    // Sizes are kept as a scale of the base size 20: 50% gives 0.5 and the nested 40 gives 40 / 20
    // = 2. Each closing tag returns to the enclosing size, 0.5 for d and 1 for e. A sprite counts
    // as one character.
    ASSERT_THAT(scales, ElementsAre(1, 0.5f, 2, 0.5f, 1, 1, 1));
    // Closing the inner size must leave the colour around it in force, so d is still red, with
    // alpha 0x80 = 128.
    EXPECT_EQ(parsed[3].color, Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(parsed[4].color, std::nullopt);
    EXPECT_EQ(parsed[5].spriteIndex, 1);
    EXPECT_EQ(parsed[6].spriteName, "VIP");
}

TEST(RichText, WhatIsNoTagIsShownAsItStands) {
    for (const std::string_view text : {"a < b > c", "<", "<>", "D:<", "<color=#12>", "<size=-3>", "<size=1e9>",
                                        "<sprite=x>", "<b>Größe</b>", "<color=#ffffff"}) {
        std::vector<RichCharacter> parsed;
        ParseRichText(text, 20, parsed);
        std::string shown;
        for (const RichCharacter& character : parsed) AppendUtf8(shown, character.code);
        // Encoding the parsed characters again must give the input back, so a rejected tag loses
        // nothing: not its brackets, an out-of-range size, an unclosed end or the multi-byte
        // letters.
        EXPECT_EQ(shown, text);
    }
}

class Texts : public SceneTest {
protected:
    size_t QuadsDrawn() const {
        DrawList list;
        block.DrawText(list, {}, {}, {});
        // A quad has four vertices.
        return list.Vertices().size() / 4;
    }

    TextBlock block;
};

TEST_F(Texts, WrapAtSpacesAndSplitOnlyWordsThatCannotFit) {
    block.SetAutoSize(false);
    block.SetText("word word");
    // The box is exactly as wide as "word word" and one line high, so its height also serves as
    // the line height below.
    const Vec2 two = block.PreferredSize();
    const std::pair<const char*, int> cases[] = {{"word word", 1},    {"word word   ", 1},     {"word word word", 2},
                                                 {"word\n\nword", 3}, {"wordwordwordword", 2}, {"", 0}};
    // Trailing spaces do not force a new line, and an empty line counts as one. The sixteen
    // letters without a space are wider than the nine-character box, so that word is split in two.
    for (const auto& [text, lines] : cases) {
        block.SetText(text);
        EXPECT_EQ(block.LayoutIn({{}, two}).LineCount(), lines) << text;
        EXPECT_NEAR(block.PreferredSize(two.x).y, two.y * lines, 0.01) << text;
    }
}

TEST_F(Texts, AlignToTheirBox) {
    block.SetText("HH");
    const Rect box{100, 100, 400, 200};
    const float width = block.PreferredSize().x;
    const auto penAt = [&](Align align) {
        block.SetAlignment(align);
        return block.LayoutIn(box).Characters()[0].pen;
    };
    // The box runs from x = 100 to 100 + 400 = 500, which puts its centre at 300. The pen is the
    // left edge of the first letter, hence half or all of the text's width is taken off.
    EXPECT_NEAR(penAt(Align::Left).x, 100, 0.01);
    EXPECT_NEAR(penAt(Align::Center).x, 300 - width / 2, 0.01);
    EXPECT_NEAR(penAt(Align::Right).x, 500 - width, 0.01);
    // The top pen has the larger y, so y grows upwards here.
    EXPECT_NEAR(penAt(Align::Top).y - penAt(Align::Bottom).y, 200 - block.PreferredSize().y, 0.01);
}

TEST_F(Texts, ShrinkToFitRatherThanSplitAWord) {
    block.SetText("TOURNAMENTS");
    const Vec2 full = block.PreferredSize();
    EXPECT_EQ(block.LayoutIn({{}, full}).FontSize(), 32);
    EXPECT_EQ(block.LayoutIn({0, 0, full.x, 32}).FontSize(), 32);
    // Three quarters of the width calls for three quarters of the size: 32 * 0.75 = 24. The last
    // case shows the floor: at 16 the word still does not fit, but it shrinks no further.
    EXPECT_NEAR(block.LayoutIn({0, 0, full.x * 0.75f, 500}).FontSize(), 24, 0.2);
    EXPECT_EQ(block.LayoutIn({0, 0, 10, 10}).FontSize(), 16);
}

TEST_F(Texts, CountCharactersWithoutTagsAndDrawOnlyTheVisibleOnes) {
    block.SetText("<color=#ff0000>Ö</color> bc");
    EXPECT_EQ(block.CharacterCount(), 4);
    // Two quads go to each of Ö, b and c and none to the space, which still counts as a character.
    // A limit of 3 therefore leaves Ö, the space and b, or 4 quads.
    EXPECT_EQ(QuadsDrawn(), 6U);
    block.SetMaxVisibleCharacters(3);
    EXPECT_EQ(QuadsDrawn(), 4U);
}

TEST_F(Texts, AMissingFontOrPictureIsReportedOnce) {
    const Ref<SpriteSheet> sheet = Assets::Create<SpriteSheet>("Flags");
    block.SetSprites(sheet);
    // The instance id makes the font name new to this test, so an earlier report of a missing font
    // cannot swallow the warning expected here.
    const std::string font = "Absent" + std::to_string(sheet->InstanceId());
    for (const char* text : {"a<sprite name=XX>", "b<sprite name=XX>"}) {
        block.SetFont(Font::Find(font));
        block.SetText(text);
        // The letter is still drawn without its font, while the missing picture adds no quad.
        EXPECT_EQ(QuadsDrawn(), 2U);
    }
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr(font), HasSubstr("XX")));
}

TEST(Locales, FormatNumbers) {
    // Among the edges covered: 12345.5 rounds up to 12.346, 2.04 loses its zero decimal under
    // "0.#", and -0.2 rounds to a zero without a sign.
    const struct {
        const char* tag;
        float number;
        const char* format;
        const char* text;
    } cases[] = {
        {"en-US", 1234567, "N0", "1,234,567"},
        {"de", 12345.5f, "N0", "12.346"},
        {"de", 1234.5f, "N", "1.234,50"},
        {"en", 12345, "", "12345"},
        {"de", 0.1f, "", "0,1"},
        {"en", 1234.5f, "F3", "1234.500"},
        {"en", 0.256f, "P1", "25.6%"},
        {"en", 7, "D2", "07"},
        {"en", 2.04f, "0.#", "2"},
        {"en", -0.2f, "N0", "0"},
        {"en", -3, "N0", "-3"},
    };
    for (const auto& row : cases) EXPECT_EQ(Locale(row.tag).Format(row.number, row.format), row.text);
    EXPECT_THROW((void)Locale().Format(1, "Q7"), Failure);
}

TEST(Locales, AreFoundByTheirEnglishName) {
    const auto german = std::ranges::find(Locale::All(), "German", &Locale::EnglishName);
    ASSERT_NE(german, Locale::All().end());
    EXPECT_EQ(german->Tag(), "de");
    EXPECT_EQ(Locale("de-AT").EnglishLanguageName(), "German");
}

}  // namespace
}  // namespace tarnex
