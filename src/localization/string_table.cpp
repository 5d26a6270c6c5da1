/*
 * Merges the .csv files under the strings folder of each content root into one table, built on the
 * first Get and kept in a static. Get lists the file names, parses each file into rows, and
 * collects keys and placeholder names from those rows. The Reset phase destroys the table, so a
 * reference from Get must not be kept beyond it.
 */
#include "localization/string_table.h"

#include "base/files.h"
#include "base/strings.h"
#include "engine/scene/content.h"
#include "engine/scene/engine.h"
#include "utilities/text_utilities.h"

namespace tarnex {
namespace {

std::optional<StringTable> loadedTable;
const FrameTask kForgetTable(Phase::Reset, [] { loadedTable.reset(); });

// Names are relative to their root, so a file present under two roots appears once in the set and
// is read once, from the place FindFile gives.
std::set<std::string> TableFileNames() {
    std::set<std::string> names;
    for (const std::filesystem::path& root : Content::Roots()) {
        for (const auto& file : ListFiles(root / "strings", ".csv")) names.insert(file.lexically_relative(root));
    }
    return names;
}

StringTable::File ReadTableFile(const std::string& name) {
    const std::string text = ReadFileOrFail(*Content::FindFile(name));
    // A "\r\n" ending turns into two breaks here; the empty line between them is dropped by the
    // loop below.
    const std::vector<std::string> lines = Split(ReplaceAll(text, "\r", "\n"), '\n');
    StringTable::File file{.name = name};
    for (const std::string& title : StringTable::ParseLine(lines.front())) file.header.push_back(Trim(title));
    for (const std::string& line : std::span(lines).subspan(1)) {
        if (line.empty() || line[0] == '"' || line[0] == '#' || line[0] == ',') continue;
        file.rows.push_back({line, StringTable::ParseLine(line)});
    }
    return file;
}

void CollectNames(const StringTable::Row& row, StringTable& table) {
    table.keys.insert(row.cells.front());
    for (std::size_t column = StringTable::kFirstLanguageColumn; column < row.cells.size(); ++column) {
        const std::string& text = row.cells[column];
        // In "Hi {name}" the brace opens at 3 and closes at 8, so 8 - 3 - 1 = 4 characters are
        // taken: "name".
        for (std::size_t open = text.find('{'); open != text.npos; open = text.find('{', open + 1)) {
            table.placeholders.insert(text.substr(open + 1, text.find('}', open) - open - 1));
        }
    }
}

}  // namespace

const StringTable& StringTable::Get() {
    if (loadedTable) return *loadedTable;
    StringTable table;
    for (const std::string& name : TableFileNames()) {
        for (const Row& row : table.files.emplace_back(ReadTableFile(name)).rows) CollectNames(row, table);
    }
    return loadedTable.emplace(std::move(table));
}

std::vector<std::string> StringTable::ParseLine(std::string_view line) { return SplitNonEscapedNonQuoted(line, ','); }

}  // namespace tarnex
