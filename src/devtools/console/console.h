#pragma once

#include "base/log.h"
#include "devtools/console/console_command.h"
#include "engine/input/key_code.h"
#include "foundation/zb_ui_behaviour.h"

namespace tarnex {

class InputField;
class UiImage;
class UiText;

struct ConsoleEntry {
    std::string Command;
    /// Marked-up log lines.
    std::string Output;
};

/// What the two consoles share: a panel that slides down from the top, a command line and its history.
class ConsoleWindow : public ZBBehaviour {
public:
    static void Describe(Type<ConsoleWindow>& type);

    /// Runs a command, and keeps what it logs under it in the history.
    void Submit(const std::string& text);
    [[nodiscard]] const std::vector<ConsoleEntry>& History() const { return historyList; }

protected:
    explicit ConsoleWindow(ConsoleCommand::Dialect dialect) : dialect(dialect) {}

    virtual void Collect(ConsoleEntry& entry, LogKind kind, std::string_view line) const = 0;
    virtual void OnSucceeded(const std::string& command) {}
    virtual void OnToggled(bool open) {}

    [[nodiscard]] static std::string Coloured(Color color, std::string_view text);

    static constexpr float kInkAlpha = 200.0F / 255;
    Ref<UiText> historyText;

private:
    void OnStart() override;
    void OnFrame() override;
    void OnValueChanged(const std::string& text);
    void MoveTo(float position, bool open);
    void Slide();
    void Recall(int step);
    void PulseCaret();
    void RedrawHistory();
    Sequence SetFocusAtEndOfFrame(bool focused);
    Sequence FinishRecall();

    KeyCode smallWindowKey = KeyCode::F1;
    KeyCode fullWindowKey = KeyCode::F2;
    KeyCode closedWindowKey = KeyCode::Escape;
    float closedWindowPosition = 1;
    float smallWindowPosition = 0.8F;
    float fullWindowPosition = 0;
    float positionLerpSpeed = 10;
    char navigationIndicator = '>';
    float caretColorLerpSpeed = 5;
    int caretWidth = 10;
    Color commandInputColor = Color::White().WithAlpha(kInkAlpha);
    Color commandInputBackgroundColor = Color::Black().WithAlpha(kInkAlpha);
    Color commandHistoryColor = Color::White().WithAlpha(kInkAlpha);
    Color historyBackgroundColor = Color::FromBytes(0, 0, 0, 150);
    Color navigationIndicatorColor = Color::FromBytes(255, 213, 75);
    Color primaryCaretColor = Color::White();
    Color secondaryCaretColor = Color::FromBytes(128, 128, 128, 200);
    Color tertiaryCaretColor = Color::FromBytes(64, 64, 64, 200);

    Ref<UiRect> panel;
    Ref<UiImage> commandInputBackgroundImage;
    Ref<InputField> commandInput;
    Ref<UiImage> historyBackgroundImage;

    ConsoleCommand::Dialect dialect;
    float targetPosition = 1;
    bool navigating = false;
    /// The history's length while no entry is recalled.
    int commandIndex = 0;
    std::vector<ConsoleEntry> historyList;
};

/// The developers' console: it calls methods and prints fields by name.
class WexaConsole final : public ConsoleWindow {
public:
    WexaConsole() : ConsoleWindow(ConsoleCommand::Dialect::Current) {}
    static void Describe(Type<WexaConsole>& type);

    Signal<const std::string&> OnCommandEnter;
    Signal<> OnConsoleOpened;
    Signal<> OnConsoleClosed;

private:
    void Collect(ConsoleEntry& entry, LogKind kind, std::string_view line) const override;
    void OnSucceeded(const std::string& command) override { OnCommandEnter.Fire(command); }
    void OnToggled(bool open) override { (open ? OnConsoleOpened : OnConsoleClosed).Fire(); }

    float outputLogTextSize = 0.8F;
    Color outputLogInfoColor = Color::Grey().WithAlpha(kInkAlpha);
    Color outputLogWarningColor = Color::FromBytes(225, 225, 0, 200);
    Color outputLogErrorColor = Color::FromBytes(163, 0, 0, 200);
};

namespace Utilities {

/// A plainer console: it only calls methods, and keeps just the last line that a command logs.
class Console final : public ConsoleWindow {
public:
    Console() : ConsoleWindow(ConsoleCommand::Dialect::Older) {}
    static void Describe(Type<Console>& type);

private:
    void Collect(ConsoleEntry& entry, LogKind kind, std::string_view line) const override;
    /// Something to try the console on.
    static void Print(int number, const std::string& text);

    int outputLogFontSizePercent = 75;
    Color outputLogColor;
};

}  // namespace Utilities

/// Sizes a text to the height of its rectangle.
class WexaVerticalTextFit final : public ZBUIBehaviour {
public:
    static void Describe(Type<WexaVerticalTextFit>& type);

private:
    void OnEnable() override;
    void OnParentChanged() override;
    void Fit();

    float ratio = 1;
    Ref<UiText> text;
};

}  // namespace tarnex
