/*
 * Passive behaviours of towers: a lantern that changes its animation when health runs low, an
 * explosion on death, and a signal for deflected shots. In each, the server sends the clients what
 * they need by RPC, while the visible part runs locally.
 */
#include "battle/towers/passives/passives.h"

#include "battle/entities/health.h"
#include "battle/entities/visuals/spine_sequencer.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/match/terrain/carve_manager.h"
#include "engine/net/net_server.h"
#include "engine/net/networked.h"

namespace tarnex {

TARNEX_REGISTER(LanternFlicker);
TARNEX_REGISTER(DeathExplosion);
TARNEX_REGISTER(Deflector);

void LanternFlicker::Describe(Type<LanternFlicker>& type) {
    using Self = LanternFlicker;
    type.Field<&Self::damagePersecondStat>("damagePersecondStat")
        .Field<&Self::normalState>("normalState")
        .Field<&Self::deathState>("deathState")
        .Field<&Self::timeLeftForFlicker>("timeLeftForFlicker")
        .ComponentRef<&Self::sequencer>("sequencer")
        .ComponentRef<&Self::statLoader>("statLoader")
        .ComponentRef<&Self::health>("health");
    Networked(type).Rpc<&Self::RpcSetUpClient>("RpcSetUpClient");
}

void LanternFlicker::OnStart() {
    if (!NetServer::Active()) return;
    // The message goes out from the callback, once the loader can supply the stat.
    statLoader->Depend(damagePersecondStat, {this, [this](const StatValuePtr& dps) {
                                                 Send<&LanternFlicker::RpcSetUpClient>(dps->Value());
                                             }});
}

void LanternFlicker::OnFrame() {
    // Nothing happens until the threshold has been set.
    if (!lifeLeftWhenShouldFlash) return;
    const float spare = health->CurrentHealth() - *lifeLeftWhenShouldFlash;
    // Returns unless the state has to change, so SetState isn't called every frame. With a
    // threshold of 20, a health of 15 starts the flicker and 25 ends it again; at exactly 20 the
    // current state stays.
    if (isFlickering ? spare <= 0 : spare >= 0) return;
    isFlickering = !isFlickering;
    sequencer->SetState(isFlickering ? deathState : normalState);
}

void DeathExplosion::Describe(Type<DeathExplosion>& type) {
    using Self = DeathExplosion;
    type.Field<&Self::explosionPrefab>("explosionPrefab")
        .Field<&Self::explosionSize>("explosionSize")
        .Field<&Self::visualSize>("visualSize")
        .Field<&Self::timeBeforeDestruction>("timeBeforeDestruction")
        .ComponentRef<&Self::health>("health");
    Networked(type).Rpc<&Self::RpcExplode>("RpcExplode");
}

void DeathExplosion::OnEnable() { health->OnDeathEvt += {this, &DeathExplosion::OnDeath}; }

void DeathExplosion::OnDisable() { health->OnDeathEvt -= {this, &DeathExplosion::OnDeath}; }

void DeathExplosion::OnDeath() {
    if (NetServer::Active()) Explode(GetObject().Position().XY());
}

// The position travels with the message, so a client needn't rely on where its own copy of the
// tower stands.
void DeathExplosion::Explode(Vec2 position) {
    if (NetServer::Active()) Send<&DeathExplosion::RpcExplode>(position);
    // The explosion hangs on an object of its own and not on the dying tower, so it can outlast
    // it. The visual size scales this holder and with it the prefab, while the crater below takes
    // explosionSize, so the two can be tuned apart.
    const Ref<Object> holder = Object::Create("DeathExplosion");
    holder->SetPosition(position);
    holder->SetLocalScale(Vec3::One() * visualSize);
    Instantiate(explosionPrefab, holder)->SetLocalPosition(Vec3::Zero());
    // Everything is captured by value and the request is tied to the holder, so the callback
    // doesn't need this component.
    Singletons().Depend<CarveManager>(holder, [position, size = explosionSize, cause = "Death of " + ObjectName()](
                                                  Ref<CarveManager> ground) { ground->Stamp(position, size, cause); });
    // Takes the explosion with it, as that is the holder's child.
    Destroy(holder, timeBeforeDestruction);
}

void Deflector::Describe(Type<Deflector>& type) {
    Networked(type).Rpc<&Deflector::RpcRaiseOnDeflect>("RpcRaiseOnDeflect");
}

// Fires on the calling peer in any case; only the server passes it on.
void Deflector::RaiseOnDeflect() {
    if (NetServer::Active()) Send<&Deflector::RpcRaiseOnDeflect>();
    OnDeflect.Fire();
}

}  // namespace tarnex
