#include "localization/localization_ids.h"

#include "engine/scene/content.h"
#include "localization/string_table.h"

namespace tarnex {
namespace {

// A server passes texts on by their keys and shows none, so it doesn't read the table for them: the content check
// has refused any key that isn't in it.
Ref<ContentId> ContentIdFromTable(std::string_view name) {
    const bool known = Content::ForServer() || StringTable::Get().keys.contains(name);
    return known ? Assets::Create<ContentId>(std::string(name)) : nullptr;
}

Ref<PlaceholderId> PlaceholderIdFromTable(std::string_view name) {
    const bool known = Content::ForServer() || StringTable::Get().placeholders.contains(name);
    return known ? Assets::Create<PlaceholderId>(std::string(name)) : nullptr;
}

}  // namespace

TARNEX_REGISTER(ContentId);
TARNEX_REGISTER(PlaceholderId);
TARNEX_REGISTER(LanguageId);

void ContentId::Describe(Type<ContentId>& type) { type.Source<&ContentIdFromTable>(); }

void PlaceholderId::Describe(Type<PlaceholderId>& type) {
    type.Field<&PlaceholderId::numberFormat>("numberFormat").Source<&PlaceholderIdFromTable>();
}

void LanguageId::Describe(Type<LanguageId>& type) { type.Field<&LanguageId::LanguageName>("LanguageName"); }

}  // namespace tarnex
