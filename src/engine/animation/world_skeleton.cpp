/*
 * Draws a skeleton untinted through its object's transform, and moves follower objects onto its
 * bones.
 */
#include "engine/animation/world_skeleton.h"

#include "engine/scene/object.h"

namespace tarnex {

TARNEX_REGISTER(WorldSkeleton);

void WorldSkeleton::Draw(DrawList& list, const Camera&) {
    DrawSkeleton(list, Affine2::From(GetObject().LocalToWorld()), Color::White(), PaintWith(nullptr));
}

void WorldSkeleton::OnEnable() {
    Renderer::OnEnable();
    JoinAnimationLoop(*this);
}

TARNEX_REGISTER(BoneFollower);

void BoneFollower::Describe(Type<BoneFollower>& type) { type.Field<&BoneFollower::bone>("bone"); }

void BoneFollower::OnAfterAnimation() {
    const Ref<Skeleton> skeleton = GetComponent<Skeleton>(Reach::Parents);
    if (!skeleton || !skeleton->IsValid()) return;
    // The bone's origin is in the space of the skeleton's object, so that object's transform
    // brings it into the world. Rotation and scale stay untouched.
    GetObject().SetPosition(skeleton.As<Component>()->GetObject().TransformPoint(skeleton->BoneTransform(bone).origin));
}

void BoneFollower::OnValidate() {
    const Ref<Skeleton> skeleton = GetComponent<Skeleton>(Reach::Parents);
    Check(skeleton, "there is no skeleton above this object");
    // Without skeleton data there are no bones to look through, so the name passes.
    Check(!skeleton->skeletonData || skeleton->skeletonData->FindBone(bone) >= 0, "there is no bone \"" + bone + "\"");
}

}  // namespace tarnex
