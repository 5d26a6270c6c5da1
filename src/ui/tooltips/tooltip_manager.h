#pragma once

#include "base/ordered_map.h"
#include "engine/animation/tween.h"
#include "ui/tooltips/tooltip_content.h"

namespace tarnex {

/// The side of the point on which the bubble lies.
enum class TooltipAlignment { UNDEFINED, TOP, RIGHT, BOTTOM, LEFT };
TARNEX_ENUM(TooltipAlignment, UNDEFINED, TOP, RIGHT, BOTTOM, LEFT);

/// How a bubble sits on one side of its point.
struct AlignmentConfiguration {
    /// The arrow points up at 0.
    float PointerRotation;
    /// The bubble's pivot and anchors.
    Vec2 Anchor;

    /// UNDEFINED is taken as TOP.
    [[nodiscard]] static const AlignmentConfiguration& For(TooltipAlignment alignment);
};

/// A scene's one tooltip bubble. Any press closes it. It isn't kept on the screen: the caller picks a side that fits.
class TooltipManager : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<TooltipManager>& type);

    void Show(Vec3 worldPosition, Ref<TooltipTemplate> tooltipTemplate, TooltipAlignment tooltipAlignment);
    void Hide();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

    Sequence Open(Vec3 worldPosition, Ref<TooltipTemplate> tooltip, TooltipAlignment alignment);
    void SetUpBubble(Vec3 worldPosition, const Ref<TooltipTemplate>& tooltip, TooltipAlignment alignment);
    void ClearBubble();
    [[nodiscard]] TooltipContent& ViewFor(const TooltipTemplate& tooltip) const;

    float bubbleOpenAnimDuration = 0.25f;
    Ref<Object> tooltipContainer;
    /// Every view below it is found by itself.
    Ref<UiRect> tooltipBubble;
    Ref<Object> pointer;
    std::string sound;

    OrderedMap<std::type_index, Ref<TooltipContent>> tooltipLookup;
    SequenceHandle opening;
    Tween showSequence;
    Tween hideSequence;
    Ref<TooltipTemplate> currentTooltip;
    Vec3 currentPosition;
    std::int64_t lastShowFrame = -1;
};

/// Shows a fixed tooltip at a fixed place, for wiring to a button.
class TooltipHelper : public ZBBehaviour {
public:
    static void Describe(Type<TooltipHelper>& type);

    void ShowTooltip();
    void ShowTemplate(Ref<TooltipTemplate> tooltip);

private:
    Ref<TooltipTemplate> tooltipTemplate;
    Ref<Object> positionTarget;
    /// In canvas units.
    Vec2 positionOffset;
    TooltipAlignment tooltipAlignment = TooltipAlignment::UNDEFINED;
};

}  // namespace tarnex
