#pragma once

// Reactions that only show something, or end a missile.

#include <string>

#include "battle/towers/missiles/missile_reaction.h"
#include "utilities/component_filters.h"

namespace tarnex {

class DestructionHandler;
class Movement;
class SkeletonData;

/// Marks the missile's place in the aiming preview.
class HitMarkerReaction : public MissileReaction {
public:
    static void Describe(Type<HitMarkerReaction>& type);

private:
    void React(const CastHit& hit, bool simulating, bool isAoe) override;

    Ref<Sprite> sprite;
    bool rotateToVelocity = false;
    Vec2 scale{1, 1};
    Color color = Color::White();
    bool flipWithCamera = true;
    Ref<Movement> movement;
};

class ScreenShakeReaction : public MissileReaction {
public:
    static void Describe(Type<ScreenShakeReaction>& type);

    void ForceShake();

private:
    void React(const CastHit& hit, bool simulating, bool isAoe) override;

    float screenShakeIntensity = 0;
};

/// On clients, plays one animation at the hit, with a sound.
class SpineReaction : public MissileReaction {
public:
    static void Describe(Type<SpineReaction>& type);

private:
    void React(const CastHit& hit, bool simulating, bool isAoe) override;

    Ref<Object> spineObjPrefab;
    Ref<SkeletonData> skeletonDataAsset;
    std::string animName;
    std::string skinOverride;
    std::string sortingLayer = "Default";
    int sortingOrder = 10;
    std::string optionalSoundEffect;
};

/// Shoots down the missile that it hits.
class DestroyOtherReaction : public CollisionReaction {
private:
    void React(const CastHit& hit, bool simulating, bool isAoe) override;
};

class DestroySelfReaction : public CollisionReaction {
    using Filters = ComponentFilters<UtilityTag>;

public:
    static void Describe(Type<DestroySelfReaction>& type);

private:
    void React(const CastHit& hit, bool simulating, bool isAoe) override;

    /// Otherwise the missile counts as interrupted.
    bool doReactions = true;
    Ref<DestructionHandler> destructionHandler;
};

}  // namespace tarnex
