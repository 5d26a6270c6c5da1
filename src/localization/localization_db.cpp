/*
 * Builds the table of localized texts, by culture and content id, from the string table's files.
 * Load first indexes the ids, then parses each language cell into nodes of plain text,
 * placeholders and references to other ids, and finally refuses references that form a circle. The
 * content check at kCheckStrings loads the same table and then reports gaps that Load itself would
 * bridge with English or a logged error.
 */
#include "localization/localization_db.h"

#include "engine/scene/content.h"
#include "foundation/zb_log.h"
#include "localization/string_table.h"
#include "utilities/text_utilities.h"

namespace tarnex {
namespace {

// Has to match both the heading in the files and the name of the LanguageId asset, as it is
// compared with the one and looks up the other.
constexpr std::string_view kEnglishColumn = "English";
constexpr std::string_view kEmptyStringKey = "EmptyString";

// Takes off all quotes at both ends, however many there are, and leaves those inside the text
// alone.
std::string_view WithoutOuterQuotes(std::string_view text) {
    while (text.starts_with('"')) text.remove_prefix(1);
    while (text.ends_with('"')) text.remove_suffix(1);
    return text;
}

// Must run before the cells are loaded, since LoadCell and RecordPlaceholders look their ids up
// here and throw for a missing one.
void IndexIds(LocalizationDb& db, const StringTable& table) {
    for (const std::string& key : table.keys) db.AllContentIds[key] = Assets::Load<ContentId>(key);
    for (const std::string& name : table.placeholders) db.AllPlaceholders[name] = Assets::Load<PlaceholderId>(name);
    // Adds the placeholder assets that no text mentions, and replaces an entry of the same name.
    for (const Ref<PlaceholderId>& id : Assets::LoadAll<PlaceholderId>()) db.AllPlaceholders[id->Name()] = id;
    for (const Ref<LanguageId>& id : Assets::LoadAll<LanguageId>("Localization/LanguageIds")) {
        db.AllLanguages[id->Name()] = {id, LocalizationDb::CultureForLanguage(id->Name())};
    }
}

// Another language borrows the English text of the same id. That is found only if the English cell
// was loaded earlier, so the English column has to stand before the others; otherwise the text is
// empty.
LocalizedText TextForEmptyCell(LocalizationDb& db, const Ref<ContentId>& id, const std::string& language) {
    if (language == kEnglishColumn) {
        ZBLog::LogError("ContentId '%' for language '%' had no text.", id->Name(), language);
        return {};
    }
    const LocalizationDb::Texts& english = db.LocalizedContentDb[db.AllLanguages.At(kEnglishColumn).Culture];
    return english.contains(id) ? english.at(id) : LocalizedText();
}

void RecordPlaceholders(LocalizationDb& db, const Ref<ContentId>& id, const LocalizedText& text) {
    // The first language whose text has placeholders settles the list for the id. A text without
    // them leaves no entry, so the next language is tried.
    if (db.ContentIdToPlaceholders.contains(id)) return;
    for (const std::string& name : text.Names(TextNodeType::Placeholder)) {
        id->HasPlaceholders = true;
        db.ContentIdToPlaceholders[id].push_back(db.AllPlaceholders.at(name));
    }
}

void LoadCell(LocalizationDb& db, const StringTable::Row& row, std::size_t column, const std::string& language) {
    const LanguageEntry* entry = db.AllLanguages.Find(language);
    if (!entry) return ZBLog::LogError("Unable to find a language ID for culture %.", language);
    LocalizationDb::Texts& texts = db.LocalizedContentDb[entry->Culture];
    // Load counts columns by the heading, so a shorter row runs out: with 3 cells the last valid
    // column is 2, and column 3 is logged and skipped.
    if (column >= row.cells.size()) {
        return ZBLog::LogError("TitleIndex % exceeded row array % for % of %", column, row.cells.size(), row.line,
                               language);
    }

    const std::string& key = row.cells.front();
    const Ref<ContentId> id = db.AllContentIds.at(key);
    // This key stands for a deliberately blank text. The space keeps its cells from being treated
    // as missing translations.
    const std::string cell = key == kEmptyStringKey ? " " : row.cells[column];
    LocalizedText text = cell.empty() ? TextForEmptyCell(db, id, language) : LocalizedText::Parse(key, cell);
    RecordPlaceholders(db, id, text);
    // The first definition stays; a repeated key is logged and its text discarded.
    if (!texts.try_emplace(id, std::move(text)).second) {
        ZBLog::LogError("% is defined multiple times in %", key, entry->Culture.Tag());
    }
}

/// Follows the references of one language's text; `path` holds the keys that led to it.
void RefuseCircle(const LocalizationDb& db, const LocalizationDb::Texts& texts, std::vector<std::string>& path) {
    const auto id = db.AllContentIds.find(path.back());
    // A reference to an unknown id, or to one without text in this language, can't continue a
    // circle. CheckRow reports names that are no row.
    if (id == db.AllContentIds.end() || !texts.contains(id->second)) return;
    for (const std::string& next : texts.at(id->second).Names(TextNodeType::ContentPlaceholder)) {
        // Tested before the name is added, or it would find itself. With A referring to B and B to
        // A, the path A, B meets A again and the failure reads "A -> B -> A".
        const bool closesCircle = std::ranges::find(path, next) != path.end();
        path.push_back(next);
        if (closesCircle) Fail("ContentIds refer to each other in a circle: " + Join(path, " -> "));
        RefuseCircle(db, texts, path);
        // Restores the path for the next reference, so two branches that lead to the same id are
        // not mistaken for a circle.
        path.pop_back();
    }
}

/// Stricter than the game, which would fall back to English or show a gap.
void CheckRow(const StringTable::File& file, const StringTable::Row& row) {
    const std::string& key = row.cells.front();
    const auto report = [&](const std::string& reason) { Content::Report(file.name, key, reason); };
    // Stops here because the cells can no longer be matched to their headings by position.
    if (row.cells.size() != file.header.size()) return report("has not one cell per column; quote texts with commas");
    if (key == kEmptyStringKey) return;

    // Holds each distinct set of placeholder names once, so order and repetition don't matter:
    // "{a} {b}" and "{b} {a} {a}" leave one set, while "{a}" adds a second and is reported.
    std::set<std::set<std::string>> placeholderSets;
    for (std::size_t column = StringTable::kFirstLanguageColumn; column < row.cells.size(); ++column) {
        if (row.cells[column].empty()) report("has no " + file.header[column] + " text");
        const LocalizedText text = LocalizedText::Parse(key, row.cells[column]);
        const std::vector<std::string> placeholders = text.Names(TextNodeType::Placeholder);
        placeholderSets.emplace(placeholders.begin(), placeholders.end());
        for (const std::string& name : text.Names(TextNodeType::ContentPlaceholder)) {
            if (!StringTable::Get().keys.contains(name)) report("refers to [" + name + "], which is no row");
        }
    }
    if (placeholderSets.size() > 1) report("its languages don't use the same placeholders");
}

const ContentCheck kCheckStrings([] {
    // Loading comes first, so a malformed text or a circle throws before any row is checked.
    const LocalizationDb db = LocalizationDb::Load();
    for (const StringTable::File& file : StringTable::Get().files) {
        for (const auto& [language, entry] : db.AllLanguages) {
            if (std::ranges::count(file.header, language) == 0) Content::Report(file.name, language, "no such column");
        }
        for (const StringTable::Row& row : file.rows) CheckRow(file, row);
    }
});

}  // namespace

// Alternates between plain text and a bracketed name: "Hi {name}!" gives the text "Hi ", the
// placeholder "name" and the text "!". Square brackets make a reference to another content id
// instead.
LocalizedText LocalizedText::Parse(std::string_view key, std::string_view cell) {
    const std::string_view text = WithoutOuterQuotes(cell);
    LocalizedText parsed;
    for (int index = 0; index < std::ssize(text); ++index) {
        char opener = ' ';
        parsed.TextNodes.push_back({GetUntilChar(text, index, false, opener, "{[")});
        if (index == std::ssize(text)) break;

        char closer = ' ';
        const std::string name = GetUntilChar(text, ++index, true, closer, "}]");
        const bool isReference = opener == '[';
        const char expected = isReference ? ']' : '}';
        // The search stops at either closing bracket, so the kind is compared here: "{name]"
        // throws an AssertionFailure, which also ends Load.
        ZBLog::Assert(closer == expected, "In ContentId '%', expected to find a '%' after '%', but found '%'.", key,
                      expected, name, closer);
        // Catches only a direct self-reference; circles through other ids need the whole table and
        // are left to RefuseCircle.
        ZBLog::Assert(!isReference || name != key, "You cannot reference a ContentId within itself: %", key);
        parsed.TextNodes.push_back({name, isReference ? TextNodeType::ContentPlaceholder : TextNodeType::Placeholder});
    }
    return parsed;
}

// Keeps the order of the text and lists a name as often as it occurs.
std::vector<std::string> LocalizedText::Names(TextNodeType kind) const {
    std::vector<std::string> names;
    for (const LocalizedTextNode& node : TextNodes) {
        if (node.NodeType == kind) names.push_back(node.Text);
    }
    return names;
}

LocalizationDb LocalizationDb::Load() {
    const StringTable& table = StringTable::Get();
    LocalizationDb db;
    IndexIds(db, table);
    for (const StringTable::File& file : table.files) {
        for (const StringTable::Row& row : file.rows) {
            for (std::size_t column = StringTable::kFirstLanguageColumn; column < file.header.size(); ++column) {
                LoadCell(db, row, column, file.header[column]);
            }
        }
    }
    // Waits until all files are read, as a text may refer to a later row. Each culture is walked
    // separately because translations can refer to different ids.
    for (const auto& [culture, texts] : db.LocalizedContentDb) {
        for (const std::string& key : table.keys) {
            std::vector<std::string> path{key};
            RefuseCircle(db, texts, path);
        }
    }
    return db;
}

Locale LocalizationDb::CultureForLanguage(std::string_view englishName) {
    for (const Locale& locale : Locale::All()) {
        if (locale.EnglishName() == englishName) return locale;
    }
    ZBLog::LogError("Unable to get CultureInfo for %", englishName);
    // An unmatched name still gets a usable culture, so its column is loaded under the device's
    // locale.
    return Locale::Device();
}

}  // namespace tarnex
