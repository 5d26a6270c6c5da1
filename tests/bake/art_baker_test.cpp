/*
 * Bakes small SVG drawings from a temporary content folder and checks the atlas index, the page
 * pixels and the reported errors. A test writes its art, runs a bake, then reads the result back
 * from the output folder on disk, so packing, index format and page format are exercised together.
 * Content, output and cache folders last for the whole test, which lets one test bake several
 * times and see what is reused.
 */
#include "bake/art_baker.h"

#include <gmock/gmock.h>

#include "bake/bake_job.h"
#include "base/baked_art.h"
#include "base/files.h"
#include "support/temp_dir.h"

namespace tarnex {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;

std::string Svg(const std::string& attributes, const std::string& body) {
    return "<svg xmlns='http://www.w3.org/2000/svg' " + attributes + ">" + body + "</svg>";
}

// The rectangle covers the whole image, so a test may sample any pixel of it and expect exactly
// the fill colour.
std::string Filled(const std::string& fill, const std::string& attributes = "width='4' height='4'") {
    return Svg(attributes, "<rect width='100%' height='100%' fill='" + fill + "'/>");
}

// A gradient with a single stop paints one solid colour, so art that fills with url(#id) shows by
// its pixels which definition was used.
std::string ColourDefs(const std::string& id, const std::string& colour) {
    return Svg("", "<defs><linearGradient id='" + id + "'><stop stop-color='" + colour + "'/></linearGradient></defs>");
}

class ArtBaker : public testing::Test {
protected:
    void Write(const std::string& name, const std::string& svg) {
        WriteFileAtomically(root.Path() / "content/art" / name, svg, FileKind::Derived);
    }

    // Each call makes a new job, so whatever a later bake reuses must come from disk. A different
    // output name still shares the one cache folder. The errors replace those of the bake before.
    ArtBakeCounts Bake(const std::string& output = "out") {
        BakeJob job(root.Path() / "content", root.Path() / output, root.Path() / "cache");
        const ArtBakeCounts counts = BakeArt(job);
        errors = job.Errors();
        return counts;
    }

    AtlasIndex Index() { return AtlasIndex::FromText(ReadFileOrFail(root.Path() / "out/art/a/index")); }

    // The entries are copied into a local because Index() returns a temporary, and the iterators
    // must outlive the search. A name that isn't found yields an index equal to the size, which is
    // passed to At.
    AtlasIndex::Entry Entry(const std::string& name) {
        const auto entries = Index().entries;
        return At(entries, std::ranges::find(entries, name, &AtlasIndex::Entry::name) - entries.begin());
    }

    // Coordinates count from the sprite's own corner in its page, with y growing upwards. They may
    // be negative or beyond the sprite's size, which reaches the padding around it.
    std::vector<int> Pixel(const std::string& name, int x, int y) {
        const AtlasIndex::Entry entry = Entry(name);
        Bitmap page = Bitmap::Unpack(ReadFileOrFail(AtlasIndex::PageFile(root.Path() / "out/art/a", entry.page)));
        const auto pixel = page.Pixel(entry.x + x, entry.y + y);
        return {pixel.begin(), pixel.end()};
    }

    TempDir root;
    std::vector<std::string> errors;
};

TEST_F(ArtBaker, SpritesArePremultipliedBottomUpAndPaddedWithTheirEdges) {
    Write("a/deep/flag.svg", Svg("width='4' height='6' data-pivot='0.25 0' data-ppu='200' data-border='1 2 0 3'",
                                 "<rect width='4' height='3' fill='red'/>"
                                 "<rect y='3' width='4' height='3' fill='blue' opacity='0.2'/>"));
    Write("a/tile.svg", Filled("lime", "width='4' height='4' data-texture='repeat'"));
    Bake();

    // The flag is placed at 8, 8 because 8 pixels of padding surround it, and it is on page 1
    // since the repeating tile has a page to itself.
    EXPECT_THAT(Entry("a/deep/flag"),
                FieldsAre("a/deep/flag", 1, 8, 8, 4, 6, ElementsAre(0.25f, 0), 200, ElementsAre(1, 2, 0, 3)));
    // Row 0 is the bottom of the drawing, the blue half. An opacity of 0.2 gives alpha 255 * 0.2 =
    // 51, and blue is multiplied by it to 51 as well.
    EXPECT_THAT(Pixel("a/deep/flag", 0, 0), ElementsAre(0, 0, 51, 51));
    // This is page pixel 0, 21. The sprite's top row is 5, so row 13 is the eighth row of padding
    // above it, and the red of the top left corner must reach that far.
    EXPECT_THAT(Pixel("a/deep/flag", -8, 13), ElementsAre(255, 0, 0, 255));
    // A repeating texture can't share a page, so its page is exactly 4 by 4, with the repeat flag
    // set.
    EXPECT_THAT(Index().pages[Entry("a/tile").page], FieldsAre(4, 4, true));
}

TEST_F(ArtBaker, AFullPageSpillsOntoTheNextWithoutOverlap) {
    // Short hex doubles each digit: #300 is #330000, whose red is 0x33 = 51 = 17 * 3. The red
    // value alone thus tells which sprite a pixel belongs to.
    const std::vector<std::string> fills{"#100", "#200", "#300", "#400", "#500"};
    for (const std::string& fill : fills)
        Write("a/" + fill.substr(1) + ".svg", Filled(fill, "width='900' height='900'"));
    Bake();

    EXPECT_EQ(Index().pages.size(), 2u);
    for (int i = 0; i < 5; ++i) {
        // Opposite corners are compared, so a sprite drawn over part of another would show up as
        // the wrong red.
        for (int corner : {0, 899}) EXPECT_EQ(Pixel("a/" + fills[i].substr(1), corner, corner)[0], 17 * (i + 1));
    }
}

TEST_F(ArtBaker, VariantsAndSharedDefinitionsAreFilledIn) {
    Write("_defs/common.svg", ColourDefs("shared", "lime"));
    Write("_defs/variant_red.svg", ColourDefs("team", "red"));
    Write("_defs/variant_blue.svg", ColourDefs("team", "blue"));
    Write("a/plain.svg", Filled("url(#shared)"));
    Write("a/tower.svg", Filled("url(#team)", "width='4' height='4' data-variants='red blue'"));
    // Gives "team" a colour for the art in folder a. A variant's own definition wins over it:
    // tower_red and card_red stay red, while the plain card turns white.
    Write("_defs/a.svg", ColourDefs("team", "white"));
    // The variant "plain" keeps the bare name a/card; the others add their name as a suffix.
    Write("a/card.svg", Filled("url(#team)", "width='4' height='4' data-variants='plain red'"));
    Bake();

    EXPECT_THAT(Pixel("a/plain", 1, 1), ElementsAre(0, 255, 0, 255));
    EXPECT_THAT(Pixel("a/tower_red", 1, 1), ElementsAre(255, 0, 0, 255));
    EXPECT_THAT(Pixel("a/tower_blue", 1, 1), ElementsAre(0, 0, 255, 255));
    EXPECT_THAT(Pixel("a/card", 1, 1), ElementsAre(255, 255, 255, 255));
    EXPECT_THAT(Pixel("a/card_red", 1, 1), ElementsAre(255, 0, 0, 255));
}

TEST_F(ArtBaker, OnlyWhatChangedIsDoneAgain) {
    Write("a/one.svg", Filled("red"));
    Write("a/two.svg", Filled("blue"));
    Write("b/three.svg", Filled("lime"));
    // Three drawings in two top folders, a and b, which become two atlases.
    EXPECT_THAT(Bake(), FieldsAre(3, 2));
    EXPECT_THAT(Bake(), FieldsAre(0, 0));
    // A new output folder needs both atlases written, but the drawings come from the cache.
    EXPECT_THAT(Bake("another build folder"), FieldsAre(0, 2));

    // Damaged cache files must neither fail the next bake nor leak into its pixels.
    for (const auto& cached : ListFiles(root.Path() / "cache"))
        WriteFileAtomically(cached, "damaged", FileKind::Derived);
    Write("a/two.svg", Filled("white"));
    std::filesystem::remove_all(root.Path() / "content/art/b");
    // Just two.svg and the atlas of folder a count as done; removing the atlas of folder b isn't
    // counted.
    EXPECT_THAT(Bake(), FieldsAre(1, 1));
    EXPECT_THAT(Pixel("a/two", 0, 0), ElementsAre(255, 255, 255, 255));
    EXPECT_FALSE(std::filesystem::exists(root.Path() / "out/art/b"));
}

TEST_F(ArtBaker, BadArtIsAnErrorThatNamesFileAndReason) {
    // In the border case two facing sides take 3 + 3 = 6 pixels of art that is 4 across. The
    // viewBox case shows that a viewBox doesn't make up for a missing size.
    const std::pair<std::string, std::string> cases[] = {
        {Svg("width='4' height='4'", "<g>"), "rsvg-convert failed"},
        {"<svg width='4", "malformed"},
        {Filled("red", "viewBox='0 0 4 4'"), "needs a width and a height"},
        {Filled("url(#misspelt)"), "nothing has the id \"misspelt\""},
        {Filled("red", "width='4' height='4' data-pivot='0.5'"), "data-pivot must be 2"},
        {Filled("red", "width='4' height='4' data-pivto='0 0'"), "unknown attribute data-pivto"},
        {Filled("red", "width='4' height='4' data-border='3 0 3 0'"), "data-border is larger"},
        {Filled("red", "width='4' height='4' data-variants='green'"), "variant_green.svg"},
    };
    for (const auto& [svg, reason] : cases) {
        Write("a/bad.svg", svg);
        Bake();
        // Every case overwrites the same file, so exactly one error is expected each time, with
        // none left from the case before.
        EXPECT_THAT(errors, ElementsAre(AllOf(HasSubstr("a/bad.svg: error: "), HasSubstr(reason))));
    }
}

}  // namespace
}  // namespace tarnex
