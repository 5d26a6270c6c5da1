/*
 * Registers the types that hold a computer opponent's settings and names the fields that make up
 * each one's data. It decides nothing itself: beyond these descriptions it only looks up the
 * player object that an opponent plays for.
 */
#include "battle/entities/players/ai_definitions.h"

#include "battle/entities/entity_id.h"
#include "battle/entities/team.h"
#include "battle/match/stats/stat.h"

namespace tarnex {

TARNEX_REGISTER(ScriptedAiBehaviour);
TARNEX_REGISTER(AiPathTester);
TARNEX_REGISTER(ScriptedAi);
TARNEX_REGISTER(AiDeckDefinition);

// The constants of the type are not listed here, so they are the same for all opponents, while
// these fields can differ from asset to asset. A field left out of the list would keep its default
// from the header.
void AiPathTester::Describe(Type<AiPathTester>& type) {
    type.Field<&AiPathTester::pathPriority>("pathPriority")
        .Field<&AiPathTester::attackingPriority>("attackingPriority")
        .Field<&AiPathTester::lanterningPriority>("lanterningPriority")
        .Field<&AiPathTester::attackingDistancePriority>("attackingDistancePriority")
        .Field<&AiPathTester::attackingAdvantagePriority>("attackingAdvantagePriority")
        .Field<&AiPathTester::attackingCloseToEnemyShipPriority>("attackingCloseToEnemyShipPriority")
        .Field<&AiPathTester::lanterningDistancePriority>("lanterningDistancePriority")
        .Field<&AiPathTester::lanterningCurrentPathPriority>("lanterningCurrentPathPriority")
        .Field<&AiPathTester::attackingDistanceWeightCurve>("attackingDistanceWeightCurve")
        .Field<&AiPathTester::castleId>("castleId")
        .Field<&AiPathTester::lanternId>("lanternId")
        .Field<&AiPathTester::costStat>("costStat")
        .Field<&AiPathTester::buildingMask>("buildingMask")
        .Field<&AiPathTester::cantAffordBuffer>("cantAffordBuffer");
}

void ScriptedAi::Describe(Type<ScriptedAi>& type) {
    type.Field<&ScriptedAi::DisabledAfterShipPlaced>("DisabledAfterShipPlaced")
        .Field<&ScriptedAi::Behaviour>("Behaviour")
        .ComponentRef<&ScriptedAi::playerReference>("playerReference");
}

// Asks the `PlayerReference` on each call and keeps no copy, so it needs that component to be
// there.
const Ref<Object>& ScriptedAi::Player() const { return playerReference->Player(); }

void AiDeckDefinition::Describe(Type<AiDeckDefinition>& type) { type.Field<&AiDeckDefinition::ids>("ids"); }

}  // namespace tarnex
