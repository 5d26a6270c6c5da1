/*
 * Keeps a label in step with its content id by means of a dirty flag: setters, language changes
 * and placeholder changes only raise it, and OnLateFrame renders once for all of them. Rendering
 * also registers with the manager for the id shown, and registeredTo remembers which id that was,
 * so that the same one is unregistered later. The label's original sizing is captured on creation,
 * before a render can alter it.
 */
#include "localization/localized_text_setter.h"

#include "engine/canvas/ui_text.h"
#include "engine/net/net_server.h"
#include "localization/localization_manager.h"

namespace tarnex {

TARNEX_REGISTER(LocalizedTextSetter);

void LocalizedTextSetter::Describe(Type<LocalizedTextSetter>& type) {
    using Self = LocalizedTextSetter;
    type.Field<&Self::contentId>("contentId")
        .Field<&Self::doAutoSizeIfNotEnglish>("doAutoSizeIfNotEnglish")
        .Field<&Self::autoSizeMin>("autoSizeMin")
        .Field<&Self::numberFormatOverride>("numberFormatOverride")
        .Property<&Self::GetContentId, &Self::SetContentId>("ContentId")
        .Method<&Self::DoUpdateLocalization>("DoUpdateLocalization");
}

void LocalizedTextSetter::SetContentId(Ref<ContentId> id) {
    Assert(id,
           "You cannot set ContentId to null. You might have forgotten to set something in the Inspector. If you "
           "actually wanted to set it to null, clearing the text field, the right way to do this is setting the "
           "ContentId to the ContentId.EmptyString.");
    // Setting the same id again keeps the local getters and asks for no render.
    if (id == contentId) return;
    dirty = true;
    contentId = std::move(id);
    LocalPlaceholderMap.Clear();
}

void LocalizedTextSetter::AddReplacementAndUpdate(const Ref<PlaceholderId>& id, PlaceholderGetter getter) {
    LocalPlaceholderMap[id] = std::move(getter);
    DoUpdateLocalization();
}

void LocalizedTextSetter::SetValue(const Ref<PlaceholderId>& id, PlaceholderValue value) {
    AddReplacementAndUpdate(id, ConstantGetter(std::move(value)));
}

// The id goes first, because changing it clears the local getters. A second ShowValue finds the id
// unchanged and just replaces the getter.
void LocalizedTextSetter::ShowValue(PlaceholderValue value) {
    SetContentId(ContentId::Dynamic);
    SetValue(PlaceholderId::Dynamic, std::move(value));
}

void LocalizedTextSetter::DoUpdateLocalization() {
    if (contentId && !NetServer::Active()) dirty = true;
}

Ref<UiText> LocalizedTextSetter::Text() const { return GetComponent<UiText>(); }

Ref<LocalizationManager> LocalizedTextSetter::GetLocalizationManager() const {
    return Singletons().TryGet<LocalizationManager>();
}

void LocalizedTextSetter::OnCreate() {
    ZBBehaviour::OnCreate();
    label = GetComponent<TextBlock>();
    if (!label) return;
    originalFontSize = label->FontSize();
    originalWrap = label->Wrap();
    originalAutoSize = label->AutoSize();
}

void LocalizedTextSetter::OnValidate() {
    ZBBehaviour::OnValidate();
    Assert(GetComponent<TextBlock>(), "There is no text on this object.");
}

// Changes made while disabled went unheard, so the text is rendered afresh, which also registers
// it again.
void LocalizedTextSetter::OnEnable() { dirty = true; }

void LocalizedTextSetter::OnDisable() { StopListening(); }

// Uses registeredTo because contentId may have moved on already. The manager may be absent, and
// then there is nothing to leave.
void LocalizedTextSetter::StopListening() {
    const Ref<LocalizationManager> manager = GetLocalizationManager();
    if (registeredTo && manager) {
        manager->UnregisterListener(registeredTo, {this, &LocalizedTextSetter::DoUpdateLocalization});
    }
    registeredTo = nullptr;
}

void LocalizedTextSetter::OnLateFrame() {
    if (!dirty || !contentId) return;
    // Cleared before rendering, so a change made during it asks for another render, and a text
    // that fails is logged once rather than every frame.
    dirty = false;
    // A game server has no string table, and nobody to read it.
    if (NetServer::Active() && !GetLocalizationManager()) return;
    try {
        Render();
    } catch (const std::exception& failure) {
        LogError("Localization exception on '%':\n%", GetObject().Path(), failure);
    }
}

// Unlike the late render, this lets exceptions reach the caller. Clearing the flag spares a second
// render in the same frame.
void LocalizedTextSetter::ForceRender() {
    if (!contentId) return;
    dirty = false;
    Render();
}

void LocalizedTextSetter::Render() {
    const Ref<LocalizationManager> manager = Singletons().Get<LocalizationManager>();
    Assert(label, "There is no text on %", GetObject().Path());
    ApplySizing(manager->CurrentLanguage() == LanguageId::English);
    if (registeredTo != contentId) {
        StopListening();
        registeredTo = contentId;
        manager->RegisterListener(contentId, {this, &LocalizedTextSetter::DoUpdateLocalization});
    }
    // Fires before the text is built, so getters that a listener adds now still count.
    OnWillGetText.Fire(contentId, LocalPlaceholderMap, numberFormatOverride);
    const std::string text = manager->GetLocalizedTextString(contentId, LocalPlaceholderMap, numberFormatOverride);
    label->SetText(text);
    OnTextChange.Fire(text);
}

// Away from English, a label made at size 36 with autoSizeMin 18 may shrink to 18 but not grow
// past 36. Without doAutoSizeIfNotEnglish the sizing is left alone.
void LocalizedTextSetter::ApplySizing(bool isEnglish) {
    if (isEnglish) {
        // The texts were laid out in English, so each goes back to how it was made.
        label->SetAutoSize(originalAutoSize);
        if (!originalAutoSize) label->SetFontSize(originalFontSize);
        label->SetWrap(originalWrap);
    } else if (doAutoSizeIfNotEnglish) {
        label->SetAutoSize(true);
        label->SetAutoSizeRange(autoSizeMin, originalFontSize);
        label->SetWrap(true);
    }
}

}  // namespace tarnex
