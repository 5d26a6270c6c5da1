#pragma once

#include "localization/localized_text_setter.h"

namespace tarnex {

/// A countdown's number, which pops, ticks and changes colour. It provides the global placeholder `countDownId`.
class CountdownTextUpdater : public ZBBehaviour {
public:
    static void Describe(Type<CountdownTextUpdater>& type);

    void UpdateNumber(int num);
    [[nodiscard]] int CurrentValue() const { return currentValue; }
    void SetCurrentValue(int value);

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Tick() const;

    Ref<LocalizedTextSetter> text;
    Color color10to7 = Color::White();
    Color color6to4 = Color::White();
    Color color3to0 = Color::White();
    std::string soundEvent = "Play_trx_ui_second_countdown";
    Ref<PlaceholderId> countDownId;

    Ref<LocalizationManager> localization;
    int currentValue = 10;
};

/// Makes every number in a text count to its value instead of jumping. It follows live values, so the text renders in
/// every frame while this is enabled.
class LocalizedNumberLerper : public ZBBehaviour {
public:
    static void Describe(Type<LocalizedNumberLerper>& type);

private:
    struct LerpTargetEntry {
        float CurrentValue = 0;
        PlaceholderGetter Callback;
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void TakeOverNumbers(const Ref<ContentId>& id, PlaceholderMap& local, const std::string& numberFormatOverride);
    [[nodiscard]] float Advance(const Ref<PlaceholderId>& id);

    /// Units per second; each render takes two such steps.
    float lerpSpeed = 100;
    Ref<LocalizedTextSetter> textSetter;
    OrderedMap<Ref<PlaceholderId>, LerpTargetEntry> lerpTargets;
};

}  // namespace tarnex
