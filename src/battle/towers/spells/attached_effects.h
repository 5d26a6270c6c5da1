#pragma once

#include <string>
#include <vector>

#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class BootstrapId;
class SkeletonData;
class WorldSkeleton;

/// Shows on clients that an object is under an effect. The server says which; each object gets one at most, ever.
class AddEffectToGameObject : public ZBNetworkBehaviour {
public:
    static void Describe(Type<AddEffectToGameObject>& type);

    /// It lasts until `DestroyAllEffects`, or until this component goes.
    void AddEffect(Ref<Object> target);
    /// It plays its three animations and removes itself.
    void AddEffectTimed(Ref<Object> target, float duration);
    void DestroyAllEffects();

private:
    void OnDestroy() override { RemoveEffects(); }
    void RpcAddEffect(const Ref<Object>& target) { AddEffect(target); }
    void RpcAddEffectTimed(const Ref<Object>& target, float duration) { AddEffectTimed(target, duration); }
    void RpcDestroyAllEffects() { RemoveEffects(); }
    /// False for a target that is gone or has had its effect.
    bool Admit(const Ref<Object>& target);
    Ref<Object> CreateEffect(const Object& target) const;
    void RemoveEffects();

    Ref<Object> effectPrefab;
    Ref<BootstrapId> parentId;
    Vec2 offset;
    Ref<SkeletonData> skeletonDataAsset;
    std::string startAnim;
    std::string loopAnim;
    std::string endAnim;
    std::vector<Ref<Object>> activeEffects;
    std::vector<Ref<Object>> affectedObjects;
};

/// Plays an effect's skeleton, and destroys its object afterwards. An empty skin keeps the default.
class EffectSpinePlayer : public ZBBehaviour {
public:
    static void Describe(Type<EffectSpinePlayer>& type);

    [[nodiscard]] const Ref<WorldSkeleton>& Skeleton() const { return skeleton; }

    void PlayAnimation(const Ref<SkeletonData>& data, const std::string& animName, const std::string& skinOverride);
    /// Any of the three animations may be missing. The last begins after `duration`.
    void StartTimedEffect(const Ref<SkeletonData>& data, const std::string& startAnimName,
                          const std::string& loopAnimName, const std::string& endAnimName, float duration,
                          const std::string& skinOverride);

private:
    void SetUp(const Ref<SkeletonData>& data, const std::string& skinOverride);
    void PlayLast(const std::string& animName);
    Sequence EndAfter(float duration, std::string endAnimName);

    Ref<WorldSkeleton> skeleton;
};

}  // namespace tarnex
