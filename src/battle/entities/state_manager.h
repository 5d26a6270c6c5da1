#pragma once

#include "battle/entities/bootstrapper.h"

namespace tarnex {

class StateId : public ZBScriptableObject {};

/// Switches parts of an entity on and off in named sets. Content wires events to `SetState`.
class StateManager : public ZBBehaviour {
public:
    struct State {
        static void Describe(Type<State>& type);

        /// An object, a component or a `BootstrapId`.
        Ref<Managed> Obj;
        bool Active = false;
    };

    struct StateEntry {
        static void Describe(Type<StateEntry>& type);

        Ref<StateId> Id;
        std::vector<State> States;
    };

    static void Describe(Type<StateManager>& type);

    /// An id without an entry changes nothing.
    void SetState(const Ref<StateId>& id);

private:
    std::vector<StateEntry> states;
    Ref<Bootstrapper> boot;
};

}  // namespace tarnex
