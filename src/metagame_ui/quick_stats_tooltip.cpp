/*
 * Shows two stats of a card the player owns, each as an icon and a number at the card's current
 * level. The content reads the card from its tooltip template and fills both pairs through one
 * helper. CustomStat separately puts a stat's icon on an image.
 */
#include "metagame_ui/quick_stats_tooltip.h"

#include "battle/entities/entity.h"
#include "battle/match/stats/stat.h"
#include "engine/canvas/ui_image.h"
#include "localization/localized_text_setter.h"
#include "metagame_rules/model/player_records.h"

namespace tarnex {
namespace {

void ShowQuickStat(const Entity& card, const DisplayStatEntry& entry, UiImage& icon, LocalizedTextSetter& text) {
    icon.SetSprite(entry.Icon());
    // The value depends on the level in the player's own data for this card, so a card without
    // such data can't be shown.
    text.ShowValue(card.GlobalStats().value().ByLevel(entry.Stat, card.PlayerData()->CustomData.Level.Value()));
}

}  // namespace

TARNEX_REGISTER(QuickStatsTooltipTemplate);
TARNEX_REGISTER(QuickStatsTooltipContent);

void QuickStatsTooltipContent::Describe(Type<QuickStatsTooltipContent>& type) {
    type.Field<&QuickStatsTooltipContent::stat1Icon>("stat1Icon")
        .Field<&QuickStatsTooltipContent::stat2Icon>("stat2Icon")
        .Field<&QuickStatsTooltipContent::stat1Text>("stat1Text")
        .Field<&QuickStatsTooltipContent::stat2Text>("stat2Text");
}

void QuickStatsTooltipContent::Initialize(QuickStatsTooltipTemplate& tooltip) {
    // Checked up front because ShowQuickStat dereferences the player data without looking.
    Assert(tooltip.Entity && tooltip.Entity->PlayerData(), "Quick stats need a card that the player owns.");
    const Entity& card = *tooltip.Entity;
    ShowQuickStat(card, card.UnityID()->QuickStat1(), *stat1Icon, *stat1Text);
    ShowQuickStat(card, card.UnityID()->QuickStat2(), *stat2Icon, *stat2Text);
}

TARNEX_REGISTER(CustomStat);

void CustomStat::Describe(Type<CustomStat>& type) {
    type.Field<&CustomStat::theme>("theme").Field<&CustomStat::imageObjectReference>("imageObjectReference");
}

void CustomStat::Initialize() {
    // Without a theme the image keeps its sprite. With one, the referenced object needs a UiImage
    // component.
    if (theme) imageObjectReference->GetComponent<UiImage>()->SetSprite(theme->Icon());
}

}  // namespace tarnex
