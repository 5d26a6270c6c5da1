/*
 * Loads the string table, picks a language and builds finished texts by walking the nodes of a
 * parsed text, filling in placeholder values and quoted texts on the way. A value comes from the
 * caller's local map first, and from the globally registered getters otherwise. Listeners hear
 * that a text is out of date through one signal for the language and one per placeholder. Creation
 * has to keep its order, since rendering needs both the table and a chosen culture. A missing
 * text, id or column fails instead of showing a blank.
 */
#include "localization/localization_manager.h"

#include "base/preferences.h"
#include "engine/graphics/texture.h"
#include "metagame_rules/model/dirty_value.h"

namespace tarnex {
namespace {

// The lookups below dereference their iterator right after the check that calls this, so it must
// not return.
[[noreturn]] void FailToFind(std::string_view key, std::string_view context) {
    Fail(LogFormatter::Format("'%'. CONTEXT: %", key, context));
}

// Integers stay 64 bits wide: as a float, 16777217 would turn into 16777216. A null gives the
// empty value, a string is taken as it is, and anything else, such as an object, shows as its JSON
// text.
PlaceholderValue PlaceholderValueOf(const Json& json) {
    if (json.IsNull()) return {};
    if (json.IsInt()) return json.AsInt64();
    if (json.IsNumber()) return static_cast<float>(json.AsDouble());
    return json.IsString() ? json.AsString() : json.Dump();
}

}  // namespace

TARNEX_REGISTER(LocalizationManager);

void LocalizationManager::Describe(Type<LocalizationManager>& type) {
    using Self = LocalizationManager;
    type.Field<&Self::emptyStringId>("emptyStringId")
        .Field<&Self::dynamicContentId>("dynamicContentId")
        .Field<&Self::dynamicWithPlusContentId>("dynamicWithPlusContentId")
        .Field<&Self::daysPlaceholderId>("daysPlaceholderId")
        .Field<&Self::hoursPlaceholderId>("hoursPlaceholderId")
        .Field<&Self::minutesPlaceholderId>("minutesPlaceholderId")
        .Field<&Self::secondsPlaceholderId>("secondsPlaceholderId")
        .Field<&Self::dynamicId>("dynamicId")
        .Field<&Self::englishLanguageId>("englishLanguageId")
        .Method<&Self::SetCurrentLanguage>("SetCurrentLanguage");
}

// The table comes before the choice of language, which looks the name up in it. Registration
// follows both, so whoever finds the manager among the singletons can render at once.
void LocalizationManager::OnCreate() {
    ZBBehaviour::OnCreate();
    PublishSharedIds();
    InitLocalDb();
    ChooseLanguage();
    Singletons().Register(this);
    GetObject().KeepAcrossScenes();
}

// Code without a manager at hand, such as LocalizedTextSetter::ShowValue, reads these statics, so
// they must be set before it runs.
void LocalizationManager::PublishSharedIds() const {
    ContentId::Empty = emptyStringId;
    ContentId::Dynamic = dynamicContentId;
    ContentId::DynamicWithPlus = dynamicWithPlusContentId;
    PlaceholderId::Days = daysPlaceholderId;
    PlaceholderId::Hours = hoursPlaceholderId;
    PlaceholderId::Minutes = minutesPlaceholderId;
    PlaceholderId::Seconds = secondsPlaceholderId;
    PlaceholderId::Dynamic = dynamicId;
    LanguageId::English = englishLanguageId;
}

void LocalizationManager::InitLocalDb() {
    database = LocalizationDb::Load();
    OnUpdateLanguage.Fire();
    // Still false while the listeners above run, and it stays false when Load throws.
    InitDone = true;
}

// Without a stored choice the device's language is tried. SetCurrentLanguage then stores that
// name, so later starts take the second path even if the device's language has changed since.
void LocalizationManager::ChooseLanguage() {
    if (!Preferences::HasKey(kLanguageKey)) return SetCurrentLanguage(Locale::Device().EnglishLanguageName());
    const std::string chosen = Preferences::GetString(kLanguageKey);
    LogInfo("Player has already set their language to %", chosen);
    SetCurrentLanguage(chosen);
}

void LocalizationManager::SetCurrentLanguage(std::string name) {
    LogInfo("set language to %", name);
    const LanguageEntry* entry = database.AllLanguages.Find(name);
    if (!entry) {
        LogWarning("Unknown language '%', defaulting to 'English.", name);
        entry = &database.AllLanguages.At("English");
    }
    Preferences::SetString(kLanguageKey, name);
    // Listeners of OnLanguageChange see the new culture with the old language. OnUpdateLanguage
    // fires last, once both are new, so that a listener which renders straight away gets matching
    // text and sizing.
    currentCulture = entry->Culture;
    OnLanguageChange.Fire(entry->LanguageId);
    currentLanguage = entry->LanguageId;
    OnUpdateLanguage.Fire();
}

Locale LocalizationManager::CurrentCulture() const {
    if (!currentCulture) LogError("Current Culture was not set! Defaulting to en-US");
    return currentCulture.value_or(Locale("en-US"));
}

std::string LocalizationManager::GetLocalizedTextString(const Ref<ContentId>& id, const PlaceholderMap& local,
                                                        std::string_view numberFormatOverride) const {
    return GetLocalizedTextString(GetLocalizedTextMeta(id, local, numberFormatOverride));
}

LocalizedTextMeta LocalizationManager::GetLocalizedTextMeta(const Ref<ContentId>& id, const PlaceholderMap& local,
                                                            std::string_view numberFormatOverride) const {
    const Locale culture = CurrentCulture();
    const auto texts = database.LocalizedContentDb.find(culture);
    if (texts == database.LocalizedContentDb.end()) FailToFind(culture.Tag(), "The language has no column.");
    const auto text = texts->second.find(id);
    if (text == texts->second.end()) FailToFind(id ? id->Name() : "NULL", "The language has no such text.");
    return {text->second, id, local, numberFormatOverride};
}

// Appends the nodes in order: "Hi {Name}!" with a getter that gives Ann becomes "Hi ", then "Ann",
// then "!".
std::string LocalizationManager::GetLocalizedTextString(const LocalizedTextMeta& meta) const {
    std::string text;
    for (const LocalizedTextNode& node : meta.LocalizedText.TextNodes) {
        switch (node.NodeType) {
            case TextNodeType::StaticText: text += node.Text; break;
            case TextNodeType::Placeholder: {
                const Ref<PlaceholderId> id = GetPlaceholderFromString(node.Text);
                const PlaceholderValue value = GetCallbackFromPlaceholder(id, meta.LocalPlaceholderMap)();
                // The placeholder's own format wins, and the caller's override counts only where
                // that is empty.
                text += value.ToString(id->NumberFormat().empty() ? meta.NumberFormatOverride : id->NumberFormat());
                break;
            }
            case TextNodeType::ContentPlaceholder:
                // The quoted text gets the same local getters and override, so its placeholders
                // resolve as if they were written here. The recursion ends because loading refuses
                // a text that quotes itself, even through others.
                text += GetLocalizedTextString(GetContentId(node.Text), meta.LocalPlaceholderMap,
                                               meta.NumberFormatOverride);
                break;
        }
    }
    return text;
}

// Looks at the global getters alone and passes no number format, not even the placeholder's own.
std::string LocalizationManager::GetLocalizedTextString(const Ref<PlaceholderId>& id) const {
    const PlaceholderGetter* getter = placeholderKeyToGetter.Find(id);
    if (!getter) FailToFind(id->Name(), "The placeholder has no global getter.");
    return (*getter)().ToString();
}

// The rendered text serves as the asset name, so a language can name a sprite of its own.
Ref<Sprite> LocalizationManager::GetLocalizedImage(const Ref<ContentId>& id) const {
    const Ref<Sprite> sprite = Assets::Load<Sprite>(GetLocalizedTextString(id));
    Assert(sprite, "ContentId '%' doesn't name an image.", id->Name());
    return sprite;
}

// Turns the fullwidth yen sign into the ordinary one.
std::string LocalizationManager::FixMissingCharacters(std::string_view text) {
    return ReplaceAll(text, "\uFFE5", "\u00A5");
}

Ref<ContentId> LocalizationManager::GetContentId(std::string_view name) const {
    const auto found = database.AllContentIds.find(name);
    if (found == database.AllContentIds.end()) FailToFind(name, "Couldn't find ContentId.");
    return found->second;
}

Ref<PlaceholderId> LocalizationManager::GetPlaceholderFromString(std::string_view name) const {
    const auto found = database.AllPlaceholders.find(name);
    if (found == database.AllPlaceholders.end()) FailToFind(name, "placeholders");
    return found->second;
}

PlaceholderGetter LocalizationManager::GetCallbackFromPlaceholder(const Ref<PlaceholderId>& id,
                                                                  const PlaceholderMap& local) const {
    // A local getter hides the global one for this text only, without touching what other texts
    // show.
    const PlaceholderGetter* getter = local.Find(id);
    return getter ? *getter : placeholderKeyToGetter.Get(id);
}

void LocalizationManager::RegisterReplacement(const Ref<PlaceholderId>& id, PlaceholderGetter getter) {
    // To swap a getter, call UnregisterReplacement first.
    Assert(!placeholderKeyToGetter.Get(id), "You cannot have multiple getters for the same global placeholder.");
    placeholderKeyToGetter[id] = std::move(getter);
    // Gives OnReplacementChanged a signal to find even when no text listens yet. An existing entry
    // keeps its listeners.
    onReplacementChangeMap.try_emplace(id);
}

void LocalizationManager::RegisterReplacement(const Ref<PlaceholderId>& id, TarnexMetagame::DirtyValue& value) {
    // Only the value's own listener holds this, so the getter can tell when the value is gone.
    const auto source = std::make_shared<const TarnexMetagame::DirtyValue*>(&value);
    RegisterReplacement(id, PlaceholderGetter(this, [weakSource = std::weak_ptr(source)] {
                            const auto living = weakSource.lock();
                            // Once the value and its listener are gone the lock yields null, and
                            // the placeholder shows the empty value instead of reading a dangling
                            // pointer.
                            return living ? PlaceholderValueOf((*living)->AsSerializable()) : PlaceholderValue();
                        }));
    // Storing a new token destroys the previous one, so the check given to an earlier value's
    // listener turns false. The listener holds it weakly, as a strong copy would keep it alive for
    // good.
    const std::weak_ptr subscription = valueSubscriptions[id] = std::make_shared<char>();
    value.OnChanged.Add([this, id, source] { OnReplacementChanged(id); },
                        {this, [subscription] { return !subscription.expired(); }});
}

// The listeners stay in onReplacementChangeMap, so they also hear of a getter registered later
// under the same id. Removal itself fires nothing.
void LocalizationManager::UnregisterReplacement(const Ref<PlaceholderId>& id) { placeholderKeyToGetter.Remove(id); }

void LocalizationManager::OnReplacementChanged(const Ref<PlaceholderId>& id) {
    const auto listeners = onReplacementChangeMap.find(id);
    if (listeners == onReplacementChangeMap.end()) FailToFind(id->Name(), "Nothing provides or shows the placeholder.");
    listeners->second.Fire();
}

// Indexing creates a missing signal, so a text may start to listen before anything provides the
// value.
void LocalizationManager::RegisterListener(const Ref<ContentId>& id, const Callback<>& callback) {
    OnUpdateLanguage += callback;
    for (const Ref<PlaceholderId>& placeholder : PlaceholdersOf(id)) onReplacementChangeMap[placeholder] += callback;
}

// Needs the id that was used to register, since the placeholders to leave are looked up from it.
void LocalizationManager::UnregisterListener(const Ref<ContentId>& id, const Callback<>& callback) {
    OnUpdateLanguage -= callback;
    for (const Ref<PlaceholderId>& placeholder : PlaceholdersOf(id)) onReplacementChangeMap[placeholder] -= callback;
}

// The span points into the database, and is empty for an id without an entry.
std::span<const Ref<PlaceholderId>> LocalizationManager::PlaceholdersOf(const Ref<ContentId>& id) const {
    const auto found = database.ContentIdToPlaceholders.find(id);
    if (found == database.ContentIdToPlaceholders.end()) return {};
    return found->second;
}

}  // namespace tarnex
