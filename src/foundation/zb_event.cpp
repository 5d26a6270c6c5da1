/*
 * Turns an exception caught while an event fires into a log entry that names the subscriber's
 * object, its method and the arguments. The exception is not passed in: LogFireError reads it from
 * the handler that is running, so it has to be called inside a catch block.
 */
#include "foundation/zb_event.h"

#include "base/log.h"

namespace tarnex {
namespace {

std::string CurrentExceptionText() {
    try {
        // A bare throw raises the exception being handled once more, so that its type can be told
        // apart. With none being handled it would end the program.
        throw;
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "Unknown exception.";
    }
}

std::string FunctionName(const DelegateBase& handler) {
    const auto* target = dynamic_cast<const Managed*>(handler.Target().Target());
    const MethodInfo* method = target ? target->GetType().FindMethod(handler.Key()) : nullptr;
    return method ? std::string(method->name) : "(unnamed)";
}

}  // namespace

void ZBEventLog::LogFireError(const DelegateBase& handler, LogValues parameters) noexcept {
    // Read before the inner try, because in the catch below the current exception is the logger's
    // own and no longer the subscriber's.
    const std::string failure = CurrentExceptionText();
    try {
        std::vector<std::string> texts;
        for (const LogValue& parameter : parameters) texts.push_back(parameter.Text());
        ZBLog::LogError("Error while firing event!\n   OBJECT:%\n   METHOD:%\n   PARAMS:%\n   %", handler.Target(),
                        FunctionName(handler), Join(texts, ", "), failure);
    } catch (...) {
        try {
            ZBLog::LogError(
                "THIS IS REALLY BAD! Error Logger threw an exception! Logger Exception: %\n\n\nException we were "
                "trying to log: %",
                CurrentExceptionText(), failure);
        } catch (...) {
            LogCurrentException(failure);
        }
    }
}

void ZBEventLog::LogNullSubscriber() {
    ZBLog::LogError(
        "Null subscriber in event! Continuing safely, but please investigate this. Somebody may have forgotten to "
        "unsubscribe when a component was disabled or destroyed.");
}

void LogAlreadyFired() { EngineLog::Info("Already fired!"); }

}  // namespace tarnex
