#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

class CarveDestructible;
class Material;

/// Gives the charred-ground material the mask of a map's ground, so that soot never hangs in the air.
class ScorchMask : public ZBBehaviour {
public:
    static void Describe(Type<ScorchMask>& type);

private:
    void OnStart() override;
    void OnDestroy() override;
    void UpdateMaterial();

    Ref<CarveDestructible> ground;
    Ref<Material> material;
};

}  // namespace tarnex
