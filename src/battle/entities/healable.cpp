/*
 * Changes health over time by registering earners, which are rates per second, with the synced
 * health value. Healable adds heals and burns that end by themselves, HealthDecay keeps one earner
 * until it is held or destroyed, and HealthSpriteTransparency turns the health that is left into a
 * sprite's alpha.
 */
#include "battle/entities/healable.h"

#include "battle/match/app.h"
#include "battle/match/stats/stat.h"
#include "battle/match/stats/stat_loader.h"
#include "engine/graphics/sprite_renderer.h"

namespace tarnex {

TARNEX_REGISTER(Healable);
TARNEX_REGISTER(HealthDecay);
TARNEX_REGISTER(HealthSpriteTransparency);

void Healable::Describe(Type<Healable>& type) { type.ComponentRef<&Healable::healFloat>("healFloat"); }

void Healable::Heal(float amount, float duration, bool oneAtATime) {
    // Ends only the last one that this component started.
    if (oneAtATime && healer) healFloat->Destroy(healer);
    if (amount > 0) healFloat->PurgeEarners();
    // Avoids a division by zero: 30 over 0 seconds becomes 30 per second for one second, while -20
    // over 4 seconds is -5 per second for four.
    if (duration == 0) duration = 1;
    healer = healFloat->Register(amount / duration);
    if (healer) healFloat->DestroyEarnerAfterTime(healer, duration);
}

void HealthDecay::Describe(Type<HealthDecay>& type) {
    type.Field<&HealthDecay::damagePerSecond>("damagePerSecond")
        .ComponentRef<&HealthDecay::syncHealth>("syncHealth")
        .ComponentRef<&HealthDecay::statLoader>("statLoader");
}

void HealthDecay::OnStart() {
    // Until now SetHeld has only recorded its value; Apply reads it here.
    started = true;
    Apply();
}

void HealthDecay::SetHeld(bool value) {
    held = value;
    if (started) Apply();
}

void HealthDecay::Apply() {
    if (!NetServer::Active()) return;
    // A non-null damage means that the decay is running, so holding twice or releasing twice
    // changes nothing.
    if (held && damage) {
        syncHealth->Destroy(damage);
        damage = nullptr;
    } else if (!held && !damage) {
        damage = syncHealth->Register(statLoader->GetValue(damagePerSecond), true);
    }
}

void HealthDecay::OnDestroy() {
    if (damage && syncHealth && !App::Closing()) syncHealth->Destroy(damage);
}

void HealthSpriteTransparency::Describe(Type<HealthSpriteTransparency>& type) {
    type.Field<&HealthSpriteTransparency::sprite>("sprite")
        .Field<&HealthSpriteTransparency::alphaCurve>("alphaCurve")
        .ComponentRef<&HealthSpriteTransparency::health>("health");
}

void HealthSpriteTransparency::OnStart() {
    health->Origin()->OnHealthChanged += {this, &HealthSpriteTransparency::OnHealthChanged};
}

void HealthSpriteTransparency::OnHealthChanged(float value) {
    Color color = sprite->GetColor();
    // The curve gets the share of health that is left: 25 of 100 gives 0.25, and a value below
    // zero counts as 0.
    color.a = alphaCurve.Evaluate(std::max(value, 0.0f) / health->Origin()->MaxHealth());
    sprite->SetColor(color);
}

}  // namespace tarnex
