/*
 * Switches objects on and off for other components until a death is reported. From then on the
 * listed objects hold the state set for them, and requests to change them through here are
 * ignored.
 */
#include "battle/towers/passives/enabler.h"

#include "battle/entities/health.h"

namespace tarnex {

TARNEX_REGISTER(Enabler);
TARNEX_REGISTER(NestedNetworkObjects);

void ActiveEntry::Describe(Type<ActiveEntry>& type) {
    type.Field<&ActiveEntry::Target>("Target").Field<&ActiveEntry::Active>("Active");
}

void Enabler::Describe(Type<Enabler>& type) {
    type.Field<&Enabler::healthProxyOverride>("healthProxyOverride").Field<&Enabler::activeOnDeath>("activeOnDeath");
}

void Enabler::OnStart() {
    const Ref<HealthProxy> health = healthProxyOverride ? healthProxyOverride : GetComponent<HealthProxy>();
    health->Origin()->OnDeathEvt += {this, &Enabler::OnDeath};
}

void Enabler::OnDeath() {
    enforceOnDeath = true;
    // Switches the targets directly, because this class's own SetActive refuses listed ones once
    // the flag is set.
    for (const ActiveEntry& entry : activeOnDeath) {
        if (entry.Target) entry.Target->SetActive(entry.Active);
    }
}

void Enabler::SetActive(const Ref<Object>& target, bool active) {
    if (!target) return;
    // Objects that aren't listed can still be switched after the death.
    if (enforceOnDeath && std::ranges::find(activeOnDeath, target, &ActiveEntry::Target) != activeOnDeath.end()) return;
    target->SetActive(active);
}

void NestedNetworkObjects::Describe(Type<NestedNetworkObjects>& type) {
    type.Field<&NestedNetworkObjects::objects>("objects");
}

}  // namespace tarnex
