/*
 * Registers the theme assets and carries out what they do to a control. ButtonTheme overwrites an
 * image's look, while ButtonAnimationTheme has the control repaint itself through IThemeable and
 * then tweens the scale of its graphic. The theme methods are const and store nothing about a
 * control, so one asset can serve many.
 */
#include "ui/themes/themes.h"

#include "engine/animation/tween.h"
#include "engine/canvas/ui_image.h"
#include "engine/text/font.h"

namespace tarnex {
namespace {

constexpr float kPressedScale = 0.9f;
constexpr float kReleaseOvershoot = 5;

}  // namespace

TARNEX_REGISTER(ImageTheme);
TARNEX_REGISTER(TextTheme);
TARNEX_REGISTER(ButtonTheme);
TARNEX_REGISTER(ButtonAnimationTheme);
TARNEX_REGISTER(UISettings);

void ImageTheme::Describe(Type<ImageTheme>& type) {
    type.Field<&ImageTheme::color>("color").Field<&ImageTheme::sprite>("sprite");
}

void TextTheme::Describe(Type<TextTheme>& type) {
    type.Field<&TextTheme::color>("color").Field<&TextTheme::font>("font").Field<&TextTheme::fontMaterial>(
        "fontMaterial");
}

void ButtonTheme::Describe(Type<ButtonTheme>& type) {
    type.Field<&ButtonTheme::color>("color")
        .Field<&ButtonTheme::material>("material")
        .Field<&ButtonTheme::backgroundSprite>("backgroundSprite");
}

void ButtonTheme::ApplyTo(UiImage& image) const {
    // The sprite is set only when it differs. A null sprite or material in the theme is passed on
    // as well, replacing what the image had.
    if (image.GetSprite() != backgroundSprite) image.SetSprite(backgroundSprite);
    image.SetColor(color);
    image.SetMaterial(material);
}

void ButtonAnimationTheme::OnStateNormal(IThemeable& control) const {
    // Repainting comes first because in ThemedControl it also fills an unset graphic with the
    // image on the control's object, before AnimationGraphic could fall back to the target
    // graphic.
    control.UpdateTheme();
    Tweens::Scale(control.AnimationGraphic()->GetObject(), 1, TransitionDuration())
        .SetEase(Ease::OutBack, kReleaseOvershoot);
}

void ButtonAnimationTheme::OnStatePressed(IThemeable& control) const {
    control.UpdateTheme();
    Tweens::Scale(control.AnimationGraphic()->GetObject(), kPressedScale, TransitionDuration());
}

void UISettings::Describe(Type<UISettings>& type) {
    type.Field<&UISettings::defaultButtonAnimationTheme>("defaultButtonAnimationTheme")
        .Field<&UISettings::defaultLongPressDelay>("defaultLongPressDelay")
        .Field<&UISettings::latestThemedButtonVersion>("latestThemedButtonVersion");
}

void TweenCue::Describe(Type<TweenCue>& type) {
    type.Field<&TweenCue::transform>("transform").Field<&TweenCue::interval>("interval");
}

}  // namespace tarnex
