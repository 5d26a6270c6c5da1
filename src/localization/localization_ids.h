#pragma once

#include "foundation/zb_scriptable_object.h"

namespace tarnex {

/// Names one text. Every row of the string table is one; there are no asset files to write.
class ContentId : public ZBScriptableObject {
public:
    static void Describe(Type<ContentId>& type);

    // Set when the LocalizationManager is created.
    /// One blank: the way to clear a text.
    static inline Ref<ContentId> Empty;
    /// Only the value of `PlaceholderId::Dynamic`, without and with a plus sign.
    static inline Ref<ContentId> Dynamic;
    static inline Ref<ContentId> DynamicWithPlus;

    bool HasPlaceholders = false;
};

/// Names a value that texts show as {Name}. Using it in the string table is enough to make it exist; only one with a
/// number format of its own needs an asset.
class PlaceholderId : public ZBScriptableObject {
public:
    static void Describe(Type<PlaceholderId>& type);

    // Set when the LocalizationManager is created.
    static inline Ref<PlaceholderId> Dynamic;
    static inline Ref<PlaceholderId> Days;
    static inline Ref<PlaceholderId> Hours;
    static inline Ref<PlaceholderId> Minutes;
    static inline Ref<PlaceholderId> Seconds;

    [[nodiscard]] const std::string& NumberFormat() const { return numberFormat; }

private:
    std::string numberFormat;
};

/// A column of the string table, named by the language's English name.
class LanguageId : public ZBScriptableObject {
public:
    static void Describe(Type<LanguageId>& type);

    static inline Ref<LanguageId> English;

    /// What the language calls itself.
    Ref<ContentId> LanguageName;
};

}  // namespace tarnex
