#pragma once

#include "foundation/zb_behaviour.h"
#include "foundation/zb_scriptable_object.h"

namespace tarnex {

class DeveloperOptionValue final : public ZBScriptableObject {
public:
    static void Describe(Type<DeveloperOptionValue>& type);

    bool Value = false;
};

/// A switch for debugging. A release build always answers the default. A development build answers what was set while
/// running, else the asset of the same name under Data/DeveloperOptions/Values, else the default.
class DeveloperOption final : public ZBScriptableObject {
public:
    static constexpr std::string_view MainPath = "Data/DeveloperOptions";

    static void Describe(Type<DeveloperOption>& type);
    [[nodiscard]] static Ref<DeveloperOption> GetOption(std::string_view name);

    [[nodiscard]] bool Value() const;
    void SetValue(bool value);
    [[nodiscard]] Ref<DeveloperOptionValue> GetOrigin() const;

private:
    bool defaultValue = false;
};

class EventIfDeveloperOptionSet final : public ZBBehaviour {
public:
    static void Describe(Type<EventIfDeveloperOptionSet>& type);

private:
    void OnStart() override;

    Ref<DeveloperOption> option;
    WiredEvent<> evt;
};

}  // namespace tarnex
