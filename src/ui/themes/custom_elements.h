/*
 * Declares components that pair a theme asset with the object meant to take it; the image, text
 * and button kinds each override Initialize as the place to apply it. The button's Initialize only
 * forwards to UpdateTheme, which is public so that the theme can be applied again later. The two
 * wrappers hold no theme and just give out a reference to a text or a button.
 */
#pragma once

#include "foundation/zb_behaviour.h"
#include "ui/themes/themes.h"

namespace tarnex {

class ContentId;
class UiButton;
class UiText;

/// Pushes one theme into one object. There is no editor to do that beforehand, so it happens on creation.
class CustomUIElement : public ZBBehaviour {
public:
    static void Describe(Type<CustomUIElement>& type);

    // Does nothing by default, so a subclass overrides it only when it has something to apply.
    virtual void Initialize() {}

protected:
    void OnCreate() override;
};

class CustomImage : public CustomUIElement {
public:
    static void Describe(Type<CustomImage>& type);

    void Initialize() override;

    Ref<ImageTheme> theme;
    Ref<Object> imageObjectReference;
};

class CustomText : public CustomUIElement {
public:
    static void Describe(Type<CustomText>& type);

    void Initialize() override;
    void SetContentId(Ref<ContentId> contentId);

    Ref<TextTheme> theme;
    Ref<Object> textObjectReference;
};

class CustomButton : public CustomUIElement {
public:
    static void Describe(Type<CustomButton>& type);

    void Initialize() override { UpdateTheme(); }
    void UpdateTheme();

    Ref<ButtonTheme> theme;
    Ref<Object> buttonObjectReference;
    WiredEvent<> OnPress;

private:
    void Press() const { OnPress.Fire(); }
};

class TextWrapper : public ZBBehaviour {
public:
    static void Describe(Type<TextWrapper>& type);

    [[nodiscard]] const Ref<UiText>& Text() const { return text; }

private:
    Ref<UiText> text;
};

class ButtonWrapper : public ZBBehaviour {
public:
    static void Describe(Type<ButtonWrapper>& type);

    [[nodiscard]] const Ref<UiButton>& Button() const { return button; }

private:
    Ref<UiButton> button;
};

}  // namespace tarnex
