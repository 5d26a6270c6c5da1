#pragma once

#include "engine/animation/skeleton.h"
#include "engine/graphics/renderer.h"

namespace tarnex {

/// A skeleton in the world. Its material, if it has one, draws all of its sprites.
class WorldSkeleton final : public Renderer, public Skeleton {
public:
    static void Describe(Type<WorldSkeleton>& type) { DescribeSkeleton(type); }

    WorldSkeleton() : Skeleton(1) {}
    void Draw(DrawList& list, const Camera& camera) override;

private:
    void OnCreate() override { Initialize(false); }
    void OnEnable() override;
    void OnValidate() override { ValidateSkeleton(); }
};

/// Keeps its object on a bone of the skeleton on this object's parent or a further ancestor.
class BoneFollower final : public Component {
public:
    static void Describe(Type<BoneFollower>& type);

private:
    void OnAfterAnimation() override;
    void OnValidate() override;

    std::string bone;
};

}  // namespace tarnex
