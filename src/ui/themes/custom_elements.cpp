/*
 * Applies theme assets to the images, texts and buttons that its elements refer to.
 * CustomUIElement runs Initialize on creation and also offers it by name, so a look can be applied
 * again later. Without a theme, the referenced object keeps the look it has.
 */
#include "ui/themes/custom_elements.h"

#include "base/log.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "localization/localized_text_setter.h"

namespace tarnex {
namespace {

void ReportMissingImage(const Component& element) {
    EngineLog::Error("No image object reference set for " + element.ObjectName() + ".");
}

}  // namespace

TARNEX_REGISTER(CustomUIElement);

void CustomUIElement::Describe(Type<CustomUIElement>& type) { type.Method<&CustomUIElement::Initialize>("Initialize"); }

void CustomUIElement::OnCreate() {
    ZBBehaviour::OnCreate();
    // Reaches the derived class's version, so an element's own fields must be filled in by the
    // time it is created.
    Initialize();
}

TARNEX_REGISTER(CustomImage);

void CustomImage::Describe(Type<CustomImage>& type) {
    type.Field<&CustomImage::theme>("theme").Field<&CustomImage::imageObjectReference>("imageObjectReference");
}

void CustomImage::Initialize() {
    // A missing reference is reported, since there is nothing to apply the theme to; a missing
    // theme passes without a message.
    if (!imageObjectReference) return ReportMissingImage(*this);
    if (!theme) return;
    const Ref<UiImage> image = imageObjectReference->GetComponent<UiImage>();
    image->SetSprite(theme->sprite);
    image->SetColor(theme->color);
}

TARNEX_REGISTER(CustomText);

void CustomText::Describe(Type<CustomText>& type) {
    type.Field<&CustomText::theme>("theme")
        .Field<&CustomText::textObjectReference>("textObjectReference")
        .Method<&CustomText::SetContentId>("SetContentId");
}

void CustomText::Initialize() {
    // Either one may be missing here, and the label then stays as it is without a report.
    if (!textObjectReference || !theme) return;
    const Ref<UiText> label = textObjectReference->GetComponent<UiText>();
    label->SetColor(theme->color);
    label->SetFont(theme->font);
    label->SetMaterial(theme->fontMaterial);
}

void CustomText::SetContentId(Ref<ContentId> contentId) {
    if (!textObjectReference) return;
    // A label without a LocalizedTextSetter keeps its present text.
    if (const auto setter = textObjectReference->GetComponent<LocalizedTextSetter>()) setter->SetContentId(contentId);
}

TARNEX_REGISTER(CustomButton);

void CustomButton::Describe(Type<CustomButton>& type) {
    type.Field<&CustomButton::theme>("theme")
        .Field<&CustomButton::buttonObjectReference>("buttonObjectReference")
        .Field<&CustomButton::OnPress>("OnPress");
}

void CustomButton::UpdateTheme() {
    if (!buttonObjectReference) return ReportMissingImage(*this);
    const Ref<UiButton> button = buttonObjectReference->GetComponent<UiButton>();
    // Removed before it is added, so that repeated calls leave a single subscription: after three
    // updates, a click still runs Press once.
    button->onClick -= {this, &CustomButton::Press};
    button->onClick += {this, &CustomButton::Press};

    const Ref<UiImage> image = buttonObjectReference->GetComponent<UiImage>();
    // The click is connected by now, so a button that lacks an image or a theme still reacts to
    // presses and only goes without the themed look.
    if (!image) return LogInfo("Image was null on: %", GetObject().Path());
    if (!theme) return LogInfo("Theme was null on: %", GetObject().Path());
    theme->ApplyTo(*image);
}

TARNEX_REGISTER(TextWrapper);

void TextWrapper::Describe(Type<TextWrapper>& type) { type.Field<&TextWrapper::text>("text"); }

TARNEX_REGISTER(ButtonWrapper);

void ButtonWrapper::Describe(Type<ButtonWrapper>& type) { type.Field<&ButtonWrapper::button>("button"); }

}  // namespace tarnex
