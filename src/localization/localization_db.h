#pragma once

#include <map>

#include "engine/text/locale.h"
#include "localization/placeholder_map.h"

namespace tarnex {

enum class TextNodeType { StaticText, Placeholder, ContentPlaceholder };

struct LocalizedTextNode {
    /// The literal run, or the name of the placeholder or of the other content id.
    std::string Text;
    TextNodeType NodeType = TextNodeType::StaticText;
};

struct LocalizedText {
    /// Throws for brackets that don't pair up, and for a reference to `key` itself.
    [[nodiscard]] static LocalizedText Parse(std::string_view key, std::string_view cell);

    /// The names of the nodes of one kind, in order.
    [[nodiscard]] std::vector<std::string> Names(TextNodeType kind) const;

    std::vector<LocalizedTextNode> TextNodes;
};

struct LanguageEntry {
    Ref<tarnex::LanguageId> LanguageId;
    Locale Culture;
};

/// The string table, parsed.
struct LocalizationDb {
    using Texts = std::unordered_map<Ref<ContentId>, LocalizedText>;

    /// Logs the faults that spoil one cell, and throws for a text that can't be parsed or that ends up quoting itself.
    [[nodiscard]] static LocalizationDb Load();
    [[nodiscard]] static Locale CultureForLanguage(std::string_view englishName);

    std::map<Locale, Texts> LocalizedContentDb;
    std::map<std::string, Ref<ContentId>, std::less<>> AllContentIds;
    OrderedMap<std::string, LanguageEntry> AllLanguages;
    std::map<std::string, Ref<PlaceholderId>, std::less<>> AllPlaceholders;
    std::unordered_map<Ref<ContentId>, std::vector<Ref<PlaceholderId>>> ContentIdToPlaceholders;
};

}  // namespace tarnex
