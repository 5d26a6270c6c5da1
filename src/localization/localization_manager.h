#pragma once

#include "foundation/zb_behaviour.h"
#include "localization/localization_db.h"

namespace tarnex {

class Sprite;

namespace TarnexMetagame {
class DirtyValue;
}

/// All that it takes to render one text. It borrows from the manager and the caller, so use it at once.
struct LocalizedTextMeta {
    const tarnex::LocalizedText& LocalizedText;
    Ref<tarnex::ContentId> ContentId;
    const PlaceholderMap& LocalPlaceholderMap;
    std::string_view NumberFormatOverride;
};

/// Renders the string table in the chosen language, and tells texts when they are out of date.
class LocalizationManager : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<LocalizationManager>& type);

    static constexpr std::string_view kLanguageKey = "language-key-v3";

    [[nodiscard]] std::string GetLocalizedTextString(const Ref<ContentId>& id, const PlaceholderMap& local = {},
                                                     std::string_view numberFormatOverride = {}) const;
    [[nodiscard]] std::string GetLocalizedTextString(const LocalizedTextMeta& meta) const;
    /// The value of a global placeholder.
    [[nodiscard]] std::string GetLocalizedTextString(const Ref<PlaceholderId>& id) const;
    [[nodiscard]] LocalizedTextMeta GetLocalizedTextMeta(const Ref<ContentId>& id, const PlaceholderMap& local,
                                                         std::string_view numberFormatOverride) const;
    /// The sprite that the id's text names.
    [[nodiscard]] Ref<Sprite> GetLocalizedImage(const Ref<ContentId>& id) const;
    [[nodiscard]] static std::string GetLocalizedStringFromNumber(const PlaceholderValue& number,
                                                                  std::string_view format) {
        return number.ToString(format);
    }
    /// Replaces the characters that the fonts lack by ones they have.
    [[nodiscard]] static std::string FixMissingCharacters(std::string_view text);

    [[nodiscard]] Ref<ContentId> GetContentId(std::string_view name) const;
    [[nodiscard]] Ref<PlaceholderId> GetPlaceholderFromString(std::string_view name) const;
    /// The local getter, else the global one, else none.
    [[nodiscard]] PlaceholderGetter GetCallbackFromPlaceholder(const Ref<PlaceholderId>& id,
                                                               const PlaceholderMap& local) const;

    /// Makes a value known to every text. Its owner calls `OnReplacementChanged` after each change.
    void RegisterReplacement(const Ref<PlaceholderId>& id, PlaceholderGetter getter);
    /// The same for a value of the player's state, which reports its changes by itself.
    void RegisterReplacement(const Ref<PlaceholderId>& id, TarnexMetagame::DirtyValue& value);
    void UnregisterReplacement(const Ref<PlaceholderId>& id);
    void OnReplacementChanged(const Ref<PlaceholderId>& id);

    /// The callback hears of language changes, and of changes of the global values that the id's own text shows.
    void RegisterListener(const Ref<ContentId>& id, const Callback<>& callback);
    void UnregisterListener(const Ref<ContentId>& id, const Callback<>& callback);

    /// By English name; an unknown one gives English.
    void SetCurrentLanguage(std::string name);
    [[nodiscard]] const Ref<LanguageId>& CurrentLanguage() const { return currentLanguage; }
    [[nodiscard]] Locale CurrentCulture() const;
    [[nodiscard]] const LocalizationDb& Database() const { return database; }
    [[nodiscard]] const OrderedMap<std::string, LanguageEntry>& AllLanguages() const { return database.AllLanguages; }

    bool InitDone = false;
    Signal<> OnUpdateLanguage;
    /// Fires while `CurrentLanguage` is still the old one.
    Signal<Ref<LanguageId>> OnLanguageChange;

private:
    void OnCreate() override;
    void PublishSharedIds() const;
    void InitLocalDb();
    void ChooseLanguage();
    [[nodiscard]] std::span<const Ref<PlaceholderId>> PlaceholdersOf(const Ref<ContentId>& id) const;

    Ref<ContentId> emptyStringId;
    Ref<ContentId> dynamicContentId;
    Ref<ContentId> dynamicWithPlusContentId;
    Ref<PlaceholderId> daysPlaceholderId;
    Ref<PlaceholderId> hoursPlaceholderId;
    Ref<PlaceholderId> minutesPlaceholderId;
    Ref<PlaceholderId> secondsPlaceholderId;
    Ref<PlaceholderId> dynamicId;
    Ref<LanguageId> englishLanguageId;

    LocalizationDb database;
    std::optional<Locale> currentCulture;
    Ref<LanguageId> currentLanguage;
    PlaceholderMap placeholderKeyToGetter;
    std::map<Ref<PlaceholderId>, Signal<>> onReplacementChangeMap;
    /// Replacing an entry ends the subscription that it stood for.
    std::map<Ref<PlaceholderId>, std::shared_ptr<char>> valueSubscriptions;
};

}  // namespace tarnex
