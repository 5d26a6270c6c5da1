#pragma once

#include "engine/animation/tween.h"
#include "foundation/zb_behaviour.h"
#include "metagame_ui/meta_amount_display.h"

namespace tarnex {

class ObjectPoolQueue;
class SceneElementReference;
class SpriteRenderer;

/// How one kind of reward flies.
struct RewardAnimationData {
    static void Describe(Type<RewardAnimationData>& type);

    float InitialSize = 1;
    float TargetSize = 1;
    Ref<ObjectPoolQueue> Pool;
    int MaxParticle = 10;
    Ref<Object> Target;
    /// Without a `Target`.
    Ref<SceneElementReference> TargetReference;
    /// For a target that is inactive.
    Ref<SceneElementReference> BackupTargetReference;
    /// Between two particles.
    float DelayBeforeBurst = 0;
};

/// One pooled particle, which carries a share of a reward to its counter.
class RewardAnimation : public ZBBehaviour {
public:
    static void Describe(Type<RewardAnimation>& type);

    static constexpr std::array EaseTypes{Ease::InCubic, Ease::InQuad, Ease::InQuart, Ease::InCirc, Ease::InQuint};

    /// Bursts out of where the object is, then curves to `target` in the world.
    static Tween BurstAndFly(const Ref<Object>& object, float burstScale, Vec3 target, float endScale, float seconds);
    static void DoTemporaryScaleUp(const Ref<Object>& target);

    void SetUp(Ref<ObjectPoolQueue> pool, int id, int worth);
    void Animate(const RewardAnimationData& data, float timeToArriveToTarget);
    void FinishAnimation();

private:
    [[nodiscard]] Ref<Object> FindTarget(const RewardAnimationData& data) const;

    RewardType rewardType = RewardType::Gold;
    int baseSortingOrder = 0;
    Ref<SpriteRenderer> visual;
    std::string audioEvent;

    int objectWorth = 0;
    Ref<ObjectPoolQueue> objectQueuePool;
    Ref<Object> targetTf;
};

/// Flies a slot's crate in, the first time that it is seen there.
class CrateAnimation : public ZBBehaviour {
public:
    static void Describe(Type<CrateAnimation>& type);

private:
    void OnEnable() override;
    Sequence Arrive();

    /// From 1.
    int id = 1;
    Ref<Object> moveableObject;
    Ref<Object> startingLocation;
    float timeToTween = 0.6f;

    Tween flight;
};

/// Marks a slot for `CrateAnimation` whenever its crate changes, also in later scenes.
class CrateChangeListener : public ZBBehaviour {
private:
    void OnStart() override;
};

}  // namespace tarnex
