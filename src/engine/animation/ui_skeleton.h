#pragma once

#include "engine/animation/skeleton.h"
#include "engine/canvas/ui_graphic.h"

namespace tarnex {

/// A skeleton on a canvas, with its root on the rectangle's pivot. The rectangle's size only matters to the pointer.
class UiSkeleton final : public UiGraphic, public Skeleton {
public:
    static constexpr float kCanvasUnitsPerUnit = 100;

    static void Describe(Type<UiSkeleton>& type) { DescribeSkeleton(type); }

    UiSkeleton() : Skeleton(kCanvasUnitsPerUnit) {}
    void Draw(DrawList& list, const UiDrawing& drawing) override;

private:
    void OnCreate() override { Initialize(false); }
    void OnEnable() override;
    void OnValidate() override { ValidateSkeleton(); }
};

}  // namespace tarnex
