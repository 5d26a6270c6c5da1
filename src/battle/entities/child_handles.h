#pragma once

#include "foundation/zb_ui_behaviour.h"

// Markers on the root of a child template, through which code reaches the part of that child that it needs.

namespace tarnex {

class SpriteRenderer;
class UiImage;
class UiSkeleton;
class WorldSkeleton;

class ChildGameObject : public ZBBehaviour {
public:
    static void Describe(Type<ChildGameObject>& type);
    Ref<Object> ChildObject;
};

class HealthBar : public ZBBehaviour {
public:
    static void Describe(Type<HealthBar>& type);
    Ref<UiImage> HealthBarImage;
};

class ImageObject : public ZBBehaviour {
public:
    static void Describe(Type<ImageObject>& type);
    Ref<UiImage> Renderer;
};

class SkeletonObject : public ZBBehaviour {
public:
    static void Describe(Type<SkeletonObject>& type);
    Ref<WorldSkeleton> SkeletonChildObject;
};

class SkeletonObjectUI : public ZBUIBehaviour {
public:
    static void Describe(Type<SkeletonObjectUI>& type);
    Ref<UiSkeleton> SkeletonChildObject;
};

class SpriteObject : public ZBBehaviour {
public:
    static void Describe(Type<SpriteObject>& type);
    Ref<SpriteRenderer> Renderer;
};

}  // namespace tarnex
