/*
 * Formats messages whose '%' marks stand for arguments, and passes them to a receiver.
 * ZBLog::Write chooses it: while AttachLogger is null, DebugLogReceiver writes to the engine's
 * log; after that a master receiver is fetched and kept. The text is built only once the master
 * has accepted the level.
 */
#include "foundation/zb_log.h"

#include "base/log.h"

namespace tarnex {

std::string ReferenceText(const RefBase& reference) {
    const Referable* target = reference.Target();
    if (!target) return {};
    const auto* managed = dynamic_cast<const Managed*>(target);
    return managed ? managed->ToString() : ShortTypeName(typeid(*target));
}

// "!%" stands for a literal '%'. With the one argument 5, "a % b !%" first becomes "a 5 b !%" and
// then "a 5 b %".
std::string LogFormatter::FormatList(LogValue format, LogValues arguments) {
    if (!format.IsText()) return format.Text();
    // Without arguments a '%' stays as it is and no shortage is reported, so finished text can be
    // passed as a format.
    if (arguments.size() == 0) return ReplaceAll(format.Text(), "!%", "%");

    std::string result;
    const LogValue* next = arguments.begin();
    bool escaped = false;
    bool shortage = false;
    for (const char character : format.Text()) {
        const bool isPlaceholder = character == '%' && !escaped;
        if (isPlaceholder && next != arguments.end()) {
            result += (next++)->Text();
        } else {
            result += character;
            shortage |= isPlaceholder;
        }
        escaped = character == '!';
    }
    if (shortage) EngineLog::Warning("You didn't pass enough parameters to replace all instances of '%'.");
    if (next != arguments.end()) {
        EngineLog::Warning("You passed too many parameters, some will not be included in the log message.");
    }
    return ReplaceAll(result, "!%", "%");
}

std::string LogFormatter::AllList(LogValues values) {
    std::string text;
    for (const LogValue& value : values) text += (text.empty() ? "<" : " <") + value.Text() + ">";
    return text;
}

// Values alternate between opening and closing a pair: a, 1, b, 2 gives "(a, 1) (b, 2)", and an
// odd count ends as in "(a, 1) (b)".
std::string LogFormatter::PairsList(LogValues values) {
    std::string text;
    bool opens = true;
    for (const LogValue& value : values) {
        text += (!opens ? ", " : text.empty() ? "(" : ") (") + value.Text();
        opens = !opens;
    }
    return text.empty() ? text : text + ")";
}

void FallbackLogReceiver::Log(Levels /*level*/, std::string_view message) { ZBLog::Log(Levels::All, message); }

void DebugLogReceiver::Log(Levels level, std::string_view message) {
    // Errors and warnings keep their kind, so that the content check and the tests notice them. The engine's log names
    // the kind of each line, so a level is named again only where the kind doesn't say it, as of a debug line.
    const LogKind kind = level >= Levels::Error  ? LogKind::Error
                         : level == Levels::Warn ? LogKind::Warning
                                                 : LogKind::Info;
    // Fatal is written with the error kind too, but as "[Fatal] message", since the kind alone
    // would make it look like a plain Error.
    const bool kindSaysIt = level == Levels::Error || level == Levels::Warn || level == Levels::Info;
    EngineLog::Write(kind, kindSaysIt ? std::string(message) : LogFormatter::Format("[%] %", level, message));
}

void ZBLog::Write(Levels level, LogValue format, LogValues arguments) {
    // The pointer is allocated and not deleted, so logging from destructors at program exit still
    // finds it alive.
    static auto& master = *new std::shared_ptr<LogReceiver>;
    if (!AttachLogger) {
        master.reset();
        DebugLogReceiver().Log(level, LogFormatter::FormatList(format, arguments));
        return;
    }
    if (!master) master = AttachLogger(nullptr);
    // If AttachLogger returned null, the message is dropped and the next call asks for a master
    // again.
    if (master && master->Accepts(level)) master->Log(level, LogFormatter::FormatList(format, arguments));
}

void ZBLog::FailAssertion(LogValue format, LogValues arguments) {
    throw AssertionFailure(LogFormatter::FormatList(format, arguments));
}

}  // namespace tarnex
