/*
 * Holds an entity's health in a synced float and turns its changes into events, effects and death.
 * The server decides: damage goes through Deal, which lowers the value and messages the clients,
 * and a value of zero reaches Die through OnValueUpdate. The maximum comes from a stat that may
 * arrive after the start; until it is bound, hits and heals are ignored and a zero value doesn't
 * kill.
 */
#include "battle/entities/health.h"

#include "battle/entities/entity_db.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/visuals/damage_feedback.h"
#include "battle/entities/visuals/spine_sequencer.h"
#include "battle/match/app.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/stats/stat.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/towers/displays/health_popups.h"

namespace tarnex {

TARNEX_REGISTER(SyncHealFloat);
TARNEX_REGISTER(Health);
TARNEX_REGISTER(HealthProxy);

void Health::Describe(Type<Health>& type) {
    type.Field<&Health::OnDeath>("OnDeath")
        .Field<&Health::OnDamage>("OnDamage")
        .Field<&Health::OnHeal>("OnHeal")
        .Field<&Health::OnHealthChanged>("OnHealthChanged")
        .Field<&Health::healthBarPrefab>("healthBarPrefab")
        .Field<&Health::healthBarLocalPosition>("healthBarLocalPosition")
        .Field<&Health::maxHealthStat>("maxHealthStat")
        .Field<&Health::networkDestroyOnDeath>("networkDestroyOnDeath")
        .Field<&Health::disableOnDeath>("disableOnDeath")
        .ComponentRef<&Health::healFloat>("healFloat")
        .ComponentRef<&Health::statLoader>("statLoader")
        .OptionalRef<&Health::spine>("spine")
        .OptionalRef<&Health::damageParticles>("damageParticles")
        .OptionalRef<&Health::damageNumbers>("damageNumbers")
        .Method<&Health::Kill>("Kill")
        .Method<&Health::Die>("Die")
        .Method<&Health::Heal>("Heal")
        .Method<&Health::HealFully>("HealFully");
    Networked(type).Rpc<&Health::RpcClientDamage>("RpcClientDamage").Rpc<&Health::RpcDie>("RpcDie");
}

float Health::CurrentHealth() const { return healFloat->Value(); }

// Answers 1 until the stat is bound, so that a caller who divides by it doesn't divide by zero.
float Health::MaxHealth() const { return maxHealth ? maxHealth->Value() : 1; }

void Health::Bootstrap(Bootstrapper& boot) {
    if (!NetClient::Active() || !healthBarPrefab) return;
    HealthBar = Instantiate(healthBarPrefab, &GetObject());
    HealthBar->SetLocalPosition(healthBarLocalPosition);
    boot.Register(HealthBar);
}

void Health::OnStart() {
    statLoader->Depend(maxHealthStat, {this, &Health::BindMaxHealth});
    healFloat->ValueUpdate += {this, &Health::OnValueUpdate};
    Singletons().Depend<GameLifeCycle>(this, [this](const Ref<GameLifeCycle>& match) {
        match->OnMatchEnd += {this, [this](TeamID) { StandStill(); }};
    });
}

// With no GameLifeCycle present the match counts as not ended, so damage and heals still work.
bool Health::MatchHasEnded() const {
    const auto match = Singletons().TryGet<GameLifeCycle>();
    return match && match->OnMatchEnd.Fired();
}

// Burns and heals over time would go on behind the end screen: the server sends the last value with no rate, and each
// peer stops advancing its own.
void Health::StandStill() {
    healFloat->PurgeEarners();
    healFloat->SetEarning(false);
}

void Health::OnDestroy() {
    OnHeal.Clear();
    OnDamage.Clear();
    OnDeath.Clear();
    OnHealthChanged.Clear();
    OnDeathEvt.Clear();
    OnHealthChangedEvt.Clear();
}

void Health::BindMaxHealth(const StatValuePtr& value) {
    // Set first, because SetHealth clamps to MaxHealth(): with the unbound answer of 1, an entity
    // meant to have 100 health would start with 1.
    maxHealth = value;
    healFloat->SetRange(0, value->Value());
    // The server fills the health; a client doesn't write the value itself.
    if (NetServer::Active()) SetHealth(value->Value());
    OnMaxHealthLoaded.Fire(value->Value());
}

void Health::SetMaxHealth(const StatValuePtr& value) {
    maxHealth = value;
    SetHealth(value->Value());
}

// Hits, burns and decay all end here, so this is the one place that notices a death.
void Health::OnValueUpdate(float value) {
    OnHealthChanged.Invoke(value);
    OnHealthChangedEvt.Fire(value);
    // Before the maximum is bound, a value of zero means that the health isn't filled yet, not a
    // death.
    if (NetServer::Active() && value <= 0 && maxHealth) Die();
}

void Health::SetHealth(float newHealth) {
    // With a maximum of 100, 130 becomes 100 and -5 becomes 0.
    const float clamped = std::max(0.0f, std::min(newHealth, MaxHealth()));
    if (NetServer::Active()) healFloat->SetValue(clamped, true);
    OnHealthChanged.Invoke(clamped);
    OnHealthChangedEvt.Fire(clamped);
}

void Health::TakeDamage(float damage, Vec2 direction, bool doDamageAnimation) {
    if (!MatchHasEnded()) Deal(damage, direction, doDamageAnimation);
}

// Skips the match-end check of TakeDamage, pushes straight up and asks for no hit effects.
void Health::Burn(float damage) { Deal(damage, {0, 1}, false); }

void Health::Deal(float damage, Vec2 direction, bool doDamageAnimation) {
    // NaN is not <= 0, so the next check alone would let it through and it would spoil the health
    // value.
    if (!NetServer::Active() || std::isnan(damage)) return;
    if (damage <= 0) return LogWarning("Damage was not a positive value! '%'", damage);
    if (dead || !maxHealth) return;

    // Overkill is cut off: a hit of 50 on 30 health applies 30, and the events and the message
    // carry 30 as well.
    const float applied = std::min(damage, CurrentHealth());
    // A killing hit runs Die from in here, so the death comes before the damage events and the
    // message below.
    SetHealth(CurrentHealth() - applied);
    OnDamageEvt.Fire(applied, direction);
    OnDamage.Invoke(applied);
    Send<&Health::RpcClientDamage>(applied, direction, doDamageAnimation);
}

// Takes the way of a normal hit, so it plays the effects, and does nothing once the match has
// ended.
void Health::Kill() { TakeDamage(CurrentHealth(), {}, true); }

void Health::Heal(float heal) {
    // Written as a negation so that NaN is refused too.
    if (!(heal > 0)) return LogWarning("Heal was not a positive value! '%'", heal);
    if (!maxHealth || MatchHasEnded()) return;
    SetHealth(CurrentHealth() + heal);
    OnHeal.Invoke(heal);
}

// At full health the amount is 0, which Heal refuses with a warning.
void Health::HealFully() { Heal(MaxHealth() - CurrentHealth()); }

void Health::Die() {
    if (dead) return;
    Activator::Request(this, disableOnDeath, false);
    // Set before the events, so that a listener that deals damage or calls Die again is turned
    // away.
    dead = true;
    OnDeath.Invoke();
    ActionExtensions::FireSlowSafe(OnDeathEvt);
    for (const Ref<Object>& object : destroyOnDeath) Destroy(object);

    if (EntityReference::IsKind(GetObject(), EntityDB::ShipId())) {
        Assert(!networkDestroyOnDeath, "A ship leaves a wreck: its template must switch networkDestroyOnDeath off.");
        if (spine) spine->SetDestructionAnimation();
    }

    // The steps above run on whichever peer calls Die. From here on only the server acts, and it
    // sends the message before the object leaves the network.
    if (!NetServer::Active()) return;
    Send<&Health::RpcDie>();
    if (networkDestroyOnDeath) NetServer::Destroy(&GetObject());
}

void Health::RpcClientDamage(float damage, Vec2 direction, bool doDamageAnimation) {
    // The flag governs the effects alone: the damage events below fire for every hit, as those in
    // Deal do on the server.
    if (doDamageAnimation) {
        // The killing hit arrives after the death, and must not put a wreck back on its feet.
        if (spine && !dead) spine->SetDamageAnimation();
        if (damageParticles) damageParticles->DoParticles(direction);
        if (damageNumbers) damageNumbers->DoDamagePopup(damage);
    }
    OnDamageEvt.Fire(damage, direction);
    OnDamage.Invoke(damage);
}

}  // namespace tarnex
