#pragma once

#include <vector>

#include "battle/entities/entity_fwd.h"
#include "foundation/zb_behaviour.h"

// What a card's template tells the computer opponent about itself. The decisions are the server's.

namespace tarnex {

class MapHintManager;
class PathInfo;
class Stat;
class Tag;

/// How the computer chooses a tower's targets.
class SimpleAiShooting : public ZBBehaviour {
public:
    static constexpr float AngleResolution = 10;
    static constexpr float ShotIsNearDistance = 3;
    static constexpr float DeltaTime60Fps = 1.0f / 60;
    static constexpr float DeltaTimeForSimulations = 0.1f;

    static void Describe(Type<SimpleAiShooting>& type);

    bool shootIfCloseEnough = true;
    bool targetThingsAtFullHealth = true;
    bool targetFriendlies = false;
    bool doNotTargetShip = false;
    bool allowHittingShields = true;
    bool doParabolaChecks = true;
    bool doAccuracyErrors = true;
    Ref<Stat> projGravityStat;
    Ref<Tag> lanternTag;
    bool doAoeChecks = false;
    LayerMask buildingLayer;
    Ref<Stat> aoeRangeStat;
    /// For a shot that splits in the air: the speed at which its middle piece drops straight down from there.
    Ref<Stat> splitVelocityStat;
    /// For a tower without a shot: how far it reaches.
    Ref<Stat> reachStat;
};

/// How the computer points a defensive tower.
class DefenseTurretAiShooting : public ZBBehaviour {
public:
    static void Describe(Type<DefenseTurretAiShooting>& type);

    float minAngle = 0;
    float maxAngle = 0;
    Ref<EntityId> laserId;
    bool countersLaser = false;
};

enum class CounterRating { Neutral, GoodAgainst, BadAgainst };
TARNEX_ENUM(CounterRating, Neutral, GoodAgainst, BadAgainst);

struct CounterEntry {
    static void Describe(Type<CounterEntry>& type);

    Ref<EntityId> Entity;
    CounterRating Rating = CounterRating::Neutral;
};

/// Where the computer likes to put a tower.
class SimpleAiTurretPlacement : public ZBBehaviour {
public:
    static void Describe(Type<SimpleAiTurretPlacement>& type);

    Ref<EntityId> shieldId;
    Ref<EntityId> lanternId;
    Ref<EntityId> shipId;
    float nearMyOwnShip = 0;
    float nearMyShield = 0;
    float nearFrontLine = 0;
    float nearEnemyTurret = 0;
    float nearFriendlyTurret = 0;
    float behindFriendlyTurret = 0;
    std::vector<CounterEntry> counters;
};

struct AiPlacementWeight {
    Vec2 Position;
    float Weight = 0;
    int HandIndex = 0;
    Ref<Object> Prefab;
    bool CanAffordRightNow = false;
};

struct AiPlacementWeightArgs {
    Ref<Object> User;
    Ref<Object> Player;
    const PathInfo* CurrentPath = nullptr;
    EntityPtr Data;
    Ref<MapHintManager> MapHints;
    Ref<Object> Prefab;
};

}  // namespace tarnex
