#pragma once

#include "battle/entities/visuals/visual_spine.h"

namespace tarnex {

class SkeletonObjectUI;
class UiSkeleton;

/// Creates a skeleton on a canvas. To show another, call `SetSkeletonData`, `UpdateSkin` and `SetAnimation` in turn.
class VisualSpineUI : public ZBBehaviour, public IBootstrappable, public IVisualSpine {
public:
    static void Describe(Type<VisualSpineUI>& type);

    void Bootstrap(Bootstrapper& boot) override;
    void SetSkeletonData(const Ref<tarnex::SkeletonData>& data);
    void UpdateSkeleton();
    void UpdateSkin(const std::string& skinName = {});
    /// While this is inactive or has no graphic yet, the request is kept for the graphic's creation.
    void SetAnimation(const std::string& anim, bool loop);
    [[nodiscard]] const Ref<BootstrapId>& BootstrapID() const { return selfID; }
    [[nodiscard]] const Ref<UiSkeleton>& SkelAnimation() const { return skelAnimation; }

    [[nodiscard]] Ref<BootstrapId> SelfId() const override { return selfID; }
    [[nodiscard]] Ref<tarnex::SkeletonData> SkeletonData() const override { return skeletonDataAsset; }
    [[nodiscard]] std::string DefaultAnimationState() const override { return defaultAnimationState; }
    [[nodiscard]] std::string Skin() const override { return defaultSkin; }
    [[nodiscard]] bool SetSkin() const override { return setSkin; }
    [[nodiscard]] bool AnimationLoop() const override { return animationLoop; }

    Ref<SkeletonObjectUI> SpineObject;

private:
    void CreateGraphic(Bootstrapper& boot, const Ref<Object>& parent);

    Ref<Object> spinePrefab;
    Ref<BootstrapId> parentID;
    Ref<BootstrapId> selfID;
    Ref<tarnex::SkeletonData> skeletonDataAsset;
    Ref<UiSkeleton> skelAnimation;
    bool unscaledTime = false;
    bool animationLoop = true;
    std::string defaultAnimationState = "idle";
    bool setSkin = false;
    std::string defaultSkin = "default";
    bool startSpineAnimation = true;
    bool raycastTarget = false;
    Color startColor = Color::White();
    bool randomizeTrackTime = false;
    std::string onEnableAnimation;
    bool onEnableAnimationLoop = false;
};

/// Starts an animation at a random time, so that copies of one graphic don't move in step.
class RandomizeSpineTrackTime : public ZBBehaviour {
public:
    static void Describe(Type<RandomizeSpineTrackTime>& type);

private:
    void OnEnable() override;

    Ref<UiSkeleton> skeletonGraphic;
    std::string animationName = "IdleLoop";
    bool animationLoop = true;
};

}  // namespace tarnex
