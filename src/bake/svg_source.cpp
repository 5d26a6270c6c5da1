/*
 * Reads an SVG file into one sprite for each of its variants, and renders SVG text into a bitmap.
 * The text loses its comments, its root tag is parsed for settings, and shared definitions are
 * merged in, so each sprite carries a complete document and the hash of it. References are checked
 * against that merged text. Rendering is a separate step that needs only the finished text: it
 * goes through rsvg-convert and libpng and ends as bottom-up rows with premultiplied alpha.
 */
#include "bake/svg_source.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "bake/bake_job.h"
#include "base/error.h"
#include "base/files.h"

namespace tarnex {
namespace {

namespace fs = std::filesystem;
constexpr auto kNowhere = std::string::npos;
/// Every OpenGL ES 3 device of the last decade takes textures of this size.
constexpr float kLargestSide = 4096;

/// Blanks the comments, keeping their line breaks so that the renderer's complaints name the right line.
std::string WithoutComments(std::string text) {
    for (std::size_t at = text.find("<!--"); at != kNowhere; at = text.find("<!--", at)) {
        const std::size_t end = text.find("-->", at);
        Check(end != kNowhere, "a comment is never closed");
        // Runs past the closing mark, so the next search starts after this comment. The text keeps
        // its length.
        for (; at < end + 3; ++at) {
            if (text[at] != '\n') text[at] = ' ';
        }
    }
    return text;
}

// Scans the attributes of the first "<svg" in the text. Comments must be blanked beforehand, or a
// tag inside one could be taken for the root.
class RootTag {
public:
    explicit RootTag(const std::string& svg) {
        std::size_t at = svg.find("<svg");
        Check(at != kNowhere, "there is no <svg> tag");
        at += 4;
        while ((at = svg.find_first_not_of(" \t\r\n", at)) != kNowhere && svg[at] != '>' && svg[at] != '/') {
            const std::size_t open = svg.find_first_of("\"'", at);
            // The value ends at the same kind of quote that opened it, so it may hold the other
            // kind, or a ">".
            const std::size_t close = open == kNowhere ? kNowhere : svg.find(svg[open], open + 1);
            Check(close != kNowhere, "the <svg> tag is malformed");
            attributes[svg.substr(at, svg.find_first_of("= ", at) - at)] = svg.substr(open + 1, close - open - 1);
            at = close + 1;
        }
        // A "/" ends the loop too, so a self-closed tag is refused here. ReadSvgSprites needs the
        // closing tag as the place to insert shared definitions.
        Check(at != kNowhere && svg[at] == '>' && svg.rfind("</svg>") != kNowhere, "the <svg> tag is never closed");
        end = at;
    }

    /// Leaves `numbers` as they are when the attribute is absent.
    void Read(const std::string& name, std::span<float> numbers) const {
        if (!attributes.contains(name)) return;
        std::istringstream in(attributes.at(name));
        for (float& number : numbers) in >> number;
        // Saved before the unit is read, because that read fails for a plain "64", which has
        // nothing after its number. In "64px" the unit is "px"; a "%" or a number too many also
        // ends up in the unit and is refused.
        const bool complete = !in.fail();
        std::string unit;
        in >> unit;
        Check(complete && (unit.empty() || unit == "px"),
              name + " must be " + std::to_string(numbers.size()) + " plain number(s)");
    }

    std::vector<std::string> Words(const std::string& name) const {
        std::istringstream in(attributes.contains(name) ? attributes.at(name) : "");
        return {std::istream_iterator<std::string>(in), {}};
    }

    std::map<std::string, std::string> attributes;
    /// Where its ">" is.
    std::size_t end = 0;
};

/// The `<defs>` of a shared file on one line, or nothing if there is no such file.
std::string SharedDefs(const fs::path& file) {
    if (!fs::exists(file)) return {};
    std::string text = WithoutComments(ReadFileOrFail(file));
    const std::size_t begin = text.find("<defs"), end = text.rfind("</defs>");
    Check(begin != kNowhere && end != kNowhere, file.filename().string() + " has no <defs>");
    // One line adds no line breaks to the file it is merged into, so line numbers in the
    // renderer's complaints still fit.
    std::ranges::replace(text, '\n', ' ');
    return text.substr(begin, end - begin) + "</defs>";
}

// Collects what stands between each marker and the next quote or bracket: after "url(#", the text
// "url(#glow)" gives "glow".
std::set<std::string> NamesAfter(const std::string& text, std::initializer_list<std::string_view> markers) {
    std::set<std::string> names;
    for (std::string_view marker : markers) {
        for (std::size_t at = text.find(marker); at != kNowhere; at = text.find(marker, at)) {
            at += marker.size();
            names.insert(text.substr(at, text.find_first_of("\"')", at) - at));
        }
    }
    return names;
}

/// The renderer would silently leave out whatever refers to a misspelt id.
void CheckReferences(const std::string& ownText, const std::string& wholeText) {
    // The ids come from the merged document, so a file may refer to shared definitions. Only the
    // file's own references are checked, not those inside the shared ones.
    const std::set<std::string> ids = NamesAfter(wholeText, {"id=\"", "id='"});
    for (const std::string& name : NamesAfter(ownText, {"url(#", "href=\"#", "href='#"})) {
        Check(ids.contains(name), "nothing has the id \"" + name + "\"");
    }
}

SvgSprite ReadSettings(const RootTag& root) {
    static const std::set<std::string> known{"data-pivot", "data-ppu", "data-border", "data-texture", "data-variants"};
    // A misspelt setting would otherwise be ignored and leave its default in force.
    for (const auto& [name, value] : root.attributes) {
        Check(!name.starts_with("data-") || known.contains(name), "unknown attribute " + name);
    }
    // Read leaves these at 0 when an attribute is absent, so the range check below catches that
    // case too.
    float width = 0, height = 0;
    root.Read("width", {&width, 1});
    root.Read("height", {&height, 1});
    Check(std::min(width, height) >= 1 && std::max(width, height) <= kLargestSide,
          "the <svg> tag needs a width and a height of 1 to 4096 pixels");

    SvgSprite sprite;
    AtlasIndex::Entry& entry = sprite.entry;
    root.Read("data-pivot", entry.pivot);
    root.Read("data-ppu", {&entry.pixelsPerUnit, 1});
    root.Read("data-border", entry.border);
    Check(entry.pixelsPerUnit > 0, "data-ppu must be above 0");
    // Elements 0 and 2 lie across the width, 1 and 3 along the height. Together they may fill the
    // picture but not exceed it.
    Check(entry.border[0] + entry.border[2] <= width && entry.border[1] + entry.border[3] <= height,
          "data-border is larger than the picture");
    for (const std::string& word : root.Words("data-texture")) {
        Check(word == "clamp" || word == "repeat", "data-texture must be \"clamp\" or \"repeat\"");
        sprite.storage = word == "clamp" ? SvgSprite::Storage::Clamped : SvgSprite::Storage::Repeating;
    }
    return sprite;
}

}  // namespace

constexpr std::string_view kPlainVariant = "plain";

std::vector<SvgSprite> ReadSvgSprites(const fs::path& artFolder, const fs::path& file) {
    const fs::path relative = file.lexically_relative(artFolder);
    // The first folder of the relative path also picks the definitions that its files share.
    Check(relative.has_parent_path(), "art must be in a folder, which names its atlas");
    const std::string text = WithoutComments(ReadFileOrFail(file));
    const RootTag root(text);
    const fs::path defs = artFolder / "_defs";

    // Of two equal ids the first counts, so a variant overrides the file, and the file overrides what is shared.
    std::string body = text.substr(root.end + 1);
    // The folder's definitions go before the common ones and so win over them. Both stand at the
    // end, after the file's own.
    body.insert(body.rfind("</svg>"),
                SharedDefs(defs / (relative.begin()->string() + ".svg")) + SharedDefs(defs / "common.svg"));
    // Stops short of the ">", so that the missing namespaces can be added as further attributes.
    std::string head = text.substr(0, root.end);
    if (!root.attributes.contains("xmlns")) head += " xmlns=\"http://www.w3.org/2000/svg\"";
    if (!root.attributes.contains("xmlns:xlink")) head += " xmlns:xlink=\"http://www.w3.org/1999/xlink\"";

    // "plain" bakes the file as it stands, under its own name, beside the variants.
    std::vector<std::string> variants = root.Words("data-variants");
    // A file without variants gets a single empty name, which stands for the file as it is.
    // "plain" is turned into the same empty name, so the loop has one case for both.
    if (variants.empty()) variants.emplace_back();
    std::ranges::replace(variants, std::string(kPlainVariant), std::string());
    // The settings are read once and copied, so the variants differ only in name, text and hash.
    std::vector<SvgSprite> sprites(variants.size(), ReadSettings(root));
    for (std::size_t i = 0; i < variants.size(); ++i) {
        SvgSprite& sprite = sprites[i];
        sprite.file = file;
        // "units/orc.svg" is named "units/orc", and its variant "red" is "units/orc_red".
        sprite.entry.name = fs::path(relative).replace_extension().generic_string();
        std::string variantDefs;
        if (!variants[i].empty()) {
            const std::string defsName = "variant_" + variants[i] + ".svg";
            variantDefs = SharedDefs(defs / defsName);
            Check(!variantDefs.empty(), "there is no _defs/" + defsName);
            sprite.entry.name += "_" + variants[i];
        }
        sprite.svg = head + ">" + variantDefs + body;
        CheckReferences(text, sprite.svg);
        // Hashing the merged text means that an edit to a shared definition changes the hash of
        // each sprite that includes it.
        sprite.hash = ContentHash(sprite.svg);
    }
    return sprites;
}

Bitmap RenderSvg(const std::string& svg) {
    const std::string png = RunTool({"rsvg-convert", "--format=png"}, svg);
    png_image image{.version = PNG_IMAGE_VERSION};
    Check(png_image_begin_read_from_memory(&image, png.data(), png.size()), "rsvg-convert wrote no PNG");
    // Set between the two libpng calls, this makes it convert whatever the PNG holds to four bytes
    // a pixel.
    image.format = PNG_FORMAT_RGBA;
    Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height));
    // A negative stride makes libpng store the bottom row first.
    const int bottomUpStride = -4 * bitmap.width;
    Check(png_image_finish_read(&image, nullptr, bitmap.bytes.data(), bottomUpStride, nullptr),
          "rsvg-convert wrote a damaged PNG");

    for (std::uint8_t *pixel = bitmap.bytes.data(), *end = pixel + bitmap.bytes.size(); pixel < end; pixel += 4) {
        for (int channel = 0; channel < 3; ++channel) {
            // Multiplies colour by alpha; adding 127 rounds to the nearest value. A channel of 100
            // at alpha 99 gives 9900, which becomes 39 where a plain division by 255 gives 38.
            // Alpha itself stays as it is.
            pixel[channel] = static_cast<std::uint8_t>((pixel[channel] * pixel[3] + 127) / 255);
        }
    }
    return bitmap;
}

}  // namespace tarnex
