/*
 * Drives the in-game consoles: keys slide a panel over the screen, a submitted line is parsed and
 * run as a command, and what it logs is gathered under it in a history. The frame handler moves
 * the panel, recalls earlier commands and pulses the caret, while the input field's events lead to
 * submission and end a recall. Two shared values tie these together: commandIndex marks the
 * recalled entry, and navigating holds off the typing handler and the caret pulse until a recall
 * has finished.
 */
#include "devtools/console/console.h"

#include "engine/canvas/input_field.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "engine/input/input.h"

namespace tarnex {
namespace {

// Lerp covers a fraction of the remaining way each frame, so Slide needs a distance at which it
// counts as arrived.
constexpr float kArrived = 0.001F;

std::string OutputLine(const std::string& size, const std::string& text) {
    return "\n    <size=" + size + ">" + text + "</size>";
}

}  // namespace

TARNEX_REGISTER(ConsoleWindow);

void ConsoleWindow::Describe(Type<ConsoleWindow>& type) {
    type.ComponentRef<&ConsoleWindow::panel>("panel")
        .Field<&ConsoleWindow::smallWindowKey>("smallWindowKey")
        .Field<&ConsoleWindow::fullWindowKey>("fullWindowKey")
        .Field<&ConsoleWindow::closedWindowKey>("closedWindowKey")
        .Field<&ConsoleWindow::closedWindowPosition>("closedWindowPosition")
        .Field<&ConsoleWindow::smallWindowPosition>("smallWindowPosition")
        .Field<&ConsoleWindow::fullWindowPosition>("fullWindowPosition")
        .Field<&ConsoleWindow::positionLerpSpeed>("positionLerpSpeed")
        .Field<&ConsoleWindow::navigationIndicator>("navigationIndicator")
        .Field<&ConsoleWindow::caretColorLerpSpeed>("caretColorLerpSpeed")
        .Field<&ConsoleWindow::caretWidth>("caretWidth")
        .Field<&ConsoleWindow::commandInputColor>("commandInputColor")
        .Field<&ConsoleWindow::commandInputBackgroundColor>("commandInputBackgroundColor")
        .Field<&ConsoleWindow::commandHistoryColor>("commandHistoryColor")
        .Field<&ConsoleWindow::historyBackgroundColor>("historyBackgroundColor")
        .Field<&ConsoleWindow::navigationIndicatorColor>("navigationIndicatorColor")
        .Field<&ConsoleWindow::primaryCaretColor>("primaryCaretColor")
        .Field<&ConsoleWindow::secondaryCaretColor>("secondaryCaretColor")
        .Field<&ConsoleWindow::tertiaryCaretColor>("tertiaryCaretColor")
        .Field<&ConsoleWindow::commandInputBackgroundImage>("commandInputBackgroundImage")
        .Field<&ConsoleWindow::commandInput>("commandInput")
        .Field<&ConsoleWindow::historyBackgroundImage>("historyBackgroundImage")
        .Field<&ConsoleWindow::historyText>("historyText");
}

void ConsoleWindow::OnStart() {
    targetPosition = closedWindowPosition;
    commandInput->onValueChanged += {this, &ConsoleWindow::OnValueChanged};
    commandInput->onSubmit += {this, &ConsoleWindow::Submit};
    commandInput->caretWidth = static_cast<float>(caretWidth);
    commandInput->Label()->SetColor(commandInputColor);
    historyText->SetColor(commandInputColor);
    commandInputBackgroundImage->SetColor(commandInputBackgroundColor);
    historyBackgroundImage->SetColor(historyBackgroundColor);
}

void ConsoleWindow::OnFrame() {
    if (Input::KeyDown(smallWindowKey)) {
        MoveTo(smallWindowPosition, true);
    } else if (Input::KeyDown(fullWindowKey)) {
        MoveTo(fullWindowPosition, true);
    } else if (Input::KeyDown(closedWindowKey)) {
        MoveTo(closedWindowPosition, false);
    }
    Slide();
    // Recall comes before PulseCaret, so that the caret it has just hidden isn't coloured again in
    // the same frame.
    if (Input::KeyDown(KeyCode::Up)) Recall(-1);
    if (Input::KeyDown(KeyCode::Down)) Recall(1);
    PulseCaret();
}

void ConsoleWindow::MoveTo(float position, bool open) {
    targetPosition = position;
    OnToggled(open);
    StartSequence(SetFocusAtEndOfFrame(open));
}

void ConsoleWindow::Slide() {
    // With speed 10 and a frame of 0.02 s the factor is 0.2: on the way from 1 to 0.8 the offset
    // goes to 0.96, then to 0.928.
    float offset = Lerp(panel->AnchorMin().y, targetPosition, positionLerpSpeed * Time::Delta());
    if (std::abs(offset - targetPosition) < kArrived) offset = targetPosition;
    panel->SetAnchorMin(panel->AnchorMin().WithY(offset));
    // The anchors stay one apart, so the panel moves without changing height: at offset 1 they lie
    // just above the parent, at 0.8 they take in its top fifth, at 0 its whole height.
    panel->SetAnchorMax(panel->AnchorMax().WithY(offset + 1));
}

void ConsoleWindow::Recall(int step) {
    const int length = static_cast<int>(historyList.size());
    // Set before the text changes, because OnValueChanged would otherwise take the new text for
    // typing and put the index back to the end.
    navigating = true;
    // The index may equal the length, which stands for an empty line after the newest entry. With
    // three entries, Up goes from 3 to 2, the newest, and Down from there gives 3 and clears the
    // line.
    commandIndex = Clamp(commandIndex + step, 0, length);
    commandInput->SetText(commandIndex < length ? historyList[commandIndex].Command : "");
    commandInput->caretColor = Color::Clear();
    RedrawHistory();
    StartSequence(FinishRecall());
}

Sequence ConsoleWindow::FinishRecall() {
    // Until this wait is over navigating stays set and the caret clear; the dialects differ in how
    // long that is.
    co_await (dialect == ConsoleCommand::Dialect::Current ? EndOfFrame() : NextFrame());
    commandInput->MoveCaretToEnd();
    commandInput->caretColor = primaryCaretColor;
    navigating = false;
}

void ConsoleWindow::PulseCaret() {
    if (navigating) return;
    // Maps the sine's range of -1 to 1 onto 0 to 1. The caret then moves towards the idle colour
    // from its present one, so the primary colour set by typing fades out instead of jumping.
    const float pulse = (std::sin(Time::Now() * caretColorLerpSpeed) + 1) / 2;
    const Color idle = Lerp(secondaryCaretColor, tertiaryCaretColor, pulse);
    commandInput->caretColor = Lerp(commandInput->caretColor, idle, caretColorLerpSpeed * Time::Delta());
}

Sequence ConsoleWindow::SetFocusAtEndOfFrame(bool focused) {
    co_await EndOfFrame();
    focused ? commandInput->Focus() : commandInput->Unfocus();
}

void ConsoleWindow::OnValueChanged(const std::string& text) {
    if (navigating) return;
    commandInput->caretColor = primaryCaretColor;
    const int length = static_cast<int>(historyList.size());
    // The exchange yields the old index, so the history is redrawn just when an entry was marked:
    // with three entries, 1 becomes 3 and redraws, while 3 stays 3 and doesn't.
    if (std::exchange(commandIndex, length) != length) RedrawHistory();
}

void ConsoleWindow::Submit(const std::string& text) {
    // The text may be the input's own, which is about to be emptied.
    const std::string line = historyList.emplace_back(text).Command;
    // An index, not a reference: a command that submits another line grows the list, which may
    // move its entries.
    const std::size_t entry = historyList.size() - 1;
    commandInput->SetText("");
    commandIndex = static_cast<int>(historyList.size());
    StartSequence(SetFocusAtEndOfFrame(true));

    bool succeeded = false;
    {
        // Lives through parsing, running and the catch below, so engine log messages from each
        // land in this entry.
        const EngineLogListener interception(
            [&](LogKind kind, std::string_view logged) { Collect(historyList[entry], kind, logged); });
        try {
            const std::optional<ConsoleCommand> command = ConsoleCommand::Parse(line, dialect);
            succeeded = command && command->Run();
        } catch (...) {
            LogCurrentException();
        }
    }
    // The command may have destroyed this very window, so its texts aren't touched after that.
    if (IsDestroyed()) return;
    if (succeeded) OnSucceeded(line);
    RedrawHistory();
}

std::string ConsoleWindow::Coloured(Color color, std::string_view text) {
    return "<color=" + color.ToHex() + ">" + std::string(text) + "</color>";
}

void ConsoleWindow::RedrawHistory() {
    std::string text;
    for (int i = 0; const ConsoleEntry& entry : historyList) {
        // An index equal to the length matches no entry. Unmarked entries get a space in the
        // marker's place.
        text += "\n" + (i++ == commandIndex ? Coloured(navigationIndicatorColor, {&navigationIndicator, 1}) : " ");
        text += Coloured(commandHistoryColor, entry.Command) + entry.Output;
    }
    historyText->SetText(text);
}

TARNEX_REGISTER(WexaConsole);

void WexaConsole::Describe(Type<WexaConsole>& type) {
    type.Field<&WexaConsole::outputLogTextSize>("outputLogTextSize")
        .Field<&WexaConsole::outputLogInfoColor>("outputLogInfoColor")
        .Field<&WexaConsole::outputLogWarningColor>("outputLogWarningColor")
        .Field<&WexaConsole::outputLogErrorColor>("outputLogErrorColor");
}

void WexaConsole::Collect(ConsoleEntry& entry, LogKind kind, std::string_view line) const {
    const Color color = kind == LogKind::Info      ? outputLogInfoColor
                        : kind == LogKind::Warning ? outputLogWarningColor
                                                   : outputLogErrorColor;
    // The size is worked out as the line arrives, 16 for a font of 20 and a ratio of 0.8, and
    // written into the markup, so a later change of font size leaves older lines as they were.
    entry.Output += OutputLine(NumberToString(historyText->FontSize() * outputLogTextSize), Coloured(color, line));
}

TARNEX_REGISTER(Utilities::Console);

void Utilities::Console::Describe(Type<Console>& type) {
    type.Field<&Console::outputLogFontSizePercent>("outputLogFontSizePercent")
        .Field<&Console::outputLogColor>("outputLogColor")
        .Method<&Console::Print>("Print");
}

void Utilities::Console::Collect(ConsoleEntry& entry, LogKind kind, std::string_view line) const {
    // Assigning instead of appending is what drops the earlier lines. The percentage is relative
    // to the text's own size, so no font size is needed here.
    entry.Output = OutputLine(std::to_string(outputLogFontSizePercent) + "%", Coloured(outputLogColor, line));
}

void Utilities::Console::Print(int number, const std::string& text) {
    EngineLog::Info(std::to_string(number) + " " + text);
}

TARNEX_REGISTER(WexaVerticalTextFit);

void WexaVerticalTextFit::Describe(Type<WexaVerticalTextFit>& type) {
    type.Field<&WexaVerticalTextFit::ratio>("ratio").Field<&WexaVerticalTextFit::text>("text");
}

void WexaVerticalTextFit::OnEnable() {
    ZBUIBehaviour::OnEnable();
    Fit();
}

void WexaVerticalTextFit::OnParentChanged() {
    ZBUIBehaviour::OnParentChanged();
    Fit();
}

void WexaVerticalTextFit::Fit() {
    if (!text) text = GetComponent<UiText>();
    // Rounds down to a whole size: a height of 33 at a ratio of 0.5 gives 16. This happens on
    // enabling and on a change of parent.
    text->SetFontSize(std::trunc(GetRect().Height() * ratio));
}

}  // namespace tarnex
