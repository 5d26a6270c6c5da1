#pragma once

#include "battle/entities/bootstrapper.h"
#include "battle/entities/team.h"

namespace tarnex {

class SkeletonData;
class SkeletonObject;
class WorldSkeleton;

/// How one part of an entity looks, for the placement ghost to copy.
class IVisualSpine {
public:
    virtual ~IVisualSpine() = default;

    [[nodiscard]] virtual Ref<BootstrapId> SelfId() const = 0;
    [[nodiscard]] virtual Ref<tarnex::SkeletonData> SkeletonData() const = 0;
    [[nodiscard]] virtual std::string DefaultAnimationState() const = 0;
    [[nodiscard]] virtual std::string Skin() const = 0;
    /// Whether `Skin` applies.
    [[nodiscard]] virtual bool SetSkin() const = 0;
    [[nodiscard]] virtual bool AnimationLoop() const = 0;
};

/// Creates a skeleton under another child, and dresses it in its side's colour or skin once the side is known.
class VisualSpine : public ZBBehaviour, public IBootstrappable, public IVisualSpine {
public:
    static void Describe(Type<VisualSpine>& type);

    void Bootstrap(Bootstrapper& boot) override;
    [[nodiscard]] const Ref<BootstrapId>& BootstrapID() const { return selfID; }
    /// None on the server, and until the side is known.
    [[nodiscard]] const Ref<WorldSkeleton>& SkelAnimation() const { return skelAnimation; }

    [[nodiscard]] Ref<BootstrapId> SelfId() const override { return selfID; }
    [[nodiscard]] Ref<tarnex::SkeletonData> SkeletonData() const override { return blueSkeletonDataAsset; }
    [[nodiscard]] std::string DefaultAnimationState() const override { return defaultAnimationState; }
    [[nodiscard]] std::string Skin() const override { return defaultSkin; }
    [[nodiscard]] bool SetSkin() const override { return setSkin; }
    [[nodiscard]] bool AnimationLoop() const override { return animationLoop; }

    Ref<SkeletonObject> SpineObject;

private:
    void Dress(Object& child, Ownership owner);
    [[nodiscard]] Ref<tarnex::SkeletonData> ChooseSkeleton(Ownership owner) const;

    Ref<Object> spinePrefab;
    Ref<BootstrapId> parentID;
    Ref<BootstrapId> selfID;
    Ref<tarnex::SkeletonData> blueSkeletonDataAsset;
    Ref<tarnex::SkeletonData> redSkeletonDataAsset;
    Ref<WorldSkeleton> skelAnimation;
    bool ignoreTimeScale = false;
    bool animationLoop = true;
    std::string defaultAnimationState = "idle";
    bool setSkin = false;
    std::string defaultSkin = "default";
    bool startSpineAnimation = true;
    int sortingOrder = 0;
    bool flipY = false;
};

/// What the placement ghost shows for one part, in place of that part's `VisualSpine`.
class VisualSpinePlacementOverride : public ZBBehaviour, public IVisualSpine {
public:
    static void Describe(Type<VisualSpinePlacementOverride>& type);

    [[nodiscard]] Ref<BootstrapId> SelfId() const override { return selfId; }
    [[nodiscard]] Ref<tarnex::SkeletonData> SkeletonData() const override { return skeletonData; }
    [[nodiscard]] std::string DefaultAnimationState() const override { return defaultAnimationState; }
    [[nodiscard]] std::string Skin() const override { return skin; }
    [[nodiscard]] bool SetSkin() const override { return setSkin; }
    [[nodiscard]] bool AnimationLoop() const override { return animationLoop; }

private:
    Ref<BootstrapId> selfId;
    Ref<tarnex::SkeletonData> skeletonData;
    std::string defaultAnimationState = "none";
    std::string skin;
    bool setSkin = false;
    bool animationLoop = true;
};

/// One part of the placement ghost. Its object carries a `WorldSkeleton`.
class VisualGhost : public ZBBehaviour {
public:
    void RegisterSkeleton(const Ref<SkeletonData>& dataAsset, const std::string& animation, bool loop,
                          const std::string& specificSkin = {});
    void RemoveSkeleton();
};

}  // namespace tarnex
