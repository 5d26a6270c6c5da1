/*
 * Checks what the renderer puts on the screen by building small scenes, drawing them and reading
 * pixels back. A test sets up objects through the fixture, calls Capture, directly or by way of
 * Centre, and compares colours in that picture; a later change shows only after another Capture.
 * The view starts out 20 by 10 units large at ten pixels a unit, with the origin in the middle.
 * Some tests also count draw calls or ask whether a frame was drawn at all, which concerns the
 * latest frame and so has to be asked before another one runs.
 */
#include "support/drawing_test.h"

#include "base/files.h"
#include "engine/graphics/debug_draw.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/sprite_renderer.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr Rgba8 kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

/// 40 by 40 texels, 4 units wide.
Ref<Sprite> MakeSprite(const std::function<Rgba8(int x, int y)>& texelAt) {
    const Ref<Sprite> sprite = Assets::Create<Sprite>();
    sprite->region = {0, 0, 40, 40};
    sprite->pixelsPerUnit = 10;
    sprite->texture = Assets::Create<Texture>("", Texture::Layout{40, 40});
    const std::span<std::uint8_t> bytes = sprite->texture->Edit(sprite->region);
    // Texels run row by row from the bottom left, four bytes each: i = 41 is texel (1, 1).
    for (int i = 0; i < 40 * 40; ++i) {
        const Rgba8 texel = texelAt(i % 40, i / 40);
        std::memcpy(&bytes[4 * i], &texel, 4);
    }
    return sprite;
}

class Pixels : public DrawingTest {
protected:
    // The white sprite takes on the colour as it is. A square reaches 2 units to each side of its
    // position, so those left at the origin all cover the centre.
    Ref<SpriteRenderer> Square(Color color, Vec3 position = {}, const Ref<Object>& parent = nullptr) {
        const Ref<SpriteRenderer> square = Object::Create("Square", parent)->AddComponent<SpriteRenderer>();
        square->GetObject().SetPosition(position);
        square->SetSprite(white);
        square->SetColor(color);
        return square;
    }

    // Draws anew on each call, so it shows what changed since the last one, and leaves its picture
    // for further ColorAt checks.
    std::string Centre() {
        Capture();
        return ColorAt({});
    }

    // Made after the base class is constructed and anew for each test, so a test may change its
    // region or texture without harm to the others.
    Ref<Sprite> white = MakeSprite([](int, int) { return kWhite; });
};

// Red and blue take turns on top, each time by a stronger key: blue is younger, red comes nearer
// at z = -1, blue gets the higher order, red the higher layer. Each step leaves the weaker keys as
// they were, so it also shows that they no longer count.
TEST_F(Pixels, LayerComesBeforeOrderBeforeDepthBeforeAge) {
    const auto red = Square(Color::Red()), blue = Square(Color::Blue());
    EXPECT_EQ(Centre(), "#00f");
    red->GetObject().SetPosition({0, 0, -1});
    EXPECT_EQ(Centre(), "#f00");
    blue->SetSortingOrder(1);
    EXPECT_EQ(Centre(), "#00f");
    red->SetSortingLayer("UI");
    EXPECT_EQ(Centre(), "#f00");
    red->SetEnabled(false);
    EXPECT_EQ(Centre(), "#00f");
}

// The order of 100 counts only among the group's members. Against blue, which has 1, the group
// enters with its own order, first 0 and then 2. Inside it, red at 100 still covers the younger
// green at 0.
TEST_F(Pixels, ASortingGroupSortsAsOneThing) {
    const auto group = Object::Create("Group")->AddComponent<SortingGroup>();
    Square(Color::Red(), {}, group->GetObject())->SetSortingOrder(100);
    Square(Color::Green(), {}, group->GetObject());
    Square(Color::Blue())->SetSortingOrder(1);
    EXPECT_EQ(Centre(), "#00f");
    group->SetSortingOrder(2);
    EXPECT_EQ(Centre(), "#f00");
}

TEST_F(Pixels, ATurnedCameraMirrorsThePictureAndKeepsTheOrder) {
    Square(Color::White(), {5, 1, 0})->SetSprite(MakeSprite([](int x, int y) {
        return x < 20 && y < 20 ? kRed : kBlue;
    }));
    Square(Color::Red(), {-6, 0, 0});
    Square(Color::Green(), {-5, 0, 0});
    // World x now runs to the left: x = 5 lands at pixel 100 - 50 = 50. The sprite's lower left
    // quarter, the red one, therefore shows at 50 to 70 across and 40 to 60 up.
    camera->GetObject().SetEulerAngles({0, 180, 0});
    Capture();
    EXPECT_EQ(ColorAtPixel({60, 50}), "#f00");
    EXPECT_EQ(ColorAtPixel({60, 70}), "#00f");
    EXPECT_EQ(ColorAtPixel({40, 50}), "#00f");
    // Red covers the pixels from 140 to 180 and green those from 130 to 170. Both lie at 155,
    // where the younger green must stay on top.
    EXPECT_EQ(ColorAtPixel({155, 50}), "#0f0");
}

TEST_F(Pixels, AlphaCoversAndGlowAddsInOneDrawCall) {
    Square(Color::Red());
    const auto over = Square({0, 0, 1, 0.6f});
    // Blue at 0.6 leaves 0.4 of the red: 102 is 66 in hex and 153 is 99, hence the digits 6, 0 and
    // 9.
    EXPECT_EQ(Centre(), "#609");
    over->glow = 1;
    // Full glow adds the same 0.6 of blue but takes nothing from the red below.
    EXPECT_EQ(Centre(), "#f09");
    EXPECT_EQ(Drawing::DrawCalls(), 1);
}

TEST_F(Pixels, TwoThousandSpritesOfOneAtlasAreOneDrawCall) {
    const std::array sprites{Assets::Load<Sprite>("fx/dot"), Assets::Load<Sprite>("fx/spark")};
    for (int i = 0; i < 2000; ++i) {
        const auto square = Square(Color::FromHsv(i / 2000.0f, 1, 1), Vec2(i % 20 - 10, i % 9 - 4));
        square->SetSprite(sprites[i % 2]);
        // As 7 is odd, each sorting order gets both sprites, so a single call is possible only
        // because they share a texture.
        square->SetSortingOrder(i % 7);
    }
    EXPECT_NE(Centre(), "#000");
    EXPECT_EQ(Drawing::DrawCalls(), 1);
}

TEST_F(Pixels, PicturesThatTakeTurnsShareTheirCallsWhereTheyLieApart) {
    const Ref<Sprite> red = MakeSprite([](int, int) { return kRed; });
    for (int i = 0; i < 3; ++i) {  // as in a hand of cards: a back, and a picture of its own texture on it
        Square(Color::Blue(), {i * 6.0f - 6, 0, 0})->SetSortingOrder(2 * i);
        const auto picture = Square(Color::White(), {i * 6.0f - 6, 1, 0});
        picture->SetSprite(red);
        picture->SetSortingOrder(2 * i + 1);
    }
    Capture();
    // The cards are 4 wide and 6 apart, so no picture touches another card's back. Although the
    // orders alternate between back and picture, the backs can go into one call and the pictures
    // into a second.
    EXPECT_EQ(Drawing::DrawCalls(), 2);
    EXPECT_EQ(ColorAt({-6, 1.5f}), "#f00");
    // The picture covers y from -1 to 3, so only the back shows here.
    EXPECT_EQ(ColorAt({6, -1.5f}), "#00f");

    // Over a picture, a back can't be moved to the backs before it.
    Square(Color::Green(), {0, 2.5f, 0})->SetSortingOrder(6);
    Capture();
    EXPECT_EQ(Drawing::DrawCalls(), 3);
    EXPECT_EQ(ColorAt({0, 2.5f}), "#0f0");
    EXPECT_EQ(ColorAt({-6, 1.5f}), "#f00");
}

TEST_F(Pixels, SlicingKeepsTheBorderAtItsSize) {
    const auto bar = Square(Color::White());
    bar->SetSprite(MakeSprite([](int x, int) { return x < 10 || x >= 30 ? kRed : kBlue; }));
    // Ten texels at ten per unit make each border one unit wide. On a bar of 16 units red covers
    // -8 to -7 and 7 to 8, and the blue is stretched in between.
    bar->GetSprite()->border = {10, 0, 10, 0};
    bar->SetSize({16, 2});
    Capture();
    EXPECT_EQ(ColorAt({-7.5f, 0}), "#f00");
    EXPECT_EQ(ColorAt({-6.5f, 0}), "#00f");
    EXPECT_EQ(ColorAt({0, 1.5f}), "#000");

    // One unit can't hold two borders of one unit each, so they have to shrink: no blue is left at
    // the centre, and nothing reaches past 0.5.
    bar->SetSize({1, 2});
    EXPECT_EQ(Centre(), "#f00");
    EXPECT_EQ(ColorAt({0.7f, 0}), "#000");
}

TEST_F(Pixels, ASpriteMaskCutsAtItsCutoffAndOnlyWithinItsGroup) {
    const Ref<Object> group = Object::Create("Group");
    const auto mask = group->AddComponent<SpriteMask>();
    // Alpha falls from 1 on the right to 0 on the left, by 1/180 per degree. The cutoff of 0.75 is
    // met up to 45 degrees on either side, a cone of 90 degrees: 35 degrees has 0.81 and passes,
    // 55 has 0.69 and does not.
    mask->sprite =
        MakeSprite([](int x, int y) { return Color(0, 0, 0, 1 - std::abs(Vec2(x - 19.5f, y - 19.5f).Angle()) / 180); });
    mask->alphaCutoff = 1 - 90.0f / 360;
    const auto cone = Square(Color::Red());
    cone->maskInteraction = MaskInteraction::VisibleInside;
    Square(Color::Blue())->maskInteraction = MaskInteraction::VisibleOutside;
    // Without a mask interaction it ignores the cone: the point checked on it lies about 36
    // degrees below the axis, inside the mask.
    Square(Color::Green(), {0, -3, 0});
    Capture();
    EXPECT_EQ(ColorAt(Vec2::FromAngle(35) * 1.5f), "#f00");
    EXPECT_EQ(ColorAt(Vec2::FromAngle(55) * 1.5f), "#00f");
    EXPECT_EQ(ColorAt({1.8f, -1.3f}), "#0f0");

    // From here on the mask acts only on its group's members. Red and blue stand outside the
    // group, so red, visible only inside a mask, vanishes, and blue shows where the cone was.
    group->AddComponent<SortingGroup>();
    Capture();
    EXPECT_EQ(ColorAt({1, 0}), "#00f");
}

/// Draws whatever the test says.
class Scribble : public Drawable {
public:
    void Draw(DrawList& list, const Camera&) override { draw(list); }
    // Must be set before the first frame, as calling an empty std::function throws.
    std::function<void(DrawList&)> draw;
};

TEST_F(Pixels, MasksAndClipsNestAndEndWithTheirDrawable) {
    Object::Create("Scribble")->AddComponent<Scribble>()->draw = [&](DrawList& list) {
        const auto fill = [&](Rect rect, Color color) { list.AddSprite(*white, rect, {}, {color}); };
        const Rect all{-10, -5, 20, 10};
        // Lets x from -6 to 6 through. The second mask, opened inside this one, covers 0 to 10 and
        // so leaves 0 to 6 to the green. PopMask then drops the second only.
        list.BeginMask(0);
        fill({-6, -5, 12, 10}, Color::White());
        list.EndMask();
        fill(all, Color::Red());
        list.BeginMask(0);
        fill({0, -5, 10, 10}, Color::White());
        list.EndMask();
        fill(all, Color::Green());
        list.PopMask();
        list.PushClip({-10, 2, 20, 3});
        // Clips intersect: 2 to 5 and -5 to 4 leave y from 2 to 4 for the blue. The first mask
        // still holds, so (8, 3) stays black.
        list.PushClip({-10, -5, 20, 9});
        fill(all, Color::Blue());
        // Ends the drawing with a mask and two clips still open. The white square is younger and
        // so drawn next; it lies outside them all and shows only if they were taken off.
        Fail("left open");
    };
    Square(Color::White(), {9, -4, 0});
    Capture();
    const std::pair<Vec2, std::string> expected[] = {{{-8, 0}, "#000"}, {{-3, 0}, "#f00"}, {{3, 0}, "#0f0"},
                                                     {{8, 0}, "#000"},  {{3, 3}, "#00f"},  {{3, 4.5f}, "#0f0"},
                                                     {{8, 3}, "#000"},  {{9, -4}, "#fff"}};
    for (const auto& [place, color] : expected) EXPECT_EQ(ColorAt(place), color) << ToString(place);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("left open")));
}

// A frame like the last one drawn is left out, and a change to anything that the device reads is drawn.
TEST_F(Pixels, OnlyAFrameUnlikeTheLastOneDrawnIsDrawn) {
    // The Scribble reads this in each frame, so the changes below reach the picture without
    // touching the object.
    struct Look {
        Rect rect{-2, -2, 4, 4};
        SpriteStyle style;
        std::optional<Rect> clip;
        std::optional<float> maskCutoff;
    } look;
    const auto material = Assets::Create<Material>();
    const auto scanned = Assets::Create<Material>("", Assets::Load<Shader>("scan"));
    const Material* painted = material.Get();
    PropertyBlock properties;
    Object::Create("Scribble")->AddComponent<Scribble>()->draw = [&](DrawList& list) {
        if (look.clip) list.PushClip(*look.clip);
        if (look.maskCutoff) {
            list.BeginMask(*look.maskCutoff);
            list.AddSprite(*white, {-1, -1, 2, 2}, {});
            list.EndMask();
        }
        list.AddSprite(*white, look.rect, {}, look.style, {.material = painted, .properties = &properties});
        list.ResetState();
    };
    const Ref<Texture> other = MakeSprite([](int, int) { return kRed; })->texture;
    // Applied in this order, each on top of those before: the cutoff needs the mask, and the
    // texels count only once the sprite uses that texture. A change may alter no pixel, such as
    // the cutoff of a fully opaque mask, and the frame must still be drawn.
    const std::pair<std::string, std::function<void()>> changes[] = {
        {"a vertex's colour", [&] { look.style.color = kBlue; }},
        {"a vertex's accent", [&] { look.style.accent = kRed; }},
        {"a vertex's place", [&] { look.rect.x = -1; }},
        {"a vertex's texture coordinates", [&] { white->region = {0, 0, 20, 40}; }},
        {"a clip", [&] { look.clip = Rect(-1, -1, 3, 3); }},
        {"a mask", [&] { look.maskCutoff = 0.5f; }},
        {"a mask's cutoff", [&] { look.maskCutoff = 0.75f; }},
        {"the texture", [&] { white->texture = other; }},
        {"the texels", [&] { other->Edit({0, 0, 1, 1})[0] = 0; }},
        {"a material's colour", [&] { material->SetMainColor(Color::Green()); }},
        {"a material's blending", [&] { material->blend = BlendMode::Additive; }},
        {"a property block's value", [&] { properties.SetColor("_Color", Color::Red()); }},
        {"the camera's place", [&] { camera->GetObject().SetPosition({1, 0, 0}); }},
        {"the background", [&] { camera->background = Color::Blue(); }},
        {"the screen's size", [&] { Screen::Set(100, 100); }},
        {"a picture taken", [&] { Drawing::CaptureNextFrame([](const Bitmap&) {}); }},
        {"a change that only the device knows of", [&] { Drawing::Invalidate(); }},
    };
    RunFrames();
    for (const auto& [name, change] : changes) {
        // Nothing has changed since the last frame drawn, so this one has to be left out.
        // Otherwise the check after the change would pass for the wrong reason.
        RunFrames();
        EXPECT_FALSE(Drawing::DrewFrame()) << "before " << name;
        change();
        RunFrames();
        EXPECT_TRUE(Drawing::DrewFrame()) << name;
        // A device that keeps its picture drew only where the frame changed, which must show what drawing it whole
        // does.
        Capture();
        const Bitmap kept = picture;
        Drawing::Invalidate();
        Capture();
        EXPECT_EQ(kept.bytes, picture.bytes) << name;
    }

    // The time moves on in every frame, and a shader that reads it draws something new each time.
    painted = scanned.Get();
    // The first of these frames is drawn for the new material anyway. Only the second shows that
    // the time counts.
    RunFrames(2);
    EXPECT_TRUE(Drawing::DrewFrame());
}

// The device lets go of what a new scene doesn't draw, and makes it again, texels and all, when it is drawn again.
TEST_F(Pixels, ATextureLetGoIsMadeAgainWhenNextDrawn) {
    const auto square = Square(Color::White());
    for (const Ref<Sprite>&sprite :
         {MakeSprite([](int x, int) { return x < 20 ? kRed : kBlue; }), Assets::Load<Sprite>("fx/barrier_blue")}) {
        square->SetSprite(sprite);
        Capture();
        const Bitmap before = picture;
        // The number is one past the current frame, so even the texture drawn a moment ago counts
        // as unused.
        Drawing::Device()->ForgetUnused(Time::FrameCount() + 1);
        Capture();
        EXPECT_EQ(picture.bytes, before.bytes) << sprite->Name();
    }
}

// On a small screen a software rasteriser keeps half the texels of interface art, which must show the same.
TEST_F(Pixels, InterfaceArtShowsTheSameWhateverDetailTheDeviceKeeps) {
    const auto square = Square(Color::White());
    // 40 can be halved evenly, while 41 leaves a column over, which must not be lost or shift the
    // rest.
    for (const int width : {40, 41}) {
        const Ref<Sprite> sprite = Assets::Create<Sprite>();
        sprite->region = {0, 0, width, 40};
        sprite->pixelsPerUnit = 10;
        sprite->texture = Assets::Create<Texture>(
            "", Texture::Layout{.width = width, .height = 40, .mipLevels = 3, .followsScreen = true});
        const std::span<std::uint8_t> bytes = sprite->texture->Edit(sprite->region);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < width; ++x) {
                const Rgba8 texel = x >= 20 ? kBlue : y < 20 ? kRed : kWhite;
                std::memcpy(&bytes[4 * (y * width + x)], &texel, 4);
            }
        }
        square->SetSprite(sprite);
        Capture();
        // A point 0.15 units inside the right edge. The sprite is centred and width / 10 units
        // wide, so 40 gives 1.85 and 41 gives 1.9.
        const float right = width / 20.0f - 0.15f;
        EXPECT_EQ(ColorAt({-1, -1}), "#f00") << width;
        EXPECT_EQ(ColorAt({-1, 1}), "#fff") << width;
        EXPECT_EQ(ColorAt({1, 0}), "#00f") << width;
        EXPECT_EQ(ColorAt({right, 1.8f}), "#00f") << width;
    }
}

// What moves is drawn again where it was and where it is; the rest of the picture stays as it was drawn.
TEST_F(Pixels, AFrameDrawnOnlyWhereItChangedShowsWhatAWholeOneWould) {
    // With a device that draws every frame whole, the comparison below would set two whole
    // drawings side by side and prove nothing.
    ASSERT_TRUE(Drawing::Device()->KeepsPicture()) << "the tests draw through a software rasteriser";
    const auto back = Square(Color::Blue(), {0, 0, 1});
    // The blue now covers -8 to 8 across and -4 to 4 up, so a square that moves can uncover both
    // the blue and the background.
    back->GetObject().SetLocalScale({4, 2, 1});
    const auto red = Square(Color::Red(), {-6, 2, 0}), green = Square(Color::Green(), {6, -2, 0});
    const std::pair<std::string, std::function<void()>> changes[] = {
        {"a square moved a little", [&] { red->GetObject().SetPosition({-5.7f, 2.1f, 0}); }},
        {"a square moved across the screen", [&] { red->GetObject().SetPosition({7, 3, 0}); }},
        {"a square hidden", [&] { green->SetEnabled(false); }},
        {"a square shown in front of another",
         [&] { green->SetEnabled(true), green->GetObject().SetPosition({0, 0, 0}); }},
        {"two squares far apart moved",
         [&] {
             red->GetObject().SetPosition({-8, -3, 0});
             green->GetObject().SetPosition({8, 3, 0});
         }},
    };
    Capture();
    for (const auto& [name, change] : changes) {
        change();
        Capture();
        const Bitmap kept = picture;
        Drawing::Invalidate();
        Capture();
        EXPECT_EQ(kept.bytes, picture.bytes) << name;
    }
    EXPECT_EQ(ColorAt({-8, -3}), "#f00");
    // Red stood at 5 to 9 across and 1 to 5 up. The point is above the blue, which ends at 4, and
    // left of the green, which now begins at 6, so nothing but the background may show.
    EXPECT_EQ(ColorAt({5.5f, 4.5f}), "#000") << "where the red square was";
}

// Interface art kept at half its texels while the screen was small is made again in full once the window has grown.
TEST_F(Pixels, InterfaceArtIsMadeInFullOnceTheWindowHasGrown) {
    const Ref<Sprite> sprite = Assets::Create<Sprite>();
    sprite->region = {0, 0, 40, 40};
    sprite->pixelsPerUnit = 10;
    sprite->texture =
        Assets::Create<Texture>("", Texture::Layout{.width = 40, .height = 40, .mipLevels = 3, .followsScreen = true});
    const std::span<std::uint8_t> bytes = sprite->texture->Edit(sprite->region);
    // A pattern of single texels can't survive halving, so it tells the two levels of detail
    // apart.
    for (int i = 0; i < 40 * 40; ++i) std::memcpy(&bytes[4 * i], (i % 40 + i / 40) % 2 ? &kRed : &kBlue, 4);
    Square(Color::White())->SetSprite(sprite);
    Capture();
    EXPECT_EQ(ColorAt({0.05f, 0.05f}), "#808") << "half the texels: each the mean of two red and two blue";

    // The height sets the scale: 1000 pixels for 10 units make 100 a unit. The width then shows
    // only 2 units, enough for points this near the middle.
    window.Resize({200, 1000});
    Capture();
    // A texel is ten pixels now, and the pixels nearest its middle show it with a little of its neighbours.
    const auto red = [&](Vec2 world) {
        const Vec2 screen = camera->WorldToScreen(world).XY();
        return picture.Pixel(FloorToInt(screen.x), FloorToInt(screen.y))[0];
    };
    // The first point lies in texel (20, 20), whose even sum makes it blue, the next in (21, 20),
    // which is red, and the last in (21, 21), blue again. The limits allow the neighbours a share
    // of about 32 in 255.
    EXPECT_LT(red({0.05f, 0.05f}), 32);
    EXPECT_GT(red({0.15f, 0.05f}), 223);
    EXPECT_LT(red({0.15f, 0.15f}), 32);
}

TEST_F(Pixels, AnOwnMaterialOrAPropertyBlockChangesOneRendererOnly) {
    const auto shared = Assets::Create<Material>();
    const auto plain = Square(Color::White(), {-5, 0, 0}), own = Square(Color::White()),
               block = Square(Color::White(), {5, 0, 0});
    for (const auto& square : {plain, own, block}) square->SetSharedMaterial(shared);
    own->OwnMaterial()->SetMainColor(Color::Green());
    PropertyBlock properties;
    properties.SetColor("_Color", Color::Blue());
    block->SetPropertyBlock(properties);
    // Comes after the other two have their colours. Plain follows the shared material, own has
    // parted from it, and the block's value wins over it.
    shared->SetMainColor(Color::Red());
    EXPECT_EQ(Centre(), "#0f0");
    EXPECT_EQ(ColorAt({-5, 0}), "#f00");
    EXPECT_EQ(ColorAt({5, 0}), "#00f");
}

TEST_F(Pixels, ACraterCutJustBeforeDrawingShowsInThatFrame) {
    const auto ground =
        Spawn(R"({"scale": 8, "components": {"MeshRenderer": {"mesh": "quad", "material": "Terrain"}}})")
            ->GetComponent<MeshRenderer>();
    // Seven one-byte texels make a row that is no multiple of four bytes, so an upload that took
    // the rows to be padded would put the craters in the wrong place.
    const auto mask = Assets::Create<Texture>("", Texture::Layout{7, 7, Texture::Format::Alpha});
    std::ranges::fill(mask->Edit({0, 0, 7, 7}), 255);
    ground->OwnMaterial()->SetMainTexture(white->texture);
    ground->OwnMaterial()->SetTexture("_AlphaTex", mask);
    ground->OwnMaterial()->SetFloat("_AlphaSharpness", 8);
    ground->OwnMaterial()->SetFloat("_OutlineWidth", 0);
    EXPECT_EQ(Centre(), "#fff");

    // Runs inside the frame about to be drawn, so the edits have to be uploaded before that
    // frame's own draw and not with the next.
    ground->onBeforeDraw.Add(ground, [mask] {
        // The region says what changed, but the index counts from the start of the whole texture.
        // On a quad 8 units wide, texel (5, 1) has its middle at -4 + 5.5 * 8 / 7 = 2.3 across and
        // -4 + 1.5 * 8 / 7 = -2.3 up.
        mask->Edit({5, 1, 1, 1})[1 * 7 + 5] = 0;
        mask->Edit({3, 3, 1, 1})[3 * 7 + 3] = 0;
        mask->Edit({})[5 * 7 + 1] = 0;  // Not announced, so it proves that only a part is uploaded.
    });
    EXPECT_EQ(Centre(), "#000");
    EXPECT_EQ(ColorAt({2.3f, -2.3f}), "#000");
    // Texel (5, 5) would be the one cut if the rows were uploaded upside down.
    EXPECT_EQ(ColorAt({2.3f, 2.3f}), "#fff");
    EXPECT_EQ(ColorAt({-2.3f, 2.3f}), "#fff");
}

TEST_F(Pixels, EachParallaxLayerHasItsOwnScaleAndOffset) {
    const auto stripe = [](Rgba8 color) {
        // The stripe fills the second quarter of the width. The rest is transparent, so the layers
        // behind show through.
        return MakeSprite([=](int x, int) { return x >= 10 && x < 20 ? color : Rgba8(); })->texture;
    };
    const auto material = Assets::Create<Material>("", Assets::Load<Shader>("parallax"));
    material->SetMainTexture(white->texture);
    material->SetTexture("_MiddleTex", stripe(kRed));
    // The offset is added to the coordinate: u - 0.5 lies in the stripe's 0.25 to 0.5 for u from
    // 0.75 to 1, which is x from 1 to 2.
    material->SetTextureOffset("_MiddleTex", {-0.5f, 0});
    material->SetTexture("_NearTex", stripe(kBlue));
    // The scale multiplies it: 2u lies in the stripe for u from 0.125 to 0.25, which is x from
    // -1.5 to -1, half as wide as unscaled.
    material->SetTextureScale("_NearTex", {2, 1});
    Square(Color::White())->SetSharedMaterial(material);
    EXPECT_EQ(Centre(), "#fff");
    EXPECT_EQ(ColorAt({1.5f, 0}), "#f00");
    EXPECT_EQ(ColorAt({-1.25f, 0}), "#00f");
}

TEST_F(Pixels, TheCardMaterialReadsTheTintAsHueSaturationAndValue) {
    const auto card = Square({});
    card->SetSprite(MakeSprite([](int, int) { return Rgba8(0xcc, 0x66, 0x22, 255); }));
    card->SetSharedMaterial(Assets::Load<Material>("Hsv"));
    // The first tint leaves the colour as it is. From there, no saturation gives grey, half the
    // value halves each channel (cc to 66), and a third of a turn in hue hands red's amount to
    // green, green's to blue and blue's to red.
    const std::pair<Color, std::string> cases[] = {{{0, 0.5f, 0.5f}, "#c62"},
                                                   {{0, 0, 0.5f}, "#777"},
                                                   {{0, 0.5f, 0.25f}, "#631"},
                                                   {{1 / 3.0f, 0.5f, 0.5f}, "#2c6"}};
    for (const auto& [tint, color] : cases) {
        card->SetColor(tint);
        EXPECT_EQ(Centre(), color);
    }
}

TEST_F(Pixels, TheRadialFillEmptiesClockwiseAndTheScanFollowsTheScreenHeight) {
    const auto dial = Square(Color::Red());
    dial->SetSharedMaterial(Assets::Load<Material>("RadialFill"));
    // A quarter is gone, beginning at the top, so the upper right is empty. The other way round it
    // would be the upper left.
    dial->OwnMaterial()->SetFloat("_Cutoff", 0.25f);
    const auto tower = Square(Color::Red(), {6, 2, 0});
    tower->SetSharedMaterial(Assets::Load<Material>("Scan"));
    // 0.7 of the screen's height is y = -5 + 7 = 2, between the two points checked. Measured on
    // the square itself, which spans 0 to 4, the limit would be 2.8, and both would be plain red.
    tower->OwnMaterial()->SetFloat("_OverlayRatio", 0.7f);
    Capture();
    EXPECT_EQ(ColorAt({1, 1}), "#000");
    EXPECT_EQ(ColorAt({1, -1}), "#f00");
    EXPECT_EQ(ColorAt({-1, 1}), "#f00");
    EXPECT_EQ(ColorAt({6, 1.5f}), "#f00");
    EXPECT_THAT(ColorAt({6, 2.5f}), testing::MatchesRegex("#[12].[5-9a-c]"));
}

TEST_F(Pixels, EveryShaderCompilesAndABrokenOneIsReportedOnce) {
    WriteContent("shaders/broken.glsl", "vec4 Shade() { return nonsense; }");
    std::vector<std::string> names{"broken"};
    for (const auto& file : ListFiles(Paths::Content() / "shaders", ".glsl")) names.push_back(file.stem());
    for (const std::string& name : names) {
        const Ref<Shader> shader = Assets::Load<Shader>(name);
        ASSERT_TRUE(shader) << name;
        Square(Color::White())->SetSharedMaterial(Assets::Create<Material>(name, shader));
    }
    // Two frames use the broken shader, so a device that reported it in each would leave two
    // errors. A fault in one of the other shaders would add an entry too and fail the test.
    RunFrames(2);
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::AllOf(HasSubstr("broken"), HasSubstr("nonsense"))));
}

TEST_F(Pixels, ATrailFollowsFadesClearsAndOutlivesItsMissile) {
    const Ref<Object> missile = Spawn(R"({"position": [-8, 0], "children": {"Trail": {"components": {
        "TrailRenderer": {"seconds": 0.5, "width": 1, "color": "#f00"}}}}})");
    const auto trail = missile->GetComponent<TrailRenderer>(Reach::Children);
    const auto fly = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            missile->SetPosition(missile->Position() + Vec3(0.2f, 0, 0));
            Capture();
        }
    };
    // Forty steps of 0.2 bring the missile from -8 to 0. Half a second of trail must then end
    // between 5.5 and 6.5 units behind it, about thirty frames of flight.
    fly(40);
    EXPECT_EQ(ColorAt({-5.5f, 0}), "#f00");
    EXPECT_EQ(ColorAt({-6.5f, 0}), "#000");

    // What was drawn before must go at once, while the trail goes on from here: ten more steps
    // cover 0 to 2.
    trail->Clear();
    fly(10);
    EXPECT_EQ(ColorAt({-1, 0}), "#000");
    // Has to come before Destroy, because the trail sits on a child of the missile.
    trail->Detach();
    Destroy(missile);
    Capture();
    EXPECT_EQ(ColorAt({1, 0}), "#f00");
    // Longer than the trail's 0.5 seconds, after which it must have removed itself.
    RunFor(0.6);
    EXPECT_FALSE(trail);
}

TEST_F(Pixels, ParticlesAimedAlongForwardFlyThatWayAndStayInTheWorld) {
    const Ref<Object> effect =
        Spawn(R"({"components": {"ParticleSystem": {"sprite": "fx/dot", "color": "#f00", "size": 2,
        "burst": 1, "speed": 6, "spread": 0, "alongForward": true}}})");
    effect->SetRotation(Quat::LookRotation({-1, 0, 0}));
    // At speed 6 half a second takes the particle 3 units along forward, which points to -x. Its
    // size of 2 leaves room for a frame more or less.
    RunFrames(30);
    // Moves only the emitter. A particle tied to it would go up to y = 4 and be missed at (-3, 0).
    effect->SetPosition({0, 4, 0});
    Capture();
    EXPECT_EQ(ColorAt({-3, 0}), "#f00");
    EXPECT_EQ(ColorAt({3, 0}), "#000");
}

TEST_F(Pixels, DebugLinesShowOnlyWhileSwitchedOnAndForTheirTime) {
    // Dropped because drawing is still off: despite its ten seconds it doesn't appear once lines
    // are switched on.
    DebugDraw::Line({-5, 0}, {5, 0}, Color::Red(), 10);
    DebugDraw::SetEnabled(true);
    EXPECT_EQ(Centre(), "#000");
    // Without a time a line lasts for one frame, so the second Centre no longer finds it.
    DebugDraw::Line({-5, 0}, {5, 0}, Color::Red());
    EXPECT_EQ(Centre(), "#f00");
    EXPECT_EQ(Centre(), "#000");
}

}  // namespace
}  // namespace tarnex
