/*
 * Keeps the process's options in one shared map, which Set fills and the lookups and the log
 * listing read. ParseSettings uses the same key=value idea for a block of text, but returns its
 * own map and leaves the shared one alone.
 */
#include "foundation/logging/command_line_args.h"

#include "base/log.h"
#include "foundation/extensions.h"

namespace tarnex {
namespace {

CommandLineArgs::Map args;

bool IsSecret(std::string_view key) { return key == "mms_auth" || key == "logs_key" || ContainsText(key, "secret"); }

std::string Unquote(std::string_view text) {
    constexpr std::string_view kPadding = " \"";
    // Text made only of padding has no first match, so min cuts the whole view. The search below
    // then finds nothing either, and npos + 1 wraps to 0, which gives an empty string.
    text.remove_prefix(std::min(text.find_first_not_of(kPadding), text.size()));
    return std::string(text.substr(0, text.find_last_not_of(kPadding) + 1));
}

}  // namespace

void CommandLineArgs::Set(const std::vector<std::string>& arguments) {
    args.Clear();
    for (const std::string& argument : arguments) {
        const std::vector<std::string> pieces = Split(argument, '=');
        // Inner dashes go too: "--log-file=a" is stored under "logfile". An argument without "="
        // is skipped silently.
        if (pieces.size() > 1) args.Set(Trim(ReplaceAll(pieces[0], "-", "")), Trim(pieces[1]));
    }
}

std::optional<std::string> CommandLineArgs::Get(std::string_view key, bool silent) {
    if (const std::string* value = args.Find(key)) return *value;
    if (!silent) EngineLog::Warning("Couldn't find command-line arg '" + std::string(key) + "'.");
    return std::nullopt;
}

bool CommandLineArgs::TryGet(std::string_view key, std::string& value) {
    const std::string* found = args.Find(key);
    if (found) value = *found;
    return found != nullptr;
}

CommandLineArgs::Map CommandLineArgs::ParseSettings(std::string_view text) {
    Map settings;
    for (const std::string& line : Split(ReplaceAll(text, "\r", "\n"), '\n')) {
        // A "\r\n" ending becomes two line breaks, and the empty line between them is dropped
        // here.
        if (line.empty() || line == " ") continue;
        const std::vector<std::string> pieces = Split(line, '=');
        if (pieces.size() < 2) {
            EngineLog::Error(
                "Unable to parse CLI Arg settings! The format has changed, check out the template for an example.\n"
                "A line has no \"=\".");
            // Settings read before the bad line are still returned.
            break;
        }
        settings.Set(Unquote(pieces[0]), Unquote(pieces[1]));
    }
    return settings;
}

void CommandLineArgs::LogFinalArgs() {
    const auto show = [](const auto& option) {
        return IsSecret(option.first) ? option.first : option.first + "=" + option.second;
    };
    EngineLog::Info("$$PRIVATE_LOG$$ Final Args: " + StringSeparate(args, show, ", "));
}

}  // namespace tarnex
