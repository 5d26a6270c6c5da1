#include "services/framerate_manager.h"

namespace tarnex {

TARNEX_REGISTER(FramerateManager);
TARNEX_REGISTER(TimeScaleSetter);

void FramerateManager::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void FramerateManager::Advance(float step, float frameTime) {
    currentFixedDt = step;
    if (step <= 0) return;
    acc += frameTime;
    while (acc >= step) {
        OnPhysicsStep.Fire(step);
        // A slow-motion scale can shrink the step until subtracting it changes nothing.
        if (acc - step == acc) break;
        acc -= step;
    }
}

void TimeScaleSetter::Describe(Type<TimeScaleSetter>& type) { type.Field<&TimeScaleSetter::timescale>("timescale"); }

}  // namespace tarnex
