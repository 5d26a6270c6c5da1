#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

class Skeleton;
class SkeletonData;

/// Tints the skeleton on its object every frame.
class SpineColouring final : public ZBBehaviour {
public:
    static void Describe(Type<SpineColouring>& type);

    Color color = Color::White();

private:
    void OnCreate() override;
    void OnLateFrame() override { Tint(); }
    void Tint();

    Ref<Skeleton> skeleton;
};

/// Starts a skeleton on a random looping animation in a random skin. An empty list leaves that choice alone.
class RandomSpine final : public ZBBehaviour {
public:
    static void Describe(Type<RandomSpine>& type);

private:
    void OnCreate() override;

    std::vector<std::string> animationStates;
    std::vector<std::string> animationSkins;
    Ref<Skeleton> skelAnim;
};

/// Keeps copies of one skeleton from moving in step.
class SpineRandomizeTimeScale final : public ZBBehaviour {
public:
    static void Describe(Type<SpineRandomizeTimeScale>& type);

private:
    void OnStart() override;

    float min = 0.9f;
    float max = 1.1f;
};

/// For artists: plays one animation on a head and a body, under a debug label with its name.
class SpineTestPlayer final : public ZBBehaviour {
public:
    static void Describe(Type<SpineTestPlayer>& type);

    void UpdateAnimation();

private:
    void OnCreate() override;
    void OnFrame() override;

    Ref<SkeletonData> headAsset;
    Ref<SkeletonData> bodyAsset;
    std::string animName;
    bool loop = false;
    float textYOffset = 0;
    Ref<Skeleton> head;
    Ref<Skeleton> body;
};

}  // namespace tarnex
