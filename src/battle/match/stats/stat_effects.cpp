/*
 * Changes an object's stats in one go: after a set time of the match, or when the object starts
 * inside a zone. It also sizes objects by a stat. The first two pass relative changes to `Modify`,
 * which puts them on the object's own level in its `StatLoader`; from there the value's change
 * signal carries them to listeners and, for synchronized stats, to the clients. Both set out only
 * on a server, while the scale is set wherever the object starts.
 */
#include "battle/match/stats/stat_effects.h"

#include "battle/match/round_timer.h"
#include "battle/match/stats/stat_loader.h"
#include "engine/physics/physics.h"

namespace tarnex {
namespace {

void Modify(StatLoader& loader, const Ref<Stat>& stat, float change) {
    const StatValuePtr value = loader.Get(stat);
    if (!value) throw StatNotFoundException(stat, loader.ToString());
    // The modification that comes back is dropped, so nobody can remove it later: the change lasts
    // as long as the value.
    value->AddModification(change);
}

}  // namespace

TARNEX_REGISTER(MidGameStatEffector);
TARNEX_REGISTER(BuffZone);
TARNEX_REGISTER(BuffZoneUser);
TARNEX_REGISTER(SetScaleToStat);

void MidGameStatEffector::Describe(Type<MidGameStatEffector>& type) {
    type.ComponentRef<&MidGameStatEffector::loader>("loader")
        .Field<&MidGameStatEffector::statChanges>("statChanges")
        .Field<&MidGameStatEffector::desiredTriggerTime>("desiredTriggerTime");
}

void MidGameStatEffector::OnStart() {
    if (!NetServer::Active()) return;
    // On a client `roundTimer` stays null, which is what keeps `OnFrame` idle there.
    Singletons().Depend<RoundTimer>(this, [this](const Ref<RoundTimer>& timer) { roundTimer = timer; });
}

void MidGameStatEffector::OnFrame() {
    if (!roundTimer || roundTimer->TimeSinceMatchStart() < desiredTriggerTime) return;
    // First, or an entry that fails would have those before it applied again in every frame.
    SetEnabled(false);
    ActivateStatChanges();
}

void MidGameStatEffector::ActivateStatChanges() {
    // The modifier is itself a stat, read once at this moment. If it reads 0.25, a stat with a
    // base of 100 goes to 125. Entries apply in order, so an earlier one can alter the modifier of
    // a later one.
    for (const auto& [stat, modifier] : statChanges) Modify(*loader, stat, loader->GetValue(modifier));
}

void BuffZone::Describe(Type<BuffZone>& type) { type.Field<&BuffZone::multiplier>("multiplier"); }

void ZoneBuff::Describe(Type<ZoneBuff>& type) {
    type.Field<&ZoneBuff::stat>("stat").Field<&ZoneBuff::change>("change");
}

void BuffZoneUser::Describe(Type<BuffZoneUser>& type) {
    type.Field<&BuffZoneUser::checkRadius>("checkRadius")
        .Field<&BuffZoneUser::layerMask>("layerMask")
        .Field<&BuffZoneUser::buffs>("buffs")
        .ComponentRef<&BuffZoneUser::stats>("stats");
}

void BuffZoneUser::OnStart() {
    if (!NetServer::Active()) return;
    const Vec3 position = GetObject().Position();
    // There is room for one hit, so overlapping zones don't add up. A hit without a `BuffZone`
    // gives no buffs, so the layer mask has to single out the zones.
    std::array<Ref<Collider>, 1> nearest;
    if (Physics::OverlapCircle({position.x, position.y}, checkRadius, layerMask, nearest) == 0) return;
    if (const Ref<BuffZone> zone = nearest.front()->GetComponent<BuffZone>()) {
        Apply(zone->Multiplier());
        buffed = true;
    }
}

void BuffZoneUser::Apply(float multiplier) {
    // A change of 0.2 under a multiplier of 1.5 adds 0.3 of the base: 100 becomes 130.
    for (const auto& [stat, change] : buffs) Modify(*stats, stat, change * multiplier);
}

void SetScaleToStat::Describe(Type<SetScaleToStat>& type) {
    type.ComponentRef<&SetScaleToStat::stats>("stats").Field<&SetScaleToStat::scalingStat>("scalingStat");
}

void SetScaleToStat::OnStart() {
    const StatValuePtr value = stats->DependDefaulted(scalingStat, 1);
    if (!value) throw StatNotFoundException(scalingStat, stats->ToString());
    GetObject().SetLocalScale({value->Value(), value->Value(), value->Value()});
}

}  // namespace tarnex
