#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

/// The battle's clock: it counts fixed steps out of the frame time. The time scale changes a step's length, not the
/// number of steps in a real second.
class FramerateManager final : public ZBBehaviour, public Singleton {
public:
    /// In seconds of game time; 0 before the first frame.
    [[nodiscard]] static float CurrentFixedDt() { return currentFixedDt; }

    /// What every frame does by itself. A subscriber's exception ends it, and that step is fired again next time.
    void Advance(float step, float frameTime);

    Signal<float> OnPhysicsStep;

private:
    void OnCreate() override;
    void OnFrame() override { Advance(Time::kFixedStep * Time::Scale(), Time::Delta()); }
    void OnDestroy() override { Singletons().Withdraw(this); }

    static inline float currentFixedDt = 0;
    float acc = 0;
};

/// Holds the time scale at one value while it is enabled.
class TimeScaleSetter final : public ZBBehaviour {
public:
    static void Describe(Type<TimeScaleSetter>& type);

private:
    void OnFrame() override { Time::SetScale(timescale); }

    float timescale = 1;
};

}  // namespace tarnex
