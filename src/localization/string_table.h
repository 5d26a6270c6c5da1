#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tarnex {

/// The files of content/strings, cut into cells. They are read as one table, so that each area can keep its own.
struct StringTable {
    /// After the key and a note.
    static constexpr std::size_t kFirstLanguageColumn = 2;

    struct Row {
        std::string line;
        std::vector<std::string> cells;
    };
    struct File {
        std::string name;
        std::vector<std::string> header;
        std::vector<Row> rows;
    };

    /// Read on first use.
    [[nodiscard]] static const StringTable& Get();
    [[nodiscard]] static std::vector<std::string> ParseLine(std::string_view line);

    std::vector<File> files;
    std::set<std::string, std::less<>> keys;
    /// Every name that stands in braces.
    std::set<std::string, std::less<>> placeholders;
};

}  // namespace tarnex
