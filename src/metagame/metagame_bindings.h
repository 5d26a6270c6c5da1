#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

class MetagameBindings {
public:
    /// Gives the rules library the game's log and dice. It must come before the library's first use.
    static void Bind();
};

class MetagameBinder : public ZBBehaviour {
private:
    void OnCreate() override;
};

}  // namespace tarnex
