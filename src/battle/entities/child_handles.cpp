/*
 * Ties a string name to the one reference that each marker component carries; the markers have no
 * other behaviour. The header only forward-declares the image, sprite and skeleton types, so their
 * definitions come in through the includes here.
 */
#include "battle/entities/child_handles.h"

#include "engine/animation/ui_skeleton.h"
#include "engine/animation/world_skeleton.h"
#include "engine/canvas/ui_image.h"
#include "engine/graphics/sprite_renderer.h"

namespace tarnex {

TARNEX_REGISTER(ChildGameObject);
TARNEX_REGISTER(HealthBar);
TARNEX_REGISTER(ImageObject);
TARNEX_REGISTER(SkeletonObject);
TARNEX_REGISTER(SkeletonObjectUI);
TARNEX_REGISTER(SpriteObject);

void ChildGameObject::Describe(Type<ChildGameObject>& type) {
    type.Field<&ChildGameObject::ChildObject>("ChildObject");
}

void HealthBar::Describe(Type<HealthBar>& type) { type.Field<&HealthBar::HealthBarImage>("HealthBarImage"); }

void ImageObject::Describe(Type<ImageObject>& type) { type.Field<&ImageObject::Renderer>("Renderer"); }

void SkeletonObject::Describe(Type<SkeletonObject>& type) {
    type.Field<&SkeletonObject::SkeletonChildObject>("SkeletonChildObject");
}

void SkeletonObjectUI::Describe(Type<SkeletonObjectUI>& type) {
    // Same field name as in SkeletonObject, but this one refers to a UiSkeleton, not a
    // WorldSkeleton.
    type.Field<&SkeletonObjectUI::SkeletonChildObject>("SkeletonChildObject");
}

void SpriteObject::Describe(Type<SpriteObject>& type) { type.Field<&SpriteObject::Renderer>("Renderer"); }

}  // namespace tarnex
