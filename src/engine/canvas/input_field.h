#pragma once

#include <string>

#include "engine/canvas/controls.h"

namespace tarnex {

class UiText;

/// One line of text to type into. Return, Escape or a press elsewhere ends the edit.
class InputField : public UiControl, public KeyboardListener {
public:
    static void Describe(Type<InputField>& type);

    [[nodiscard]] const std::string& Text() const { return text; }
    /// Cuts the text to the limit, puts the caret at its end, and fires `onValueChanged` if it differs.
    void SetText(std::string_view value);
    /// The label that shows the text: the first below this object, unless another was set.
    [[nodiscard]] Ref<UiText> Label() const;

    [[nodiscard]] bool IsFocused() const;
    void Focus();
    void Unfocus();

    /// In characters.
    void SetCaretPosition(int index);
    void MoveCaretToEnd();

    void OnPointerDown(const PointerInfo& pointer) override;
    void OnKey(KeyCode key) override;
    void OnTyped(std::string_view utf8) override;
    void OnFocusLost() override;

    WiredEvent<std::string> onValueChanged;
    WiredEvent<std::string> onEndEdit;
    /// After `onEndEdit`, when it was Return that ended the edit.
    WiredEvent<std::string> onSubmit;
    /// 0 is no limit.
    int characterLimit = 0;
    Color caretColor = Color::White();
    float caretWidth = 3;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLateFrame() override;

    /// Puts `inserted` in place of `count` characters from `first`, and the caret after it.
    void Replace(int first, int count, std::string_view inserted);
    void ShowText();

    std::string text;
    Ref<UiText> label;
    /// Active while the text is empty.
    Ref<Object> placeholder;

    int caret = 0;
    float caretMovedAt = 0;
};

}  // namespace tarnex
