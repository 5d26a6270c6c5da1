#pragma once

#include "battle/entities/bootstrapper.h"
#include "battle/match/sync_earners.h"
#include "events/serializable_event.h"
#include "utilities/component_filters.h"
#include "utilities/scriptable_value.h"

namespace tarnex {

class DamageParticles;
class HealthChangedPopupDisplay;
class Stat;
class StatLoader;
class StatValue;
class TowerSpineController;

/// The value behind a `Health`: a class of its own, so that it can be found on an object.
class SyncHealFloat : public SyncEarners {};

/// Hit points. The server deals the damage and decides on death; clients mirror the value and show the hits.
class Health : public ZBNetworkBehaviour, public IBootstrappable {
    using Filters = ComponentFilters<EntityTag>;

public:
    static void Describe(Type<Health>& type);

    [[nodiscard]] bool Alive() const { return CurrentHealth() > 0; }
    [[nodiscard]] float CurrentHealth() const;
    /// 1 until the stat has arrived.
    [[nodiscard]] float MaxHealth() const;
    /// From 0 to 1.
    [[nodiscard]] float HealthPercentage() const { return CurrentHealth() / MaxHealth(); }
    /// Objects that this peer destroys at the death. Add to it.
    [[nodiscard]] std::vector<Ref<Object>>& DestroyOnDeath() { return destroyOnDeath; }

    /// Server only. The object may die, and leave the network, before this returns. Once the match has ended, hits,
    /// heals and kills change nothing: the field stands as the result was decided.
    void TakeDamage(float damage, Vec2 direction, bool doDamageAnimation);
    /// Server only. The overtime's burn, from below and without the damage animation. It decides how a match ends, so
    /// the tick that ends it still lands after the end.
    void Burn(float damage);
    void Kill();
    void Heal(float heal);
    void HealFully();
    void SetMaxHealth(const std::shared_ptr<StatValue>& value);
    /// Runs once, however often it is called.
    void Die();
    void Bootstrap(Bootstrapper& boot) override;

    EmptyEvent OnDeath;
    Signal<> OnDeathEvt;
    /// The amount that was really taken, and the direction of the hit.
    Signal<float, Vec2> OnDamageEvt;
    Signal<float> OnHealthChangedEvt;
    Signal<float> OnMaxHealthLoaded;
    FloatEvent OnDamage;
    /// The amount asked for, not the amount that fitted.
    FloatEvent OnHeal;
    FloatEvent OnHealthChanged;
    /// Clients only.
    Ref<Object> HealthBar;

private:
    void OnStart() override;
    void OnDestroy() override;
    void BindMaxHealth(const std::shared_ptr<StatValue>& value);
    [[nodiscard]] bool MatchHasEnded() const;
    void StandStill();
    void Deal(float damage, Vec2 direction, bool doDamageAnimation);
    void OnValueUpdate(float value);
    void SetHealth(float newHealth);
    void RpcClientDamage(float damage, Vec2 direction, bool doDamageAnimation);
    void RpcDie() { Die(); }

    Ref<Object> healthBarPrefab;
    Vec2 healthBarLocalPosition;
    Ref<Stat> maxHealthStat;
    bool networkDestroyOnDeath = true;
    std::vector<Ref<Managed>> disableOnDeath;
    Ref<SyncHealFloat> healFloat;
    Ref<StatLoader> statLoader;
    Ref<TowerSpineController> spine;
    Ref<DamageParticles> damageParticles;
    Ref<HealthChangedPopupDisplay> damageNumbers;
    std::shared_ptr<StatValue> maxHealth;
    bool dead = false;
    std::vector<Ref<Object>> destroyOnDeath;
};

/// How a collider, a visual or a bar reaches the health of its entity.
class HealthProxy : public ComponentProxy<Health> {};

}  // namespace tarnex
