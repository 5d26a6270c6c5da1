/*
 * Edits a line of UTF-8 text while the field holds the event system's focus. Typing, the deleting
 * keys and SetText all go through Replace, which updates the text, caret and label and fires the
 * change event. A press or Focus() starts an edit, and OnFocusLost closes it, whichever way the
 * focus went. Positions and limits count characters, not bytes.
 */
#include "engine/canvas/input_field.h"

#include <algorithm>

#include "base/strings.h"
#include "engine/canvas/ui_text.h"
#include "engine/graphics/camera.h"
#include "engine/scene/engine.h"

namespace tarnex {
namespace {

constexpr float kCaretBlinkPeriod = 1;

// Counts code points: "é" as one code point is two bytes in the string but one character here.
int CountCharacters(std::string_view utf8) { return static_cast<int>(DecodeUtf8(utf8).size()); }

}  // namespace

TARNEX_REGISTER(InputField);

void InputField::Describe(Type<InputField>& type) {
    type.Field<&InputField::text>("text")
        .Field<&InputField::label>("label")
        .Field<&InputField::placeholder>("placeholder")
        .Field<&InputField::characterLimit>("characterLimit")
        .Field<&InputField::caretColor>("caretColor")
        .Field<&InputField::caretWidth>("caretWidth")
        .Field<&InputField::onValueChanged>("onValueChanged")
        .Field<&InputField::onEndEdit>("onEndEdit")
        .Field<&InputField::onSubmit>("onSubmit")
        .Property<&InputField::Text, &InputField::SetText>("text")
        .Method<&InputField::Focus>("Focus");
}

Ref<UiText> InputField::Label() const { return label ? label : GetComponent<UiText>(Reach::Children); }

void InputField::OnEnable() {
    // Hit tests find graphics, so a field with none of its own could be pressed only through a
    // child.
    if (!GetComponent<UiGraphic>()) GetObject().AddComponent<HitArea>();
    UiControl::OnEnable();
    ShowText();
}

void InputField::OnDisable() {
    Unfocus();
    UiControl::OnDisable();
}

void InputField::ShowText() {
    if (placeholder) placeholder->SetActive(text.empty());
    const Ref<UiText> shown = Label();
    if (!shown) return;
    shown->MakeEditLine();
    shown->SetText(text);
}

void InputField::SetText(std::string_view value) {
    // An equal text returns early and leaves the caret where it is.
    if (value != text) Replace(0, CountCharacters(text), value);
}

void InputField::Replace(int first, int count, std::string_view inserted) {
    std::u32string characters = DecodeUtf8(text);
    // `first` must not lie beyond the end, or erase throws; SetCaretPosition keeps the caret in
    // range. A count that reaches past the end is cut, so Delete at the end removes nothing.
    characters.erase(first, count);
    std::u32string added = DecodeUtf8(inserted);
    // Drops control characters, line breaks and tabs among them, to keep the text on one line.
    std::erase_if(added, [](char32_t code) { return code < U' ' || code == U'\x7f'; });
    // The limit cuts what is added, not what is there. With a limit of 5, "xyz" typed into "abcd"
    // adds only "x".
    if (characterLimit > 0) added = added.substr(0, std::max(characterLimit - static_cast<int>(characters.size()), 0));
    characters.insert(first, added);

    const std::string before = std::exchange(text, EncodeUtf8(characters));
    // Comes after the exchange, since the caret is clamped to the new text. It also runs when the
    // text stays the same.
    SetCaretPosition(first + static_cast<int>(added.size()));
    if (text == before) return;
    ShowText();
    onValueChanged.Fire(text);
}

void InputField::SetCaretPosition(int index) {
    caret = Clamp(index, 0, CountCharacters(text));
    // Restarts the blink, so the caret is lit right after it moves.
    caretMovedAt = Time::RealNow();
}

void InputField::MoveCaretToEnd() { SetCaretPosition(CountCharacters(text)); }

bool InputField::IsFocused() const { return EventSystem::Focus() == this; }

void InputField::Focus() {
    if (!AcceptsInput() || IsFocused()) return;
    MoveCaretToEnd();
    EventSystem::SetFocus(this);
}

void InputField::Unfocus() {
    if (IsFocused()) EventSystem::SetFocus(nullptr);
}

void InputField::OnFocusLost() {
    if (const Ref<UiText> shown = Label()) shown->SetCaret(std::nullopt);
    onEndEdit.Fire(text);
}

void InputField::OnPointerDown(const PointerInfo& pointer) {
    UiControl::OnPointerDown(pointer);
    Focus();
    const Ref<UiText> shown = Label();
    // Focus() may have been refused, and there is no camera without a canvas. In the latter case
    // the caret stays where it was.
    if (!IsFocused() || !shown || !pointer.camera) return;
    SetCaretPosition(shown->CaretIndexAt(shown->GetRect().ScreenToLocal(pointer.position, *pointer.camera).x));
}

void InputField::OnTyped(std::string_view utf8) { Replace(caret, 0, utf8); }

void InputField::OnKey(KeyCode key) {
    switch (key) {
        case KeyCode::Backspace:
            if (caret > 0) Replace(caret - 1, 1, {});
            break;
        case KeyCode::Delete: Replace(caret, 1, {}); break;
        case KeyCode::Left: SetCaretPosition(caret - 1); break;
        case KeyCode::Right: SetCaretPosition(caret + 1); break;
        case KeyCode::Home: SetCaretPosition(0); break;
        case KeyCode::End: MoveCaretToEnd(); break;
        case KeyCode::Escape: Unfocus(); break;
        case KeyCode::Return:
        case KeyCode::KeypadEnter: {
            // Copied first, because a handler of `onEndEdit` may change the text before `onSubmit`
            // fires.
            const std::string entered = text;
            Unfocus();
            onSubmit.Fire(entered);
            break;
        }
        default: break;
    }
}

void InputField::OnLateFrame() {
    if (!IsFocused()) return;
    // The field may be locked in the middle of an edit, by its own switch or a canvas group, so
    // this is tested every frame.
    if (!IsInteractable()) return Unfocus();
    // Lit for the first half of each period: at 0.3 after a move it shows, at 0.7 it is clear, at
    // 1.2 it shows again.
    const bool lit = Repeat(Time::RealNow() - caretMovedAt, kCaretBlinkPeriod) < kCaretBlinkPeriod / 2;
    if (const Ref<UiText> shown = Label()) shown->SetCaret({{caret, lit ? caretColor : Color::Clear(), caretWidth}});
}

}  // namespace tarnex
