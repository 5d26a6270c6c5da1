#pragma once

#include "battle/entities/bootstrapper.h"
#include "foundation/zb_network_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

class AbilityManager;
class Enabler;
class SpineAnimationState;
class SpineColouring;
class SpinePlayer;

/// Freezes a tower by lengthening its cooldown, and shows the ice for as long as that lasts.
class Freezeable : public ZBNetworkBehaviour, public IBootstrappable {
    using Filters = ComponentFilters<EntityTag>;

public:
    static void Describe(Type<Freezeable>& type);

    /// Freezes add up.
    void Freeze(float time);
    void Bootstrap(Bootstrapper& boot) override;

private:
    void RpcFreeze(float time) { Freeze(time); }
    Sequence FreezeCoroutine(float time);

    Ref<BootstrapId> visualId;
    Ref<BootstrapId> freezeVisualId;
    Ref<Object> freezeVisualPrefab;
    Ref<AbilityManager> ability;
    Ref<Enabler> enabler;
    Ref<Object> freezeVisual;
    SequenceHandle freezeCoroutine;
    float curFreezeTime = 0;
    Ref<SpineAnimationState> freezeBuildState;
    Ref<SpineAnimationState> endFreezeState;
    float timeBeforeTriggerEndFreeze = 3;
    Ref<SpinePlayer> spinePlayer;
    Ref<SpineColouring> spineColouring;
};

}  // namespace tarnex
