#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/scene/asset.h"

namespace tarnex {

class FontFace;
class Sprite;
class Texture;

/// A typeface, named after its file: "Play-Bold" is Play-Bold.ttf in content/fonts or among the system's fonts.
class Font : public Asset {
public:
    struct GlyphImage {
        Rect quad;  ///< In ems from the pen. Empty for a blank glyph.
        Rect uv;
    };

    static void Describe(Type<Font>& type);

    /// A missing one is none, and is reported once.
    [[nodiscard]] static Ref<Font> Find(std::string_view name);
    [[nodiscard]] static Ref<Font> Default() { return Find("Play-Bold"); }

    /// Without a face, it opens its file when the face is first asked for.
    explicit Font(std::unique_ptr<FontFace> face);
    ~Font() override;

    /// Throws if the file has gone since the font was found.
    [[nodiscard]] const FontFace& Face() const;
    /// Puts the glyph into the atlas when it is first asked for, so a program that never draws bakes nothing.
    [[nodiscard]] const GlyphImage& Image(unsigned glyph);
    /// None before the first `Image`.
    [[nodiscard]] const Ref<Texture>& Atlas() const { return atlas; }

private:
    static Ref<Font> Open(std::string_view name);
    GlyphImage AddToAtlas(unsigned glyph);

    mutable std::unique_ptr<FontFace> face;
    std::unordered_map<unsigned, GlyphImage> images;
    Ref<Texture> atlas;
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
    bool reportedFull = false;
};

/// The pictures that `<sprite>` tags can show, by place in the list or by name.
class SpriteSheet : public Asset {
public:
    struct Entry {
        static void Describe(Type<Entry>& type);

        std::string name;
        Ref<Sprite> sprite;
    };

    static void Describe(Type<SpriteSheet>& type);

    /// The asset "InlineSprites", which every text uses that names no other.
    [[nodiscard]] static Ref<SpriteSheet> Default();

    /// -1 when there is none of that name.
    [[nodiscard]] int IndexOf(std::string_view name) const;
    /// The entry that a tag gives by name or else by index. A missing one is -1, and is reported once.
    [[nodiscard]] int Resolve(int index, std::string_view name) const;
    /// Width over height.
    [[nodiscard]] float Aspect(int index) const;

    std::vector<Entry> sprites;

private:
    mutable std::unordered_set<std::string> reported;
};

}  // namespace tarnex
