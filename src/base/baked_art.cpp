/*
 * Turns bitmaps and atlas indexes into the bytes kept on disk, and back. A bitmap becomes a fixed
 * header and one zlib stream; an index becomes text, with the counts first, then the pages, then
 * the entries. Each reader takes its fields in exactly the order its writer puts them, so the two
 * must change together.
 */
#include "base/baked_art.h"

#include <zlib.h>

#include <cstring>
#include <iomanip>
#include <sstream>

#include "base/error.h"

namespace tarnex {
namespace {

// Copied to and from the packed bytes as it lies in memory, so the order and width of its fields
// are the file format.
struct PackedHeader {
    std::array<char, 4> magic{'T', 'E', 'X', '1'};
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Bounds what Unpack allocates on the word of a header: at most 16384 * 16384 * 4 bytes, which is
// 1 GiB.
constexpr int kLargestSide = 16384;

}  // namespace

std::string Bitmap::Pack() const {
    const PackedHeader header{.width = width, .height = height};
    // Goes in as the room available, here zlib's worst case, and comes out as the length used, to
    // which `packed` is then cut.
    uLongf size = compressBound(bytes.size());
    std::string packed(sizeof header + size, '\0');
    std::memcpy(packed.data(), &header, sizeof header);
    auto* out = reinterpret_cast<Bytef*>(packed.data() + sizeof header);
    Check(compress2(out, &size, bytes.data(), bytes.size(), Z_BEST_SPEED) == Z_OK, "could not compress an image");
    packed.resize(sizeof header + size);
    return packed;
}

Bitmap Bitmap::Unpack(std::string_view packed) {
    PackedHeader header;
    Check(packed.size() > sizeof header, "the baked image is cut short");
    std::memcpy(&header, packed.data(), sizeof header);
    Check(header.magic == PackedHeader().magic && header.width > 0 && header.width <= kLargestSide &&
              header.height > 0 && header.height <= kLargestSide,
          "not a baked image");
    packed.remove_prefix(sizeof header);

    Bitmap bitmap(header.width, header.height);
    uLongf size = bitmap.bytes.size();
    const int result =
        uncompress(bitmap.bytes.data(), &size, reinterpret_cast<const Bytef*>(packed.data()), packed.size());
    // A stream that ends early still gives Z_OK, so the length counts too: a 2 by 2 image must
    // yield exactly 16 bytes.
    Check(result == Z_OK && size == bitmap.bytes.size(), "the baked image is damaged");
    return bitmap;
}

std::string AtlasIndex::ToText() const {
    std::ostringstream out;
    // Nine significant digits bring every float back unchanged. The hash is written without
    // quotes, so it must be one word and not empty, or the counts after it are misread.
    out << std::setprecision(9) << sourceHash << ' ' << pages.size() << ' ' << entries.size() << '\n';
    for (const Page& page : pages) out << page.width << ' ' << page.height << ' ' << page.repeat << '\n';
    for (const Entry& entry : entries) {
        out << std::quoted(entry.name) << ' ' << entry.page << ' ' << entry.x << ' ' << entry.y << ' ' << entry.width
            << ' ' << entry.height << ' ' << entry.pivot[0] << ' ' << entry.pivot[1] << ' ' << entry.pixelsPerUnit;
        for (float side : entry.border) out << ' ' << side;
        out << '\n';
    }
    return out.str();
}

AtlasIndex AtlasIndex::FromText(const std::string& text) {
    std::istringstream in(text);
    AtlasIndex index;
    std::size_t pageCount = 0, entryCount = 0;
    in >> index.sourceHash >> pageCount >> entryCount;
    // Grows entry by entry and stops at the first failed read, so a damaged count can't reserve
    // memory up front.
    while (in && index.pages.size() < pageCount) {
        Page& page = index.pages.emplace_back();
        in >> page.width >> page.height >> page.repeat;
    }
    while (in && index.entries.size() < entryCount) {
        Entry& entry = index.entries.emplace_back();
        in >> std::quoted(entry.name) >> entry.page >> entry.x >> entry.y >> entry.width >> entry.height >>
            entry.pivot[0] >> entry.pivot[1] >> entry.pixelsPerUnit;
        for (float& side : entry.border) in >> side;
    }
    Check(!in.fail(), "the atlas index is damaged");
    return index;
}

std::filesystem::path AtlasIndex::PageFile(const std::filesystem::path& atlasFolder, int page) {
    return atlasFolder / (std::to_string(page) + ".tex");
}

}  // namespace tarnex
