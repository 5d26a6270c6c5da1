#pragma once

#include "battle/entities/entity_fwd.h"
#include "ui/themes/custom_elements.h"
#include "ui/tooltips/tooltip_content.h"

namespace tarnex {

class Stat;

/// A card's two most telling numbers. Clone the asset Tooltips/QuickStats and give the copy a card that the player
/// owns.
class QuickStatsTooltipTemplate : public TooltipTemplate {
public:
    EntityPtr Entity;
};

class QuickStatsTooltipContent : public TooltipContentOf<QuickStatsTooltipTemplate> {
public:
    static void Describe(Type<QuickStatsTooltipContent>& type);

private:
    void Initialize(QuickStatsTooltipTemplate& tooltip) override;

    Ref<UiImage> stat1Icon;
    Ref<UiImage> stat2Icon;
    Ref<LocalizedTextSetter> stat1Text;
    Ref<LocalizedTextSetter> stat2Text;
};

/// Gives an image a stat's icon.
class CustomStat : public CustomUIElement {
public:
    static void Describe(Type<CustomStat>& type);

    void Initialize() override;

    Ref<Stat> theme;
    Ref<Object> imageObjectReference;
};

}  // namespace tarnex
