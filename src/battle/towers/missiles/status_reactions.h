#pragma once

#include "battle/towers/missiles/missile_reaction.h"

namespace tarnex {

class AddEffectToGameObject;
class MissileCollision;
class Stat;
class StatLoader;

/// Heals, or hurts, over time. Never the tower that fired.
class HealReaction : public CollisionReaction {
public:
    static void Describe(Type<HealReaction>& type);

    /// On the server, with the amount.
    Signal<float> OnHealEvt;

private:
    void React(const CastHit& hit, bool simulating, bool isAoe) override;

    Vec2 markerScale{1, 1};
    Ref<Sprite> healMarkerSprite;
    bool doNegateAmount = false;
    Ref<Stat> healAmountStat;
    Ref<Stat> healDurationStat;
    bool limitToOneAtATime = false;
    Ref<AddEffectToGameObject> addEffect;
    Ref<StatLoader> stats;
    Ref<MissileCollision> missileCollision;
};

class FreezeReaction : public CollisionReaction {
public:
    static void Describe(Type<FreezeReaction>& type);

private:
    void React(const CastHit& hit, bool simulating, bool isAoe) override;

    Vec2 markerScale{1, 1};
    Ref<Sprite> freezeMarkerSprite;
    Ref<Stat> freezeLengthStat;
    Ref<StatLoader> stats;
};

/// Changes one of the target's stats by a fraction, for a time. Never those of the tower that fired.
class StatModifierReaction : public CollisionReaction {
public:
    static void Describe(Type<StatModifierReaction>& type);

private:
    void React(const CastHit& hit, bool simulating, bool isAoe) override;

    Ref<Sprite> markerSprite;
    Vec2 markerScale{1, 1};
    Ref<Stat> statToModify;
    Ref<Stat> amountToModifyBy;
    Ref<Stat> modificationDuration;
    Ref<StatLoader> stats;
    Ref<MissileCollision> missileCollision;
    Ref<AddEffectToGameObject> addEffect;
};

}  // namespace tarnex
