#pragma once

#include "engine/scene/component.h"

namespace tarnex {

/// A component that the animation phase advances.
class Animated {
public:
    virtual ~Animated() = default;

protected:
    /// Call from OnEnable. The component drops out by itself when it is no longer enabled.
    void JoinAnimationLoop(Component& self);
    virtual void AdvanceFrame() = 0;

private:
    friend class AnimationLoop;
    bool listed = false;
};

/// The animation phase of a frame: tweens first, since their callbacks often start the rest, then animators and
/// skeletons in the order they were enabled.
class AnimationLoop {
public:
    static void Advance();
    static void Reset();
};

}  // namespace tarnex
