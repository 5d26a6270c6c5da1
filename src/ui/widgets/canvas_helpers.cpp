/*
 * Sizes, sorts and fills parts of the interface. The scalers, the interpolator and the sorting
 * override do their work once in OnStart, so a later change of the screen's size is not followed
 * here. PrefabInstantiator works on demand instead: MakeCopy settles the container and switches
 * off the original, and DestroyInstances later empties that same container.
 */
#include "ui/widgets/canvas_helpers.h"

#include "engine/canvas/canvas.h"
#include "engine/graphics/camera.h"

namespace tarnex {

TARNEX_REGISTER(UIElementScaler);

void UIElementScaler::Describe(Type<UIElementScaler>& type) {
    type.Field<&UIElementScaler::minAspect>("minAspect")
        .Field<&UIElementScaler::maxAspect>("maxAspect")
        .Field<&UIElementScaler::scaleAtMin>("scaleAtMin")
        .Field<&UIElementScaler::scaleAtMax>("scaleAtMax");
}

void UIElementScaler::OnStart() {
    // With the default fields, an aspect of 1.6 lies 0.6 of the way from 4:3 to 16:9, which gives
    // a scale of 1.06.
    const float width = InverseLerp(minAspect, maxAspect, Screen::Aspect());
    GetObject().SetLocalScale(Vec3::One() * Lerp(scaleAtMin, scaleAtMax, width));
}

TARNEX_REGISTER(UIInterpolator);

void UIInterpolator::Describe(Type<UIInterpolator>& type) {
    type.Field<&UIInterpolator::minAspect>("minAspect")
        .Field<&UIInterpolator::maxAspect>("maxAspect")
        .Field<&UIInterpolator::valueAtMin>("valueAtMin")
        .Field<&UIInterpolator::valueAtMax>("valueAtMax")
        .Field<&UIInterpolator::targetProperty>("targetProperty");
}

void UIInterpolator::OnStart() {
    targetProperty.Invoke(Lerp(valueAtMin, valueAtMax, InverseLerp(minAspect, maxAspect, Screen::Aspect())));
}

TARNEX_REGISTER(HandScaler);

void HandScaler::Describe(Type<HandScaler>& type) { type.Field<&HandScaler::scaleFactor>("scaleFactor"); }

void HandScaler::OnStart() {
    // A canvas is not in pixels: there the screen's height is measured in its units, so that a hand shows as the same
    // share of the screen on every window and at every aspect.
    float height = Screen::Size().y;
    const Ref<Canvas> canvas = GetComponent<Canvas>(Reach::Parents);
    // A world canvas keeps the pixel height, and so does a scale factor of zero, which cannot be a
    // divisor. At 1080 pixels and a factor of 2 the height becomes 540 units.
    if (canvas && !canvas->Root().world && canvas->ScaleFactor() > 0) height /= canvas->ScaleFactor();
    GetObject().SetLocalScale({Vec2::One() * (scaleFactor * height), 1});
}

TARNEX_REGISTER(OverrideCanvasSorting);

void OverrideCanvasSorting::Describe(Type<OverrideCanvasSorting>& type) {
    type.Field<&OverrideCanvasSorting::sortingOrder>("sortingOrder")
        .Field<&OverrideCanvasSorting::sortingLayer>("sortingLayer");
}

void OverrideCanvasSorting::OnStart() {
    const Ref<Canvas> canvas = GetComponent<Canvas>() ? GetComponent<Canvas>() : GetObject().AddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(sortingOrder);
    canvas->SetSortingLayer(sortingLayer);
    if (!GetComponent<Raycaster>()) GetObject().AddComponent<Raycaster>();
}

TARNEX_REGISTER(EmptyImage);
TARNEX_REGISTER(TagDevelopmentOnly);
TARNEX_REGISTER(PrefabInstantiator);

void PrefabInstantiator::Describe(Type<PrefabInstantiator>& type) {
    type.Field<&PrefabInstantiator::prefab>("prefab").Field<&PrefabInstantiator::container>("container");
}

Ref<Object> PrefabInstantiator::MakeCopy() {
    if (!container) container = GetObject();
    // A prefab that is no template is switched off itself, so that only its copies show.
    if (!prefab->IsTemplate()) prefab->SetActive(false);
    return tarnex::Instantiate(prefab, {.parent = container, .prepare = [](Object& copy) { copy.SetActive(true); }});
}

void PrefabInstantiator::DestroyInstances() {
    if (!container) return;
    for (const Ref<Object>& child : container->CopyOfChildren()) {
        // The original may be a child of the container and has to survive for the next MakeCopy.
        // Any other child goes, even one that was not made here.
        if (child != prefab) Destroy(child);
    }
}

}  // namespace tarnex
