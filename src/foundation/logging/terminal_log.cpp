#include "foundation/logging/terminal_log.h"

#include <cstdio>

#include "foundation/logging/scrivel.h"

namespace tarnex {

TerminalLog::TerminalLog(bool everything)
    : echoed(EngineLog::SetEcho(false)), listener([everything](LogKind kind, std::string_view text) {
          if (!Shows(kind, text, everything)) return;
          const std::string line = "[" + std::string(ToString(kind)) + "] " + std::string(text) + "\n";
          std::fwrite(line.data(), 1, line.size(), stderr);
      }) {}

TerminalLog::~TerminalLog() { EngineLog::SetEcho(echoed); }

bool TerminalLog::Shows(LogKind kind, std::string_view text, bool everything) {
    if (text.starts_with(ScrivelUtil::PRIVATE_PREFIX)) return false;
    // A player's terminal is no place for the game's warnings and errors, which the game shows itself where they
    // matter; only what broke is worth their eye, and the log file holds the rest.
    return everything || kind == LogKind::Exception;
}

}  // namespace tarnex
