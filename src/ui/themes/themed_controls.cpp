/*
 * Gives buttons and toggles their themed look, click sound and state animation through one shared
 * template. A state change goes to the engine control first and then to the animation theme, which
 * calls back into UpdateTheme and asks for the graphic to scale. UpdateTheme is where button and
 * toggle differ: each picks its candidate themes and hands them to ShowTheme, which settles on one
 * and paints the image. Both routes share animationGraphic, which is filled on first use and then
 * kept.
 */
#include "ui/themes/themed_controls.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "services/audio/audio_manager.h"

namespace tarnex {

template <class Control>
template <class T>
void ThemedControl<Control>::DescribeThemed(Type<T>& type) {
    type.template Field<&ThemedControl::animationTheme>("animationTheme")
        .template Field<&ThemedControl::disabledTheme>("disabledTheme")
        .template Field<&ThemedControl::animationGraphic>("animationGraphic")
        .template Field<&ThemedControl::UIVersion>("uiVersion")
        .template Field<&ThemedControl::clickSound>("clickSound");
}

template <class Control>
Ref<UiGraphic> ThemedControl<Control>::AnimationGraphic() {
    // The fallback here is the control's target graphic, while FindAnimationGraphic takes the
    // UiImage on the control's object; whichever finds one first settles the member for both.
    if (!animationGraphic) animationGraphic = this->TargetGraphic();
    return animationGraphic;
}

template <class Control>
void ThemedControl<Control>::OnPointerClick(const PointerInfo& pointer) {
    // A control that doesn't accept input stays silent, but the click still reaches the base
    // handler.
    if (this->AcceptsInput() && !clickSound.empty()) AudioManager::PostEvent(clickSound, this->GetObject());
    Control::OnPointerClick(pointer);
}

template <class Control>
void ThemedControl<Control>::DoStateTransition(ControlState state, bool instant) {
    Control::DoStateTransition(state, instant);
    if (!animationTheme) return;
    switch (state) {
        case ControlState::Normal: return animationTheme->OnStateNormal(*this);
        case ControlState::Highlighted:
            // A mouse is still over the control when it lets go, and the squeeze must end all the same.
            if (AnimatesHighlight() || AnimationGraphic()->GetObject().LocalScale() != Vec3::One()) {
                animationTheme->OnStateHighlighted(*this);
            }
            return;
        case ControlState::Pressed: return animationTheme->OnStatePressed(*this);
        case ControlState::Disabled: return animationTheme->OnStateDisabled(*this);
    }
}

template <class Control>
void ThemedControl<Control>::Retheme(Ref<ButtonTheme>& member, Ref<ButtonTheme> theme) {
    member = std::move(theme);
    UpdateTheme();
}

template <class Control>
bool ThemedControl<Control>::FindAnimationGraphic() {
    if (!animationGraphic) animationGraphic = this->template GetComponent<UiImage>();
    return static_cast<bool>(animationGraphic);
}

template <class Control>
void ThemedControl<Control>::ShowTheme(const Ref<ButtonTheme>& usable, const Ref<ButtonTheme>& locked) const {
    // An interactable control takes `usable`; otherwise disabledTheme wins and `locked` is the
    // last resort. A toggle that is on but not interactable, with no disabledTheme, gets offTheme,
    // since its UpdateTheme passes that as `locked`.
    const Ref<ButtonTheme>& theme = this->IsInteractable() ? usable : disabledTheme ? disabledTheme : locked;
    if (!theme) return;
    const Ref<UiImage> image = animationGraphic.template As<UiImage>();
    ZBLog::Assert(image, "The animation graphic % is not an image.", animationGraphic);
    theme->ApplyTo(*image);
}

// The template bodies live in this source file, so another control type needs its own
// instantiation here to link.
template class ThemedControl<UiButton>;
template class ThemedControl<UiToggle>;

TARNEX_REGISTER(ThemedButton);

void ThemedButton::Describe(Type<ThemedButton>& type) {
    DescribeThemed(type);
    type.Field<&ThemedButton::enabledTheme>("enabledTheme")
        .Property<&ThemedButton::EnabledTheme, &ThemedButton::SetEnabledTheme>("EnabledTheme");
}

void ThemedButton::UpdateTheme() {
    if (!FindAnimationGraphic()) Fail("Animation graphic cannot be null on " + GetObject().Path());
    ShowTheme(enabledTheme, enabledTheme);
}

TARNEX_REGISTER(ThemedToggle);

void ThemedToggle::Describe(Type<ThemedToggle>& type) {
    DescribeThemed(type);
    type.Field<&ThemedToggle::onTheme>("onTheme").Field<&ThemedToggle::offTheme>("offTheme");
}

void ThemedToggle::OnCreate() {
    UiToggle::OnCreate();
    onValueChanged += {this, &ThemedToggle::OnValueChanged};
}

void ThemedToggle::OnValueChanged(bool on) {
    // While the toggle is on, its group lets raycasts through, so a second tap can't switch it
    // off.
    if (const Ref<CanvasGroup> canvasGroup = GetComponent<CanvasGroup>()) canvasGroup->SetBlocksRaycasts(!on);
    UpdateTheme();
}

void ThemedToggle::UpdateTheme() {
    Check(FindAnimationGraphic(), "Target graphic cannot be null.");
    ShowTheme(IsOn() ? onTheme : offTheme, offTheme);
}

}  // namespace tarnex
