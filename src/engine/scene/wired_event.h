#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/scene/type.h"

namespace tarnex {

/// One call that content wires to an event: `"Popup->Close"`, or
/// `{"call": "Popup->Show", "args": [2, "Sale"], "delay": 0.5, "enabled": false}`.
struct WiredCall {
    Ref<Managed> target;
    std::string member;
    /// Null when the member wasn't found, or is switched off by a leading "!".
    const MethodInfo* method = nullptr;
    /// Absent when the method takes the event's own arguments.
    std::optional<std::vector<Any>> arguments;
    float delay = 0;
    bool enabled = true;

    /// Reads one call, or a list of them, for an event with these parameters.
    [[nodiscard]] static std::vector<WiredCall> LoadList(const Json& json, const LoadContext& context,
                                                         std::span<const ValueType* const> eventParameters);
    void CopyContent(const WiredCall& from);

    /// Does nothing when switched off or when the target is gone; a failure is logged.
    void Invoke(std::span<const Any> eventArguments) const;
};

/// An event field that content wires calls to. Those run first, then the subscribers from code, each in order and
/// isolated from the others' failures.
template <class... Args>
class WiredEvent : public Signal<Args...> {
public:
    void Fire(Args... args) const {
        if (!calls.empty()) {
            const std::array<Any, sizeof...(Args)> arguments{Any::From<std::remove_cvref_t<Args>>(args)...};
            for (std::size_t i = 0; i < calls.size(); ++i) calls[i].Invoke(arguments);
        }
        this->FireIsolated(args...);
    }

    [[nodiscard]] std::span<const WiredCall> WiredCalls() const { return calls; }

    void LoadContent(const Json& json, const LoadContext& context) {
        const std::array<const ValueType*, sizeof...(Args)> parameters{&ValueTypeOf<std::remove_cvref_t<Args>>()...};
        calls = WiredCall::LoadList(json, context, parameters);
    }
    void CopyContent(const WiredEvent& from) { CopyValue(calls, from.calls); }

private:
    std::vector<WiredCall> calls;
};

}  // namespace tarnex
