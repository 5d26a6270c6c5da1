#pragma once

#include "base/log.h"

namespace tarnex {

/// What the terminal that started the game shows of its log, for as long as this lives: only what broke (exceptions),
/// or every message when `everything`, but never one that must stay on the device. The log file still has them all.
class TerminalLog {
public:
    explicit TerminalLog(bool everything);
    TerminalLog(const TerminalLog&) = delete;
    TerminalLog& operator=(const TerminalLog&) = delete;
    ~TerminalLog();

    [[nodiscard]] static bool Shows(LogKind kind, std::string_view text, bool everything);

private:
    bool echoed;
    EngineLogListener listener;
};

}  // namespace tarnex
