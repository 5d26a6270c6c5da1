/*
 * Resolves debugging switches from values set at run time, stored assets and defaults, and fires
 * an event at start for a switch that is on. SetValue and GetOrigin meet in the shared overrides
 * map, which is keyed by the option's name.
 */
#include "foundation/logging/developer_option.h"

#include "base/ordered_map.h"

namespace tarnex {
namespace {

OrderedMap<std::string, Ref<DeveloperOptionValue>> overrides;
// Without this, values set in one run would carry over past a reset.
const FrameTask kForgetOverrides(Phase::Reset, [] { overrides.Clear(); });

}  // namespace

TARNEX_REGISTER(DeveloperOptionValue);
TARNEX_REGISTER(DeveloperOption);
TARNEX_REGISTER(EventIfDeveloperOptionSet);

void DeveloperOptionValue::Describe(Type<DeveloperOptionValue>& type) {
    type.Field<&DeveloperOptionValue::Value>("Value");
}

void DeveloperOption::Describe(Type<DeveloperOption>& type) {
    type.Field<&DeveloperOption::defaultValue>("defaultValue")
        .Property<&DeveloperOption::Value, &DeveloperOption::SetValue>("Value");
}

Ref<DeveloperOption> DeveloperOption::GetOption(std::string_view name) {
    return Assets::Load<DeveloperOption>(LogFormatter::Log(MainPath, "/", name));
}

bool DeveloperOption::Value() const {
    if (!Engine::Flags().development) return defaultValue;
    const Ref<DeveloperOptionValue> origin = GetOrigin();
    return origin ? origin->Value : defaultValue;
}

void DeveloperOption::SetValue(bool value) {
    // The new object exists only in the map, so the value asset that GetOrigin would otherwise
    // load is not modified.
    overrides.Set(Name(), Assets::Create<DeveloperOptionValue>(Name()))->Value = value;
}

Ref<DeveloperOptionValue> DeveloperOption::GetOrigin() const {
    if (auto set = overrides.Get(Name())) return set;
    return Assets::Load<DeveloperOptionValue>(LogFormatter::Log(MainPath, "/Values/", Name()));
}

void EventIfDeveloperOptionSet::Describe(Type<EventIfDeveloperOptionSet>& type) {
    type.Field<&EventIfDeveloperOptionSet::option>("option").Field<&EventIfDeveloperOptionSet::evt>("evt");
}

void EventIfDeveloperOptionSet::OnStart() {
    // The option is read once, at start; switching it on later fires nothing.
    if (option->Value()) evt.Fire();
}

}  // namespace tarnex
