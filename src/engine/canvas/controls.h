#pragma once

#include <optional>
#include <vector>

#include "engine/canvas/event_system.h"
#include "engine/canvas/ui_graphic.h"
#include "engine/scene/wired_event.h"

namespace tarnex {

enum class ControlState { Normal, Highlighted, Pressed, Disabled };
TARNEX_ENUM(ControlState, Normal, Highlighted, Pressed, Disabled);

/// Something to press, which shows its state. A subclass that overrides a hook must call this class's.
class UiControl : public UiComponent, public PressListener, public HoverListener {
public:
    static void Describe(Type<UiControl>& type);

    /// Its own switch.
    [[nodiscard]] bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    /// Its own switch and those of the canvas groups above it.
    [[nodiscard]] bool IsInteractable() const;
    [[nodiscard]] ControlState State() const;

    /// The graphic that is tinted: the one on this object, unless another was set.
    [[nodiscard]] Ref<UiGraphic> TargetGraphic() const;

    void OnPointerDown(const PointerInfo& pointer) override;
    void OnPointerUp(const PointerInfo& pointer) override;
    void OnPointerEnter(const PointerInfo& pointer) override;
    void OnPointerExit(const PointerInfo& pointer) override;

protected:
    /// On every change of state, and with `instant` when this is enabled. Here it tints the target graphic.
    virtual void DoStateTransition(ControlState state, bool instant);

    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;

    [[nodiscard]] bool AcceptsInput() const { return IsActiveAndEnabled() && IsInteractable(); }

private:
    friend class CanvasGroup;

    void RefreshState();

    bool interactable = true;
    Ref<UiGraphic> targetGraphic;
    Color highlightedTint = Color::White();
    Color pressedTint{0.82f, 0.82f, 0.88f};
    Color disabledTint{0.7f, 0.7f, 0.75f};

    bool held = false;
    bool hovered = false;
    ControlState shownState = ControlState::Normal;
};

class UiButton : public UiControl {
public:
    static void Describe(Type<UiButton>& type);

    /// Fires `onClick`, unless the button is disabled or locked.
    void Click();
    void OnPointerClick(const PointerInfo& pointer) override { Click(); }

    WiredEvent<> onClick;
};

class ToggleGroup;

class UiToggle : public UiControl {
public:
    static void Describe(Type<UiToggle>& type);

    [[nodiscard]] bool IsOn() const { return isOn; }
    void SetOn(bool value) { Switch(value, true); }
    void SetOnWithoutNotify(bool value) { Switch(value, false); }
    [[nodiscard]] const Ref<ToggleGroup>& Group() const { return group; }
    void SetGroup(Ref<ToggleGroup> value);

    void OnPointerClick(const PointerInfo& pointer) override;

    WiredEvent<bool> onValueChanged;

protected:
    void OnEnable() override;

private:
    void Switch(bool value, bool notify);
    void JoinGroup();
    void SwitchOthersOff(bool notify);

    bool isOn = false;
    Ref<ToggleGroup> group;
    /// Active while the toggle is on.
    Ref<Object> checkmark;
};

/// Keeps at most one of its toggles on.
class ToggleGroup final : public Component {
public:
    static void Describe(Type<ToggleGroup>& type);

    /// The one that is on, or none.
    [[nodiscard]] Ref<UiToggle> Selected() const;

    /// Whether a click on the toggle that is on switches it off.
    bool allowSwitchOff = false;

private:
    friend class UiToggle;

    std::vector<Ref<UiToggle>> toggles;
};

}  // namespace tarnex
