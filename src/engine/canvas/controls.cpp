/*
 * Turns pointer events into control states, button clicks and toggle switches. The pointer hooks
 * set the held and hovered flags, RefreshState derives a state from these and the interactable
 * switches, and DoStateTransition paints it when it differs from the one shown. Enabling paints
 * without that comparison. Toggles act on one another through the list in their shared group,
 * which they enter themselves.
 */
#include "engine/canvas/controls.h"

#include <algorithm>

#include "engine/canvas/canvas.h"

namespace tarnex {

TARNEX_REGISTER(UiControl);
TARNEX_REGISTER(UiButton);
TARNEX_REGISTER(UiToggle);
TARNEX_REGISTER(ToggleGroup);

void UiControl::Describe(Type<UiControl>& type) {
    type.Field<&UiControl::interactable>("interactable")
        .Field<&UiControl::targetGraphic>("targetGraphic")
        .Field<&UiControl::highlightedTint>("highlightedTint")
        .Field<&UiControl::pressedTint>("pressedTint")
        .Field<&UiControl::disabledTint>("disabledTint")
        .Property<&UiControl::Interactable, &UiControl::SetInteractable>("interactable");
}

void UiControl::SetInteractable(bool value) {
    interactable = value;
    RefreshState();
}

bool UiControl::IsInteractable() const {
    bool allowed = interactable;
    // A disabled group has no say, as `!group.Enabled()` makes its term true. One enabled group
    // that isn't interactable is enough to lock the control.
    GetObject().ForEachComponent<CanvasGroup>(
        [&](const CanvasGroup& group) { allowed &= group.Interactable() || !group.Enabled(); }, Reach::Parents);
    return allowed;
}

ControlState UiControl::State() const {
    if (!IsInteractable()) return ControlState::Disabled;
    // A held control shows Normal while the pointer is off it, and Pressed again when the pointer
    // comes back before the release.
    if (!hovered) return ControlState::Normal;
    return held ? ControlState::Pressed : ControlState::Highlighted;
}

Ref<UiGraphic> UiControl::TargetGraphic() const { return targetGraphic ? targetGraphic : GetComponent<UiGraphic>(); }

void UiControl::RefreshState() {
    // Nothing is painted while this is inactive; OnEnable works the state out afresh.
    if (!IsActiveAndEnabled() || !GetObject().ActiveInHierarchy()) return;
    const ControlState state = State();
    if (std::exchange(shownState, state) != state) DoStateTransition(state, false);
}

void UiControl::DoStateTransition(ControlState state, bool instant) {
    // Indexed by ControlState, so the order must be that of its enumerators: Pressed is 2 and
    // picks pressedTint.
    const Color tints[] = {Color::White(), highlightedTint, pressedTint, disabledTint};
    if (const Ref<UiGraphic> graphic = TargetGraphic()) graphic->SetTint(tints[static_cast<int>(state)]);
}

void UiControl::OnPointerDown(const PointerInfo& pointer) {
    // The pointer may have come in while this was disabled.
    held = hovered = true;
    RefreshState();
}

void UiControl::OnPointerUp(const PointerInfo& pointer) {
    held = false;
    RefreshState();
}

void UiControl::OnPointerEnter(const PointerInfo& pointer) {
    hovered = true;
    RefreshState();
}

void UiControl::OnPointerExit(const PointerInfo& pointer) {
    hovered = false;
    RefreshState();
}

void UiControl::OnEnable() {
    UiRect::Of(GetObject());
    shownState = State();
    DoStateTransition(shownState, true);
}

void UiControl::OnDisable() {
    // No pointer events arrive while this is disabled, so a release or exit would be missed and
    // the flags would stay set.
    held = hovered = false;
    if (const Ref<UiGraphic> graphic = TargetGraphic()) graphic->SetTint(Color::White());
}

void UiControl::OnParentChanged() { RefreshState(); }

void UiButton::Describe(Type<UiButton>& type) {
    type.Field<&UiButton::onClick>("onClick").Method<&UiButton::Click>("Click");
}

void UiButton::Click() {
    // Tested here and not in the pointer hook, so a call from code is refused as well.
    if (AcceptsInput()) onClick.Fire();
}

void UiToggle::Describe(Type<UiToggle>& type) {
    type.Field<&UiToggle::isOn>("isOn")
        .Field<&UiToggle::group>("group")
        .Field<&UiToggle::checkmark>("checkmark")
        .Field<&UiToggle::onValueChanged>("onValueChanged")
        .Property<&UiToggle::IsOn, &UiToggle::SetOn>("isOn");
}

void UiToggle::OnEnable() {
    JoinGroup();
    if (checkmark) checkmark->SetActive(isOn);
    UiControl::OnEnable();
}

void UiToggle::SetGroup(Ref<ToggleGroup> value) {
    if (group) std::erase(group->toggles, this);
    group = std::move(value);
    JoinGroup();
}

void UiToggle::JoinGroup() {
    if (!group) return;
    // Enabling can happen many times, so the old entry goes before the new one is added. Entries
    // whose toggle is gone are dropped too.
    std::erase_if(group->toggles, [&](const Ref<UiToggle>& toggle) { return !toggle || toggle == this; });
    group->toggles.emplace_back(this);
    if (isOn) SwitchOthersOff(true);
}

void UiToggle::SwitchOthersOff(bool notify) {
    if (!group) return;
    // Works on a copy, because a handler of `onValueChanged` may make toggles join or leave the
    // group during the loop.
    for (const Ref<UiToggle>& other : std::vector(group->toggles)) {
        if (other && other != this) other->Switch(false, notify);
    }
}

void UiToggle::Switch(bool value, bool notify) {
    // The value is stored before anything fires. When B is switched on while A is on, A's handler
    // runs first and already finds B selected.
    if (std::exchange(isOn, value) == value) return;
    if (value) SwitchOthersOff(notify);
    if (checkmark) checkmark->SetActive(isOn);
    if (notify) onValueChanged.Fire(isOn);
}

void UiToggle::OnPointerClick(const PointerInfo& pointer) {
    // Binds clicks only: SetOn(false) from code can still leave the group with no toggle on.
    const bool mustStayOn = isOn && group && !group->allowSwitchOff;
    if (AcceptsInput() && !mustStayOn) SetOn(!isOn);
}

void ToggleGroup::Describe(Type<ToggleGroup>& type) { type.Field<&ToggleGroup::allowSwitchOff>("allowSwitchOff"); }

Ref<UiToggle> ToggleGroup::Selected() const {
    const auto found =
        std::ranges::find_if(toggles, [](const Ref<UiToggle>& toggle) { return toggle && toggle->IsOn(); });
    return found == toggles.end() ? nullptr : *found;
}

}  // namespace tarnex
