/*
 * Each time the ground is about to be drawn, hands its current mask and the rectangle that the
 * mask covers to the material, so changes to the ground show up without any further signal.
 */
#include "battle/match/terrain/scorch_mask.h"

#include "battle/match/terrain/carve_destructible.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/texture.h"

namespace tarnex {

TARNEX_REGISTER(ScorchMask);

void ScorchMask::Describe(Type<ScorchMask>& type) {
    type.Field<&ScorchMask::ground>("ground").Field<&ScorchMask::material>("material");
}

void ScorchMask::OnStart() {
    ground->GetComponent<MeshRenderer>()->onBeforeDraw += {this, &ScorchMask::UpdateMaterial};
}

// The decals outlive the map, and an empty area hides them.
void ScorchMask::OnDestroy() { material->SetVector("_GroundArea", {}); }

void ScorchMask::UpdateMaterial() {
    static const PropertyId kAlphaTex = "_AlphaTex", kGroundArea = "_GroundArea";
    const Mat4 toWorld = ground->AlphaToWorldMatrix();
    // The mask spans 0 to 1 on both axes, so the translation is its corner and the transformed (1,
    // 1) its size. A scale of 20 by 10 placed at (-10, -5) gives the area (-10, -5, 20, 10).
    const Vec3 corner = toWorld.Translation(), size = toWorld.TransformVector({1, 1, 0});
    material->SetTexture(kAlphaTex, ground->DeserializeAlphaTex());
    material->SetVector(kGroundArea, {corner.x, corner.y, size.x, size.y});
}

}  // namespace tarnex
