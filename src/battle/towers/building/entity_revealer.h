#pragma once

#include <vector>

#include "foundation/zb_event.h"
#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class BuildTimer;
class Team;

/// Keeps parts of an entity switched off on clients until the server reveals it.
class EntityRevealer : public ZBNetworkBehaviour {
public:
    static void Describe(Type<EntityRevealer>& type);

    /// Applies once on each peer.
    void Reveal();

    OneTimeEvent<> OnReveal;

private:
    void OnStart() override;
    void RpcReveal() { Reveal(); }

    bool showWhenMine = false;
    std::vector<Ref<Managed>> hiddenOnStart;
    Ref<Team> team;
    bool revealed = false;
};

/// Reveals a tower a while after it has been placed.
class EntityGhostRevealer : public ZBBehaviour {
public:
    static void Describe(Type<EntityGhostRevealer>& type);

private:
    void OnStart() override;
    Sequence Reveal();

    float delay = 0;
    Ref<EntityRevealer> revealer;
    Ref<BuildTimer> builder;
};

}  // namespace tarnex
