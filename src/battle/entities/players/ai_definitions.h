#pragma once

#include <vector>

#include "base/curve.h"
#include "foundation/zb_behaviour.h"
#include "foundation/zb_scriptable_object.h"

namespace tarnex {

class EntityId;
class PlayerReference;
class Stat;

/// The base of the assets that say how a computer opponent plays.
class ScriptedAiBehaviour : public ZBScriptableObject {};

/// The tastes of an opponent that advances along the map's paths. The decisions are the server's.
class AiPathTester : public ScriptedAiBehaviour {
public:
    /// What each counts for in the balance of power at a front.
    static constexpr float FriendlyTurretAdvantage = 1;
    static constexpr float EnemyTurretAdvantage = 1;
    static constexpr float EnemyLanternAdvantage = 0.5f;
    /// How much better than all affordable cards one must be, to be saved up for.
    static constexpr float ReallyWantToPlaceBuffer = 0.35f;
    /// A node this near to one of the map's lantern spots counts as that spot...
    static constexpr float LanternSpotDistance = 2;
    /// ...unless a building is this near to the spot.
    static constexpr float BuildingCheckDistanceForLanternSpot = 1;

    static void Describe(Type<AiPathTester>& type);

    float pathPriority = 0;
    float attackingPriority = 0;
    float lanterningPriority = 0;
    float attackingDistancePriority = 0;
    float attackingAdvantagePriority = 0;
    float attackingCloseToEnemyShipPriority = 0;
    float lanterningDistancePriority = 0;
    float lanterningCurrentPathPriority = 0;
    /// From the share of a path that still lies between the two fronts to the wish to build there.
    Curve attackingDistanceWeightCurve;
    Ref<EntityId> castleId;
    Ref<EntityId> lanternId;
    Ref<Stat> costStat;
    LayerMask buildingMask;
    /// The most energy that it will save up for a card.
    int cantAffordBuffer = 0;
};

/// On the computer's user object: how it plays, and whether it may.
class ScriptedAi : public ZBBehaviour {
public:
    static void Describe(Type<ScriptedAi>& type);

    /// The participant's player object.
    [[nodiscard]] const Ref<Object>& Player() const;

    /// While set, it places its ship and does nothing else.
    bool DisabledAfterShipPlaced = false;
    /// Without one it doesn't even place its ship.
    Ref<ScriptedAiBehaviour> Behaviour;

private:
    Ref<PlayerReference> playerReference;
};

/// The cards of a computer opponent.
class AiDeckDefinition : public ZBScriptableObject {
public:
    static void Describe(Type<AiDeckDefinition>& type);

    [[nodiscard]] const std::vector<Ref<EntityId>>& Ids() const { return ids; }

private:
    std::vector<Ref<EntityId>> ids;
};

}  // namespace tarnex
