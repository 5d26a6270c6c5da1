#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

/// On a client, the service that marks its own player object, which is the only one that it is sent.
class LocalPlayer : public SingletonBehaviour {
private:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace tarnex
