/*
 * Registers CollideBounce and describes its bounciness, which is 1 unless set otherwise.
 */
#include "battle/towers/ground/collide_bounce.h"

namespace tarnex {

TARNEX_REGISTER(CollideBounce);

void CollideBounce::Describe(Type<CollideBounce>& type) { type.Field<&CollideBounce::bounciness>("bounciness"); }

}  // namespace tarnex
