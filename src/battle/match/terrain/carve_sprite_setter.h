#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

/// On clients, gives the surface on the same object another picture of the same size. The mask stays as it is.
class CarveSpriteSetter : public ZBBehaviour {
public:
    static void Describe(Type<CarveSpriteSetter>& type);

    std::string ResourcesPath;

private:
    void OnCreate() override;
};

}  // namespace tarnex
