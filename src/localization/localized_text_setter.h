#pragma once

#include "foundation/zb_behaviour.h"
#include "localization/placeholder_map.h"

namespace tarnex {

class LocalizationManager;
class TextBlock;
class UiText;

/// Keeps the UiText or WorldText on its object showing a content id. It renders late in the frame, once, and only after
/// something changed.
class LocalizedTextSetter : public ZBBehaviour {
public:
    static void Describe(Type<LocalizedTextSetter>& type);

    [[nodiscard]] const Ref<ContentId>& GetContentId() const { return contentId; }
    /// Another id clears the local getters, so bind first and add them afterwards.
    void SetContentId(Ref<ContentId> id);
    void AddReplacementAndUpdate(const Ref<PlaceholderId>& id, PlaceholderGetter getter);
    /// The same for a value that doesn't change.
    void SetValue(const Ref<PlaceholderId>& id, PlaceholderValue value);
    /// Shows just this number or text.
    void ShowValue(PlaceholderValue value);
    void DoUpdateLocalization();
    /// Renders now rather than late in the frame, for a caller that measures the text at once.
    void ForceRender();

    /// None for a text in the world.
    [[nodiscard]] Ref<UiText> Text() const;
    /// None until the manager is registered.
    [[nodiscard]] Ref<LocalizationManager> GetLocalizationManager() const;

    PlaceholderMap LocalPlaceholderMap;
    Signal<const std::string&> OnTextChange;
    /// Before each render, with the number format override. A listener may change the map.
    Signal<const Ref<ContentId>&, PlaceholderMap&, const std::string&> OnWillGetText;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;
    void OnValidate() override;

    void Render();
    void ApplySizing(bool isEnglish);
    void StopListening();

    Ref<ContentId> contentId;
    bool doAutoSizeIfNotEnglish = false;
    float autoSizeMin = 0;
    std::string numberFormatOverride;

    Ref<TextBlock> label;
    float originalFontSize = 0;
    bool originalWrap = false;
    bool originalAutoSize = false;
    bool dirty = false;
    Ref<ContentId> registeredTo;
};

}  // namespace tarnex
