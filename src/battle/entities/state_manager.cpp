/*
 * Applies a named set of on and off switches to the parts of an entity. SetState finds the set by
 * its id and walks it in order, choosing by the type of each subject how to switch it.
 */
#include "battle/entities/state_manager.h"

namespace tarnex {

TARNEX_REGISTER(StateId);
TARNEX_REGISTER(StateManager);

void StateManager::State::Describe(Type<State>& type) {
    type.Field<&State::Obj>("Obj").Field<&State::Active>("Active");
}

void StateManager::StateEntry::Describe(Type<StateEntry>& type) {
    type.Field<&StateEntry::Id>("Id").Field<&StateEntry::States>("States");
}

void StateManager::Describe(Type<StateManager>& type) {
    type.Field<&StateManager::states>("states")
        .ComponentRef<&StateManager::boot>("boot")
        .Method<&StateManager::SetState>("SetState");
}

void StateManager::SetState(const Ref<StateId>& id) {
    // If two entries share an id, only the first is applied.
    const auto entry = std::ranges::find(states, id, &StateEntry::Id);
    if (entry == states.end()) return;
    for (const auto& [subject, active] : entry->States) {
        if (const auto object = subject.As<Object>()) {
            object->SetActive(active);
        } else if (const auto component = subject.As<Component>()) {
            // Switches just this component; its object stays as active as it was.
            component->SetEnabled(active);
        } else if (const auto childId = subject.As<BootstrapId>()) {
            boot->Get(childId)->SetActive(active);
        } else {
            // A wrong subject is logged, and the loop goes on with the rest of the set.
            LogError("%.% isn't a GameObject, BootstrapId, or component.", id, subject);
        }
    }
}

}  // namespace tarnex
