#include "localization/localization_ids.h"

#include "localization/string_table.h"

namespace tarnex {
namespace {

Ref<ContentId> ContentIdFromTable(std::string_view name) {
    return StringTable::Get().keys.contains(name) ? Assets::Create<ContentId>(std::string(name)) : nullptr;
}

Ref<PlaceholderId> PlaceholderIdFromTable(std::string_view name) {
    return StringTable::Get().placeholders.contains(name) ? Assets::Create<PlaceholderId>(std::string(name)) : nullptr;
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
