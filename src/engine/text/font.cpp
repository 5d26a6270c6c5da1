/*
 * Finds and opens font files, packs glyph images into one atlas texture per font, and looks up the
 * pictures of inline sprites. A glyph's first request bakes it from the face, copies it into the
 * atlas and caches where it went; later requests only read the cache. Names that can't be found
 * are remembered, so each is warned about once.
 */
#include "engine/text/font.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "base/log.h"
#include "engine/graphics/texture.h"
#include "engine/scene/content.h"
#include "engine/text/font_face.h"

namespace tarnex {
namespace {

/// Holds some 500 glyphs.
constexpr int kGlyphAtlasSize = 2048;

// The content's own fonts win over the system's. The error code keeps an unreadable folder from
// throwing; the search then ends with nothing found.
std::optional<std::filesystem::path> FindFontFile(const std::string& fileName) {
    if (auto own = Content::FindFile("fonts/" + fileName)) return own;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry("/usr/share/fonts", error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().filename() == fileName) return entry->path();
    }
    return std::nullopt;
}

std::unique_ptr<FontFace> OpenFace(std::string_view name) {
    const auto file = FindFontFile(std::string(name) + ".ttf");
    return file ? FontFace::Open(file->string()) : nullptr;
}

}  // namespace

TARNEX_REGISTER(Font);
TARNEX_REGISTER(SpriteSheet);

void Font::Describe(Type<Font>& type) { type.Source<&Font::Open>(); }

Font::Font(std::unique_ptr<FontFace> face) : face(std::move(face)) {}
Font::~Font() = default;

Ref<Font> Font::Open(std::string_view name) {
    // A server measures no text unless a rule asks it to, so it reads the file only then. The content check has
    // refused any font that is missing.
    if (Content::ForServer()) return Assets::Create<Font>(std::string(name), nullptr);
    std::unique_ptr<FontFace> face = OpenFace(name);
    return face ? Assets::Create<Font>(std::string(name), std::move(face)) : nullptr;
}

const FontFace& Font::Face() const {
    if (!face) {
        // A failed opening leaves the face null, so the next call tries again.
        face = OpenFace(Name());
        Check(face != nullptr, "The font " + Name() + " can't be read.");
    }
    return *face;
}

Ref<Font> Font::Find(std::string_view name) {
    // A name in here is refused from then on, even if its file turns up while the program runs.
    static std::set<std::string, std::less<>> missing;
    if (missing.contains(name)) return nullptr;
    Ref<Font> font = Assets::Load<Font>(name);
    if (!font) EngineLog::Warning("Missing font '" + *missing.emplace(name).first + "'");
    return font;
}

const Font::GlyphImage& Font::Image(unsigned glyph) {
    const auto [entry, isNew] = images.try_emplace(glyph);
    // Blank results are cached as well, so a space or a glyph that found no room is not baked
    // again. References stay valid as the map grows, since it never moves its elements.
    if (isNew) entry->second = AddToAtlas(glyph);
    return entry->second;
}

// Fills the atlas in shelves: glyphs go left to right, and each shelf is as tall as its tallest
// glyph.
Font::GlyphImage Font::AddToAtlas(unsigned glyph) {
    if (!atlas) {
        atlas =
            Assets::Create<Texture>(Name(), Texture::Layout{kGlyphAtlasSize, kGlyphAtlasSize, Texture::Format::Alpha});
    }
    const DistanceField field = Face().Bake(glyph);
    if (field.texels.empty()) return {};

    // At shelfX 2000 a glyph 60 wide would end at 2060, past 2048, so it starts a new shelf at x
    // 0, below the tallest glyph of the last one.
    if (shelfX + field.width > kGlyphAtlasSize) {
        shelfX = 0;
        shelfY += std::exchange(shelfHeight, 0);
    }
    if (field.width > kGlyphAtlasSize || shelfY + field.height > kGlyphAtlasSize) {
        if (!std::exchange(reportedFull, true)) EngineLog::Warning("No room for more glyphs of font '" + Name() + "'");
        return {};
    }
    const TexelRect place{shelfX, shelfY, field.width, field.height};
    shelfX += field.width;
    shelfHeight = std::max(shelfHeight, field.height);

    const std::span<std::uint8_t> texels = atlas->Edit(place);
    for (int row = 0; row < field.height; ++row) {
        // The span is indexed from the atlas's corner, not the place's. For a place at (100, 40),
        // row 2 starts at 42 * 2048 + 100 = 86116.
        std::copy_n(&field.texels[row * field.width], field.width,
                    &texels[(place.y + row) * kGlyphAtlasSize + place.x]);
    }
    const Vec2 size(field.width, field.height);
    constexpr float kEm = DistanceField::kTexelsPerEm;
    // The quad is in ems and the uv in fractions of the atlas: a left of -16 texels becomes -16 /
    // 80 = -0.2 em.
    return {.quad = {Vec2(field.left, field.bottom) / kEm, size / kEm},
            .uv = {Vec2(place.x, place.y) / kGlyphAtlasSize, size / kGlyphAtlasSize}};
}

void SpriteSheet::Entry::Describe(Type<Entry>& type) {
    type.Field<&Entry::name>("name").Field<&Entry::sprite>("sprite");
}

void SpriteSheet::Describe(Type<SpriteSheet>& type) { type.Field<&SpriteSheet::sprites>("sprites"); }

Ref<SpriteSheet> SpriteSheet::Default() { return Assets::Load<SpriteSheet>("InlineSprites"); }

int SpriteSheet::IndexOf(std::string_view name) const {
    const auto found = std::ranges::find(sprites, name, &Entry::name);
    return found == sprites.end() ? -1 : static_cast<int>(found - sprites.begin());
}

int SpriteSheet::Resolve(int index, std::string_view name) const {
    const int found = name.empty() ? index : IndexOf(name);
    // A name overrides the index, and an entry whose sprite is unset counts as missing.
    if (found >= 0 && found < std::ssize(sprites) && sprites[found].sprite) return found;
    const auto [wanted, isNew] = reported.insert(name.empty() ? std::to_string(index) : std::string(name));
    if (isNew) EngineLog::Warning("Missing inline sprite '" + *wanted + "' in " + Name());
    return -1;
}

float SpriteSheet::Aspect(int index) const {
    // The index must be one that `Resolve` accepted, because the sprite is used without a null
    // check.
    const Vec2 size = At(sprites, index).sprite->PixelSize();
    return DivideOrZero(size.x, size.y);
}

}  // namespace tarnex
