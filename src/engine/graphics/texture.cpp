/*
 * Finds baked art by name and manages the texels behind it. The part of a name before the slash
 * picks an atlas, whose index leads to an entry and its page; the page becomes a texture on first
 * use, shared by the sprites on it. Texels are read from disk on demand and can be dropped again
 * as long as `bakedFile` is set. Edits clear that path and gather in one rectangle until
 * `TakeChanges` collects it.
 */
#include "engine/graphics/texture.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "base/baked_art.h"
#include "base/files.h"
#include "base/log.h"
#include "engine/graphics/drawing.h"
#include "engine/graphics/graphics_device.h"
#include "engine/scene/engine.h"

namespace tarnex {
namespace {

/// A picture this wide fills the screen and is never drawn small. Without mip levels it loads and draws faster.
constexpr int kBackdropWidth = 1536;
/// The atlases of the interface, whose art is drawn at the canvas's scale.
constexpr std::array<std::string_view, 4> kInterfaceAtlases{"cards", "icons", "menu", "ui"};

std::size_t BytesPerTexel(const Texture::Layout& layout) { return layout.format == Texture::Format::Alpha ? 1 : 4; }

/// One folder of baked art. Its pages become textures when one of their sprites is first asked for.
class Atlas {
public:
    static Atlas& Of(std::string_view spriteName) {
        static std::map<std::string, Atlas, std::less<>> atlases;
        // "cards/ace" gives "cards"; a name without a slash is taken whole. Map nodes don't move,
        // so the returned reference stays good when more atlases are added.
        const std::string name(spriteName.substr(0, spriteName.find('/')));
        return atlases.try_emplace(name, name).first->second;
    }

    explicit Atlas(const std::string& name)
        : folder(Paths::Baked() / "art" / name),
          followsScreen(std::ranges::find(kInterfaceAtlases, name) != kInterfaceAtlases.end()) {
        // Without an index file the atlas stays empty, and each lookup in it ends as a missing
        // image.
        if (const auto text = ReadFile(folder / "index")) index = AtlasIndex::FromText(*text);
        pages.resize(index.pages.size());
    }

    const AtlasIndex::Entry* Find(std::string_view name) const {
        const auto found = std::ranges::find(index.entries, name, &AtlasIndex::Entry::name);
        return found == index.entries.end() ? nullptr : &*found;
    }

    Ref<Texture> PageOf(const AtlasIndex::Entry& entry) {
        Ref<Texture>& texture = At(pages, entry.page);
        if (!texture) {
            const AtlasIndex::Page& page = index.pages[entry.page];
            // Width alone doesn't make a backdrop: a wide page whose art starts at x 2 is padded
            // and keeps its mip levels.
            const bool backdrop = entry.x == 0 && page.width >= kBackdropWidth;
            const Texture::Layout layout{
                page.width,   page.height, Texture::Format::Rgba, page.repeat, backdrop ? 0 : AtlasIndex::kMipLevels,
                followsScreen};
            // The texture takes the name of whichever entry asks first; later entries on the page
            // get the same texture.
            texture = Assets::Create<Texture>(entry.name, layout, AtlasIndex::PageFile(folder, entry.page));
        }
        return texture;
    }

private:
    std::filesystem::path folder;
    bool followsScreen;
    AtlasIndex index;
    std::vector<Ref<Texture>> pages;
};

std::set<std::string, std::less<>> reportedMissing;
// After a reset, a name that is still missing is reported once more.
const FrameTask kReset(Phase::Reset, [] { reportedMissing.clear(); });

// Returns null so that loaders can report and return in one step. Sprites and textures share the
// set of names, so one that failed as either stays quiet as the other. An empty name counts as no
// image and gives no warning.
std::nullptr_t ReportMissing(std::string_view name, std::string_view hint = {}) {
    if (!name.empty() && reportedMissing.emplace(name).second) {
        EngineLog::Warning("There is no image " + std::string(name) + std::string(hint));
    }
    return nullptr;
}

Ref<Sprite> LoadSprite(std::string_view name) {
    Atlas& atlas = Atlas::Of(name);
    const AtlasIndex::Entry* entry = atlas.Find(name);
    if (!entry) return ReportMissing(name);
    const Ref<Sprite> sprite = Assets::Create<Sprite>(entry->name);
    sprite->texture = atlas.PageOf(*entry);
    sprite->region = {entry->x, entry->y, entry->width, entry->height};
    sprite->pivot = {entry->pivot[0], entry->pivot[1]};
    sprite->pixelsPerUnit = entry->pixelsPerUnit;
    sprite->border = {entry->border[0], entry->border[1], entry->border[2], entry->border[3]};
    return sprite;
}

/// Only art that has a texture to itself, which is the art without padding, can be used as one.
Ref<Texture> LoadTexture(std::string_view name) {
    Atlas& atlas = Atlas::Of(name);
    const AtlasIndex::Entry* entry = atlas.Find(name);
    if (!entry) return ReportMissing(name);
    if (entry->x != 0) return ReportMissing(name, " with a texture of its own: give its <svg> a data-texture");
    return atlas.PageOf(*entry);
}

}  // namespace

TARNEX_REGISTER(Texture);

void Texture::Describe(Type<Texture>& type) { type.Source<&LoadTexture>(); }

Texture::Texture(const Layout& layout) : Texture(layout, {}) {}

Texture::Texture(const Layout& layout, std::filesystem::path bakedFile)
    : layout(layout), bakedFile(std::move(bakedFile)) {
    Check(layout.width >= 0 && layout.height >= 0, "a texture can't have a negative size");
}

Texture::~Texture() {
    if (GraphicsDevice* device = Drawing::Device()) device->Forget(*this);
    Drawing::Invalidate();
}

std::span<const std::uint8_t> Texture::Texels() const {
    if (texels.empty() && !bakedFile.empty()) {
        try {
            texels = Bitmap::Unpack(ReadFileOrFail(bakedFile)).bytes;
        } catch (const Failure& failure) {
            EngineLog::Warning("The image " + Name() + " is left blank: " + failure.what());
            // Without the path the failed read isn't tried again, and `DropTexels` keeps the blank
            // texels.
            bakedFile.clear();
        }
    }
    // Fills a new or unreadable texture with zeros, which is transparent, and holds the buffer to
    // the layout's size whatever the file contained. The byte count comes first so that the
    // product is computed as `std::size_t`, not `int`.
    texels.resize(BytesPerTexel(layout) * layout.width * layout.height);
    return texels;
}

std::uint8_t Texture::AlphaAt(int x, int y) const {
    // Loads the texels if need be. A texture of no size returns here, before the clamps below
    // would get an upper bound of -1.
    if (texels.empty() && Texels().empty()) return 0;
    const std::size_t row = Clamp(y, 0, layout.height - 1), column = Clamp(x, 0, layout.width - 1);
    // Takes the texel's last byte, which is alpha in both formats. In an RGBA texture 4 wide, (1,
    // 2) is texel 9 and gives byte 39; in an alpha texture it gives byte 9.
    return texels[(row * layout.width + column + 1) * BytesPerTexel(layout) - 1];
}

std::span<std::uint8_t> Texture::Edit(const TexelRect& changed) {
    // Must come before the path is cleared, or a baked picture would be lost and edited as a
    // blank. From then on memory holds the only copy, even if `changed` is empty.
    Texels();
    bakedFile.clear();
    if (changed.Empty()) return texels;
    Drawing::Invalidate();
    // With nothing pending, `changed` stands in for the earlier part, since an empty rectangle at
    // 0 would stretch the union to the corner. The union is one box clipped to the texture: x 2 to
    // 5 and x 6 to 8 become x 2 with width 6.
    const TexelRect earlier = changes.Empty() ? changed : changes;
    const int left = std::max(0, std::min(earlier.x, changed.x)), bottom = std::max(0, std::min(earlier.y, changed.y));
    const int right = std::min(layout.width, std::max(earlier.x + earlier.width, changed.x + changed.width));
    const int top = std::min(layout.height, std::max(earlier.y + earlier.height, changed.y + changed.height));
    changes = {left, bottom, right - left, top - bottom};
    return texels;
}

TexelRect Texture::TakeChanges() const { return std::exchange(changes, {}); }

void Texture::DropTexels() const {
    // Assigning a new vector gives the memory back, where `clear` would keep the capacity. Spans
    // handed out earlier end here.
    if (!bakedFile.empty()) texels = std::vector<std::uint8_t>();
}

TARNEX_REGISTER(Sprite);

void Sprite::Describe(Type<Sprite>& type) { type.Source<&LoadSprite>(); }

Rect Sprite::Uv() const {
    if (!texture) return {0, 0, 1, 1};
    const Vec2 size(texture->Width(), texture->Height());
    // A region 64 wide at x 128 of a 256 wide texture starts at 0.5 and is 0.25 wide.
    return {DivideOrZero(Vec2(region.x, region.y), size), DivideOrZero(PixelSize(), size)};
}

Rect Sprite::LocalRect() const {
    // At 100 pixels per unit, 200 by 100 pixels make 2 by 1 units; a centred pivot puts the corner
    // at (-1, -0.5).
    const Vec2 size = PixelSize() / pixelsPerUnit;
    return {-pivot * size, size};
}

}  // namespace tarnex
