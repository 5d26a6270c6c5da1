#pragma once

#include "support/battle_world.h"
#include "support/scene_test.h"

namespace tarnex {

/// Pass the time with `Step`, `Wait` and `WaitFor`, which also carry the mail.
class BattleTest : public SceneTest, public BattleWorld {};

}  // namespace tarnex
