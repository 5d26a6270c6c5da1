#pragma once

#include "engine/canvas/controls.h"
#include "ui/themes/themes.h"

namespace tarnex {

/// What the game's button and toggle add to the engine's: a look per state, a squeeze and a sound.
template <class Control>
class ThemedControl : public Control, public IThemeable {
public:
    [[nodiscard]] const Ref<ButtonAnimationTheme>& AnimationTheme() const { return animationTheme; }
    void SetAnimationTheme(Ref<ButtonAnimationTheme> theme) { animationTheme = std::move(theme); }
    [[nodiscard]] const Ref<ButtonTheme>& DisabledTheme() const { return disabledTheme; }
    void SetDisabledTheme(Ref<ButtonTheme> theme) { Retheme(disabledTheme, std::move(theme)); }
    [[nodiscard]] Ref<UiGraphic> AnimationGraphic() override;
    void SetAnimationGraphic(Ref<UiGraphic> graphic) { animationGraphic = std::move(graphic); }

    void OnPointerClick(const PointerInfo& pointer) override;

    int UIVersion = 0;

protected:
    template <class T>
    static void DescribeThemed(Type<T>& type);

    void DoStateTransition(ControlState state, bool instant) override;
    void Retheme(Ref<ButtonTheme>& member, Ref<ButtonTheme> theme);
    /// Falls back to the image on the control's own object; false when there is none.
    [[nodiscard]] bool FindAnimationGraphic();
    /// `locked` is for a control that isn't interactable and has no disabled theme.
    void ShowTheme(const Ref<ButtonTheme>& usable, const Ref<ButtonTheme>& locked) const;
    [[nodiscard]] virtual bool AnimatesHighlight() const { return true; }

private:
    Ref<ButtonAnimationTheme> animationTheme;
    Ref<ButtonTheme> disabledTheme;
    Ref<UiGraphic> animationGraphic;
    std::string clickSound;
};

extern template class ThemedControl<UiButton>;
extern template class ThemedControl<UiToggle>;

class ThemedButton : public ThemedControl<UiButton> {
public:
    static void Describe(Type<ThemedButton>& type);

    [[nodiscard]] const Ref<ButtonTheme>& EnabledTheme() const { return enabledTheme; }
    void SetEnabledTheme(Ref<ButtonTheme> theme) { Retheme(enabledTheme, std::move(theme)); }
    void UpdateTheme() override;

private:
    Ref<ButtonTheme> enabledTheme;
};

/// With a CanvasGroup on its object it can't be pressed while it is on, like a tab.
class ThemedToggle : public ThemedControl<UiToggle> {
public:
    static void Describe(Type<ThemedToggle>& type);

    [[nodiscard]] const Ref<ButtonTheme>& OnTheme() const { return onTheme; }
    void SetOnTheme(Ref<ButtonTheme> theme) { Retheme(onTheme, std::move(theme)); }
    [[nodiscard]] const Ref<ButtonTheme>& OffTheme() const { return offTheme; }
    void SetOffTheme(Ref<ButtonTheme> theme) { Retheme(offTheme, std::move(theme)); }
    void UpdateTheme() override;
    void OnValueChanged(bool on);

protected:
    void OnCreate() override;

private:
    [[nodiscard]] bool AnimatesHighlight() const override { return false; }

    Ref<ButtonTheme> onTheme;
    Ref<ButtonTheme> offTheme;
};

}  // namespace tarnex
