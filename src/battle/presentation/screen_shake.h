#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

/// Eases the camera towards a target, and adds the shake on top.
class CameraLerp : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<CameraLerp>& type);

    void SnapToTarget() { GetObject().SetLocalPosition(TargetPosition); }

    /// Local to the camera's rig.
    Vec2 TargetPosition;
    Vec2 ShakeOffset;

private:
    void OnCreate() override;
    void OnLateFrame() override;
    void OnDestroy() override { Singletons().Withdraw(this); }

    float lerpSpeed = 0;
};

/// Shakes the battle's camera, less with every frame.
class ScreenShake : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<ScreenShake>& type);

    /// In world units. Shakes add up.
    void Shake(float intensity) { curIntensity += intensity; }

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override { Singletons().Withdraw(this); }

    float shakeDamp = 0;
    Ref<CameraLerp> lerp;
    float curIntensity = 0;
};

}  // namespace tarnex
