#pragma once

#include <vector>

#include "foundation/zb_behaviour.h"

namespace tarnex {

class HealthProxy;

struct ActiveEntry {
    static void Describe(Type<ActiveEntry>& type);

    Ref<Object> Target;
    bool Active = false;
};

/// Switches a tower's children for other components. The tower's death fixes the state of the listed ones for good.
class Enabler : public ZBBehaviour {
public:
    static void Describe(Type<Enabler>& type);

    void SetActive(const Ref<Object>& target, bool active);

private:
    void OnStart() override;
    void OnDeath();

    /// Whose death counts, if not this object's.
    Ref<HealthProxy> healthProxyOverride;
    std::vector<ActiveEntry> activeOnDeath;
    bool enforceOnDeath = false;
};

/// The further templates that an entity spawns over the network.
class NestedNetworkObjects : public ZBBehaviour {
public:
    static void Describe(Type<NestedNetworkObjects>& type);

    [[nodiscard]] const std::vector<Ref<Object>>& Objects() const { return objects; }

private:
    std::vector<Ref<Object>> objects;
};

}  // namespace tarnex
