#pragma once

#include "engine/animation/animator.h"
#include "engine/animation/tween.h"
#include "engine/canvas/layout.h"
#include "foundation/zb_ui_behaviour.h"

namespace tarnex {

enum class FitMode { Unconstrained, MinSize, PreferredSize };
TARNEX_ENUM(FitMode, Unconstrained, MinSize, PreferredSize);

enum class ScaleAxis { Horizontal, Vertical };
TARNEX_ENUM(ScaleAxis, Horizontal, Vertical);

/// Takes the size that another rectangle's content asks for.
class SubContentSizeFitter : public ZBComponent<LayoutComponent>, public LayoutController {
public:
    static void Describe(Type<SubContentSizeFitter>& type);

    [[nodiscard]] FitMode HorizontalFit() const { return horizontalFit; }
    [[nodiscard]] FitMode VerticalFit() const { return verticalFit; }
    void SetHorizontalFit(FitMode mode) { Change(horizontalFit, mode); }
    void SetVerticalFit(FitMode mode) { Change(verticalFit, mode); }

    void SetLayoutHorizontal() override { Fit(kHorizontal, horizontalFit); }
    void SetLayoutVertical() override { Fit(kVertical, verticalFit); }

private:
    void Fit(int axis, FitMode mode) const;

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    Ref<UiRect> target;
    Vec2 padding;
};

/// A widget that works something out from its rectangle again whenever that may have changed.
class RectFollower : public ZBUIBehaviour, public AnimatedFieldListener {
public:
    static void Describe(Type<RectFollower>& type);

    virtual void ForceUpdate() = 0;

private:
    void OnEnable() override { ForceUpdate(); }
    void OnStart() override { ForceUpdate(); }
    void OnRectChanged() override { ForceUpdate(); }
    void OnParentChanged() override { ForceUpdate(); }
    void OnFieldAnimated() override { ForceUpdate(); }
};

/// Gives its children equal bands, from the top down.
class VerticalAnchorGroup : public RectFollower {
public:
    void ForceUpdate() override;
};

/// Sets its label's font size to a share of its own height or width.
class VerticalTextFit : public RectFollower {
public:
    static void Describe(Type<VerticalTextFit>& type);

    [[nodiscard]] float Ratio() const { return ratio; }
    void SetRatio(float value);
    void ForceUpdate() override;

private:
    float ratio = 0.5f;
    ScaleAxis scaleAxis = ScaleAxis::Vertical;
    int previousSize = 0;
};

/// Sizes a grid's cells and gaps so that a number of columns fills its width.
class GridScaler : public RectFollower {
public:
    static void Describe(Type<GridScaler>& type);

    void ForceUpdate() override;

private:
    /// A cell's height by its width.
    float aspect = 1;
    /// The gap, as a share of the width.
    float spacing = 0;
    /// In gaps.
    Vec2 paddingRatio;
    Edges extraPadding;
    int columnCount = 1;
};

/// Stands at an offset that is measured in its own size, or in another rectangle's.
class RatioMove : public RectFollower {
public:
    static void Describe(Type<RatioMove>& type);

    [[nodiscard]] Vec2 RatioOffset() const { return ratioOffset; }
    void SetRatioOffset(Vec2 value);
    void SetRatioX(float x) { SetRatioOffset(ratioOffset.WithX(x)); }
    void SetRatioY(float y) { SetRatioOffset(ratioOffset.WithY(y)); }
    Tween DOMove(Vec2 newOffset, float duration);
    void DOKill() const { tweener.Kill(); }
    void ForceUpdate() override;

private:
    void OnStart() override;
    Sequence UpdateAfterLayout();

    Ref<UiRect> targetOverride;
    Vec2 ratioOffset;
    Tween tweener;
};

class RectOffsetSetter : public ZBBehaviour {
public:
    static void Describe(Type<RectOffsetSetter>& type);

    /// The offsets of the two corners, so `top` and `right` are negative inwards.
    void SetRect(float left, float top, float right, float bottom);
};

}  // namespace tarnex
