#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

/// Bouncing shots bounce off the colliders of this object.
class CollideBounce : public ZBBehaviour {
public:
    static void Describe(Type<CollideBounce>& type);

    [[nodiscard]] float Bounciness() const { return bounciness; }

private:
    float bounciness = 1;
};

}  // namespace tarnex
