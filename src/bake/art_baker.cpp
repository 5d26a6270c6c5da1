/*
 * Bakes the SVG sprites under `art` into texture pages, with one output folder and one index for
 * each atlas. Sprites are read and grouped into atlases, each with a hash of its sources; atlases
 * whose index already carries that hash are skipped. For the rest, sprites missing from the cache
 * are rendered first, then each atlas is packed from the cached bitmaps. An error on the way stops
 * the bake before packing.
 */
#include "bake/art_baker.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "bake/bake_job.h"
#include "bake/svg_source.h"
#include "base/error.h"
#include "base/files.h"

namespace tarnex {
namespace {

namespace fs = std::filesystem;

/// Change it with anything that makes the same sources bake differently.
constexpr std::string_view kRecipe = "art-1";
constexpr int kPageSide = 2048;
constexpr int kPadding = AtlasIndex::kPadding;

// The hash covers the recipe and the name and hash of each sprite in order, so adding, removing,
// renaming or changing one bakes the atlas again.
struct Atlas {
    std::string name;
    std::vector<SvgSprite> sprites;
    std::string hash;
};

// The recipe is a folder of its own, so a new recipe finds none of the old files. Sprites with the
// same hash share one file.
fs::path CachedFile(const BakeJob& job, const SvgSprite& sprite) {
    return job.cache / kRecipe / (sprite.hash + ".tex");
}

Bitmap RenderIntoCache(const BakeJob& job, const SvgSprite& sprite) {
    Bitmap bitmap = RenderSvg(sprite.svg);
    WriteFileAtomically(CachedFile(job, sprite), bitmap.Pack(), FileKind::Derived);
    return bitmap;
}

/// A cached file that a crash has damaged must not fail every later build.
Bitmap Rendered(const BakeJob& job, const SvgSprite& sprite) {
    // A file that is missing ends up here as well as one that does not unpack, and both are
    // rendered anew.
    try {
        return Bitmap::Unpack(ReadFileOrFail(CachedFile(job, sprite)));
    } catch (const Failure&) {
        return RenderIntoCache(job, sprite);
    }
}

std::vector<Atlas> ReadAtlases(BakeJob& job) {
    const fs::path art = job.content / "art";
    std::vector<fs::path> files = ListFiles(art, ".svg");
    std::erase_if(files, [&](const fs::path& file) { return file.parent_path() == art / "_defs"; });
    // Each file has its own slot, so the sprites come out in the order of `files`, whatever order
    // the job runs them in.
    std::vector<std::vector<SvgSprite>> read(files.size());
    job.ForEach(
        files.size(), [&](std::size_t i) { return files[i].string(); },
        [&](std::size_t i) { read[i] = ReadSvgSprites(art, files[i]); });

    std::vector<Atlas> atlases;
    std::set<std::string> names;
    for (std::vector<SvgSprite>& variants : read) {
        for (SvgSprite& sprite : variants) {
            const std::string& name = sprite.entry.name;
            // Reported rather than thrown, so that one bake shows all clashes.
            if (!names.insert(name).second) job.AddError(sprite.file.string(), "two sprites are named " + name);
            // "ui/button" belongs to the atlas "ui"; a name without a slash is an atlas by itself.
            const std::string atlasName = name.substr(0, name.find('/'));
            // Only the last atlas is compared, so the sprites of one atlas must follow each other
            // in the order of the files.
            if (atlases.empty() || atlases.back().name != atlasName)
                atlases.push_back({atlasName, {}, std::string(kRecipe)});
            atlases.back().hash = ContentHash(atlases.back().hash + name + sprite.hash);
            atlases.back().sprites.push_back(std::move(sprite));
        }
    }
    return atlases;
}

// Rounds up to a multiple of the padding and adds the padding on both sides: with a padding of 4,
// a side of 10 becomes 12 and its cell 20.
int CellSide(int side) { return (side + kPadding - 1) / kPadding * kPadding + 2 * kPadding; }

/// Fills the sprite's whole cell, repeating its edge pixels outwards.
void CopyPadded(const Bitmap& sprite, int left, int bottom, Bitmap& page) {
    // With a padding of 4 and a height of 10, `y` runs from -4 to 15: rows below 0 repeat row 0,
    // and rows from 10 on repeat row 9.
    for (int y = -kPadding; y < CellSide(sprite.height) - kPadding; ++y) {
        const int row = std::clamp(y, 0, sprite.height - 1);
        for (int x = -kPadding; x < CellSide(sprite.width) - kPadding; ++x) {
            const int column = std::clamp(x, 0, sprite.width - 1);
            std::memcpy(page.Pixel(left + x, bottom + y).data(), sprite.Pixel(column, row).data(), 4);
        }
    }
}

/// Puts the entries on shelves, tallest first, and adds the pages that this takes.
void Shelve(std::vector<AtlasIndex::Entry*> entries, std::vector<AtlasIndex::Page>& pages) {
    struct Shelf {
        int page, bottom, used;
    };
    // The first entry on a shelf sets its height, and later ones are no taller, so below only the
    // width needs checking. A stable sort gives the same layout for the same input.
    std::ranges::stable_sort(entries, std::greater(), &AtlasIndex::Entry::height);
    std::vector<Shelf> shelves;
    for (AtlasIndex::Entry* entry : entries) {
        const int width = CellSide(entry->width), height = CellSide(entry->height);
        auto shelf = std::ranges::find_if(shelves, [&](const Shelf& old) { return old.used + width <= kPageSide; });
        if (shelf == shelves.end()) {
            // `pages` may already end with a sprite's own page, which must take no shelf; hence
            // the first shelf always opens a new page.
            if (shelves.empty() || pages.back().height + height > kPageSide) pages.emplace_back();
            // The shelf starts at the page's height so far, so the height may grow only after
            // this.
            shelf = shelves.insert(shelf, {static_cast<int>(pages.size()) - 1, pages.back().height, 0});
            pages.back().height += height;
        }
        entry->page = shelf->page;
        // The position is that of the sprite itself, inside its padding.
        entry->x = shelf->used + kPadding;
        entry->y = shelf->bottom + kPadding;
        shelf->used += width;
        pages[shelf->page].width = std::max(pages[shelf->page].width, shelf->used);
    }
}

void Pack(const BakeJob& job, const Atlas& atlas) {
    const fs::path folder = job.output / "art" / atlas.name;
    // The old index goes first, so an atlas whose packing breaks off counts as outdated at the
    // next bake.
    fs::remove_all(folder);

    AtlasIndex index{.sourceHash = atlas.hash};
    // `shared` points into this vector, and growing it would leave those pointers dangling.
    index.entries.reserve(atlas.sprites.size());
    std::vector<AtlasIndex::Entry*> shared;
    std::vector<Bitmap> sharedBitmaps;
    for (const SvgSprite& sprite : atlas.sprites) {
        Bitmap bitmap = Rendered(job, sprite);
        AtlasIndex::Entry& entry = index.entries.emplace_back(sprite.entry);
        entry.width = bitmap.width;
        entry.height = bitmap.height;
        // Sprites stored in another way, or too large for a shared page, get a page of their own
        // without padding.
        if (sprite.storage == SvgSprite::Storage::Atlas && CellSide(std::max(entry.width, entry.height)) <= kPageSide) {
            shared.push_back(&entry);
            sharedBitmaps.push_back(std::move(bitmap));
        } else {
            entry.page = static_cast<int>(index.pages.size());
            index.pages.push_back({entry.width, entry.height, sprite.storage == SvgSprite::Storage::Repeating});
            WriteFileAtomically(AtlasIndex::PageFile(folder, entry.page), bitmap.Pack(), FileKind::Derived);
        }
    }

    const int firstShared = static_cast<int>(index.pages.size());
    Shelve(shared, index.pages);
    for (int page = firstShared; page < std::ssize(index.pages); ++page) {
        Bitmap bitmap(index.pages[page].width, index.pages[page].height);
        // `Shelve` sorts its own copy of the pointers, so `shared[i]` still belongs to
        // `sharedBitmaps[i]`.
        for (std::size_t i = 0; i < shared.size(); ++i) {
            if (shared[i]->page == page) CopyPadded(sharedBitmaps[i], shared[i]->x, shared[i]->y, bitmap);
        }
        WriteFileAtomically(AtlasIndex::PageFile(folder, page), bitmap.Pack(), FileKind::Derived);
    }
    // Last, because it is what marks the atlas as up to date.
    WriteFileAtomically(folder / "index", index.ToText(), FileKind::Derived);
}

void RemoveStale(const fs::path& folder, const std::vector<Atlas>& atlases) {
    fs::create_directories(folder);
    // The listing is copied before anything is removed, since deleting entries while iterating
    // over the folder may or may not show in the iteration.
    for (const fs::path& old : std::vector<fs::path>(fs::directory_iterator(folder), {})) {
        if (std::ranges::count(atlases, old.filename().string(), &Atlas::name) == 0) fs::remove_all(old);
    }
}

}  // namespace

ArtBakeCounts BakeArt(BakeJob& job) {
    const std::size_t earlierErrors = job.Errors().size();
    std::vector<Atlas> atlases = ReadAtlases(job);
    // This needs the full list: after the next step the atlases that are up to date are gone from
    // it, and their folders would be deleted.
    RemoveStale(job.output / "art", atlases);
    std::erase_if(atlases, [&](const Atlas& atlas) {
        // A missing index reads as empty text, so its atlas is baked.
        return ReadFile(job.output / "art" / atlas.name / "index").value_or("").starts_with(atlas.hash);
    });

    std::vector<const SvgSprite*> uncached;
    std::set<std::string> hashes;
    for (const Atlas& atlas : atlases) {
        for (const SvgSprite& sprite : atlas.sprites) {
            // Sprites with equal hashes are rendered once, so no two tasks write the same cached
            // file.
            if (hashes.insert(sprite.hash).second && !fs::exists(CachedFile(job, sprite))) uncached.push_back(&sprite);
        }
    }
    job.ForEach(
        uncached.size(), [&](std::size_t i) { return uncached[i]->file.string(); },
        [&](std::size_t i) { RenderIntoCache(job, *uncached[i]); });
    // Errors from before this call do not count. Those from reading, clashing names and rendering
    // do.
    if (job.Errors().size() > earlierErrors) return {uncached.size(), 0};

    job.ForEach(
        atlases.size(), [&](std::size_t i) { return (job.content / "art" / atlases[i].name).string(); },
        [&](std::size_t i) { Pack(job, atlases[i]); });
    return {uncached.size(), atlases.size()};
}

}  // namespace tarnex
