/*
 * Reads the project's sources at run time and fails when an include breaks the layering.
 * ForEachInclude walks the files under src and passes each include to a visitor. MayInclude then
 * decides by folder, using the row that LayerOf finds in kLayers, while the last two tests match
 * library names by pattern and guard the single header for Beast.
 */
#include <gmock/gmock.h>

#include "base/files.h"
#include "base/strings.h"

namespace tarnex {
namespace {

/// The rows of the table in docs/architecture.md, from the bottom.
const std::vector<std::set<std::string>> kLayers = {
    {"base", "http_tls"},
    {"metagame_rules", "bake"},
    {"engine"},
    {"platform"},
    {"foundation", "events", "utilities"},
    {"ui", "localization", "services"},
    {"battle", "startup", "metagame", "metagame_ui", "tutorial", "devtools"},
    {"server", "backend", "desktop"},
    {"apps"},
};

// Rows count from 0, so "base" gives 0 and "engine" 2; a folder that isn't in the table gives -1.
int LayerOf(const std::string& folder) {
    const auto found = std::ranges::find_if(kLayers, [&](const auto& layer) { return layer.contains(folder); });
    return found == kLayers.end() ? -1 : static_cast<int>(found - kLayers.begin());
}

// The order of the checks matters, as the special cases must return before the general rule at the
// end. For example, "ui" (row 5) may include "events" (row 4) or "services" (row 5), but "events"
// may not include "ui".
bool MayInclude(const std::string& from, const std::string& to) {
    // An unlisted folder is refused on either side, even by itself, so a new folder needs a row in
    // kLayers first.
    if (LayerOf(from) < 0 || LayerOf(to) < 0) return false;
    if (from == to || to == "base" || from == "apps") return true;
    if (from == "backend") return to == "metagame_rules";
    if (from == "desktop") return to == "engine";
    // Folders up to the engine's row get nothing beyond themselves and "base". "bake" and the rows
    // from "server" up are open only to themselves and "apps", which returned earlier.
    if (LayerOf(from) <= LayerOf("engine") || to == "bake" || LayerOf(to) >= LayerOf("server")) return false;
    return LayerOf(to) <= LayerOf(from);
}

/// Calls `visit(file, folder, include)` for every include under src/; the include keeps its opening quote or bracket.
template <class Visitor>
void ForEachInclude(Visitor visit) {
    const std::filesystem::path root = std::filesystem::canonical(Paths::Content()).parent_path() / "src";
    const auto files = ListFiles(root);
    // Without files the visitor would not run and the rules would pass unchecked.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        const std::string name = file.lexically_relative(root);
        for (const std::string& line : Split(ReadFileOrFail(file), '\n')) {
            // For "base/json.h" the folder is "base"; the second word of the line is the include
            // with its delimiter.
            if (line.starts_with("#include ")) visit(name, Split(name, '/').front(), SplitWords(line).at(1));
        }
    }
}

TEST(Layers, IncludesOnlyPointDown) {
    ForEachInclude([](const std::string& file, const std::string& folder, const std::string& include) {
        if (!include.starts_with('"')) return;
        EXPECT_TRUE(MayInclude(folder, Split(include.substr(1), '/').front())) << file << " includes " << include;
    });
}

/// Sets the string type that every file must compile Beast with, so it alone includes Beast. Only sources include it.
constexpr std::string_view kBeastHeader = "base/beast.h";

TEST(Layers, PlatformLibrariesStayInTheDesktopLayerAndHeavyOnesOutOfHeaders) {
    const auto platform = testing::ContainsRegex("^<(SDL|GL|EGL|X11)");
    const auto heavy = testing::ContainsRegex("^<(nlohmann|boost|curl|unicode|enet|box2d|ft2build|freetype|png)");
    ForEachInclude([&](const std::string& file, const std::string& folder, const std::string& include) {
        // Returning here exempts the desktop folder from all three checks, not just the platform
        // one.
        if (folder == "desktop") return;
        EXPECT_THAT(include, testing::Not(platform)) << file;
        // Heavy libraries are barred from headers alone, since whatever includes a header would
        // compile them too; sources may use them freely.
        if (file.ends_with(".h") && file != kBeastHeader) EXPECT_THAT(include, testing::Not(heavy)) << file;
        if (file.ends_with(".h")) EXPECT_NE(include, '"' + std::string(kBeastHeader) + '"') << file;
    });
}

TEST(Layers, BeastIsIncludedThroughItsOneHeader) {
    ForEachInclude([&](const std::string& file, const std::string&, const std::string& include) {
        if (include.starts_with("<boost/beast/")) EXPECT_EQ(file, kBeastHeader) << file << " includes " << include;
    });
}

}  // namespace
}  // namespace tarnex
