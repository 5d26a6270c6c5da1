/*
 * Registers the components that hold the computer opponent's settings and ties their members to
 * field names. It holds data descriptions only: no target is chosen and no tower is placed here.
 */
#include "battle/match/map/ai_settings.h"

#include "battle/entities/entity_id.h"
#include "battle/entities/entity_tags.h"
#include "battle/match/stats/stat.h"

namespace tarnex {

TARNEX_REGISTER(SimpleAiShooting);

void SimpleAiShooting::Describe(Type<SimpleAiShooting>& type) {
    // The strings are separate from the members, so renaming a member leaves the described name as
    // it was. Of the switches, targetFriendlies, doNotTargetShip and doAoeChecks start off and the
    // other five start on.
    type.Field<&SimpleAiShooting::shootIfCloseEnough>("shootIfCloseEnough")
        .Field<&SimpleAiShooting::targetThingsAtFullHealth>("targetThingsAtFullHealth")
        .Field<&SimpleAiShooting::targetFriendlies>("targetFriendlies")
        .Field<&SimpleAiShooting::doNotTargetShip>("doNotTargetShip")
        .Field<&SimpleAiShooting::allowHittingShields>("allowHittingShields")
        .Field<&SimpleAiShooting::doParabolaChecks>("doParabolaChecks")
        .Field<&SimpleAiShooting::doAccuracyErrors>("doAccuracyErrors")
        .Field<&SimpleAiShooting::projGravityStat>("projGravityStat")
        .Field<&SimpleAiShooting::lanternTag>("lanternTag")
        .Field<&SimpleAiShooting::doAoeChecks>("doAoeChecks")
        .Field<&SimpleAiShooting::buildingLayer>("buildingLayer")
        .Field<&SimpleAiShooting::aoeRangeStat>("aoeRangeStat")
        .Field<&SimpleAiShooting::splitVelocityStat>("splitVelocityStat")
        .Field<&SimpleAiShooting::reachStat>("reachStat");
}

TARNEX_REGISTER(DefenseTurretAiShooting);

void DefenseTurretAiShooting::Describe(Type<DefenseTurretAiShooting>& type) {
    // Both angles start at 0, so the range between them is empty until they are set.
    type.Field<&DefenseTurretAiShooting::minAngle>("minAngle")
        .Field<&DefenseTurretAiShooting::maxAngle>("maxAngle")
        .Field<&DefenseTurretAiShooting::laserId>("laserId")
        .Field<&DefenseTurretAiShooting::countersLaser>("countersLaser");
}

// A plain struct rather than a component, held by value in the counters of
// SimpleAiTurretPlacement, which is why it has a description but no TARNEX_REGISTER. An entry
// whose rating is not set stays Neutral.
void CounterEntry::Describe(Type<CounterEntry>& type) {
    type.Field<&CounterEntry::Entity>("Entity").Field<&CounterEntry::Rating>("Rating");
}

TARNEX_REGISTER(SimpleAiTurretPlacement);

void SimpleAiTurretPlacement::Describe(Type<SimpleAiTurretPlacement>& type) {
    // The near and behind numbers start at 0. The three ids name particular entities, while
    // counters pairs further entities with a rating.
    type.Field<&SimpleAiTurretPlacement::shieldId>("shieldId")
        .Field<&SimpleAiTurretPlacement::lanternId>("lanternId")
        .Field<&SimpleAiTurretPlacement::shipId>("shipId")
        .Field<&SimpleAiTurretPlacement::nearMyOwnShip>("nearMyOwnShip")
        .Field<&SimpleAiTurretPlacement::nearMyShield>("nearMyShield")
        .Field<&SimpleAiTurretPlacement::nearFrontLine>("nearFrontLine")
        .Field<&SimpleAiTurretPlacement::nearEnemyTurret>("nearEnemyTurret")
        .Field<&SimpleAiTurretPlacement::nearFriendlyTurret>("nearFriendlyTurret")
        .Field<&SimpleAiTurretPlacement::behindFriendlyTurret>("behindFriendlyTurret")
        .Field<&SimpleAiTurretPlacement::counters>("counters");
}

}  // namespace tarnex
