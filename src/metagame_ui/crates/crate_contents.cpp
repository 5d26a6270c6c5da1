/*
 * Shows what a crate holds in three forms: a detailed panel, a display with a picture and card
 * total, and a short list of amounts. All of them can be fed from the same metadata, where a
 * rarity without an entry counts as zero. The display keeps its metadata when SetCrateData is
 * called, and ShowTooltip puts it into a copy of the tooltip template, from which the panel fills
 * its rows. SetCrateData therefore has to come before ShowTooltip.
 */
#include "metagame_ui/crates/crate_contents.h"

#include "engine/canvas/ui_image.h"
#include "localization/localization_ids.h"
#include "localization/localization_manager.h"
#include "localization/localized_text_setter.h"
#include "metagame/playfab_item.h"
#include "metagame/rarity_frame_mapping.h"
#include "metagame_rules/model/entity_definition.h"
#include "ui/tooltips/tooltip_manager.h"

namespace tarnex {
namespace {

using Rarity = TarnexMetagame::EntityRarityDefinition;

/// Among the inline sprites.
constexpr int kCardSymbol = 2;

}  // namespace

// Adds up the minimum counts, so it gives the number of cards the crate holds at least: 5, 2 and 1
// make 8. Without entries it is 0.
int TotalCards(const CrateDisplayMetadata& crate) {
    int total = 0;
    for (const auto& [rarity, count] : crate.MinCounts) total += count;
    return total;
}

TARNEX_REGISTER(CrateContentsTooltipTemplate);
TARNEX_REGISTER(CrateContentsTooltipContent);

void CrateContentsTooltipContent::Describe(Type<CrateContentsTooltipContent>& type) {
    type.Field<&CrateContentsTooltipContent::rarityMap>("rarityMap")
        .Field<&CrateContentsTooltipContent::currencyRoot>("currencyRoot")
        .Field<&CrateContentsTooltipContent::coinRoot>("coinRoot")
        .Field<&CrateContentsTooltipContent::gemRoot>("gemRoot")
        .Field<&CrateContentsTooltipContent::coinAmount>("coinAmount")
        .Field<&CrateContentsTooltipContent::gemAmount>("gemAmount")
        .Field<&CrateContentsTooltipContent::goldRangeId>("goldRangeId")
        .Field<&CrateContentsTooltipContent::goldExactId>("goldExactId")
        .Field<&CrateContentsTooltipContent::gemRangeId>("gemRangeId")
        .Field<&CrateContentsTooltipContent::gemExactId>("gemExactId")
        .Field<&CrateContentsTooltipContent::totalCardCount>("totalCardCount")
        .Field<&CrateContentsTooltipContent::verboseCardCounts>("verboseCardCounts")
        .Field<&CrateContentsTooltipContent::minValue>("minValue")
        .Field<&CrateContentsTooltipContent::maxValue>("maxValue")
        .Field<&CrateContentsTooltipContent::spriteId>("spriteId")
        .Field<&CrateContentsTooltipContent::rarityId>("rarityId");
}

// Takes the metadata directly, so the panel can be filled with or without a tooltip around it.
void CrateContentsTooltipContent::Initialize(const CrateDisplayMetadata& data) {
    totalCardCount->SetValue(spriteId, kCardSymbol);
    totalCardCount->SetValue(PlaceholderId::Dynamic, TotalCards(data));
    ShowRange(*coinRoot, *coinAmount, data.GoldMin, data.GoldMax, goldRangeId, goldExactId);
    ShowRange(*gemRoot, *gemAmount, data.GemsMin, data.GemsMax, gemRangeId, gemExactId);
    // Reads the states the two ShowRange calls have just set, so it has to follow them. The shared
    // root disappears when neither currency has a row.
    currencyRoot->SetActive(coinRoot->ActiveSelf() || gemRoot->ActiveSelf());

    const auto localization = Singletons().Get<LocalizationManager>();
    for (std::size_t i = 0; i < verboseCardCounts.size(); ++i) {
        LocalizedTextSetter& line = *verboseCardCounts[i];
        // The position in the list is taken as the rarity, so the lines have to be in the order of
        // the enum's values.
        const int count = CrateContentsDisplay::GetMin(data, static_cast<Rarity>(i));
        line.GetObject().SetActive(count != 0);
        // Leaves before the look is fetched, so a rarity without cards may lack a mapping and not
        // trip the assert.
        if (count == 0) continue;
        const FrameMapping* look = rarityMap->GetMapping(static_cast<Rarity>(i));
        Assert(look, "No look for the rarity %", i);
        line.SetValue(spriteId, look->inlineIconIndex);
        line.SetValue(PlaceholderId::Dynamic, count);
        // The label is turned into plain text first, because it is put as a value into a line that
        // is itself localized.
        line.SetValue(rarityId, localization->GetLocalizedTextString(look->label));
    }
}

// The row is hidden only if both ends are zero: 0 to 50 still shows as a range, and 20 to 20 uses
// the exact text. Both values are set in either case, so each text can use the one it needs.
void CrateContentsTooltipContent::ShowRange(Object& row, LocalizedTextSetter& text, int min, int max,
                                            const Ref<ContentId>& rangeId, const Ref<ContentId>& exactId) const {
    row.SetActive(min != 0 || max != 0);
    // Before the values, which a change of text clears.
    text.SetContentId(min == max ? exactId : rangeId);
    text.SetValue(minValue, min);
    text.SetValue(maxValue, max);
}

TARNEX_REGISTER(CrateDisplay);

void CrateDisplay::Describe(Type<CrateDisplay>& type) {
    type.Method<&CrateDisplay::ShowTooltip>("ShowTooltip")
        .Field<&CrateDisplay::headerText>("headerText")
        .Field<&CrateDisplay::crateNameText>("crateNameText")
        .Field<&CrateDisplay::cardCount>("cardCount")
        .Field<&CrateDisplay::setSpriteImage>("setSpriteImage")
        .Field<&CrateDisplay::crateImage>("crateImage")
        .Field<&CrateDisplay::cardCountId>("cardCountId")
        .Field<&CrateDisplay::spriteId>("spriteId")
        .Field<&CrateDisplay::setToolTipAtSpecificTransform>("setToolTipAtSpecificTransform")
        .Field<&CrateDisplay::toolTipTransform>("toolTipTransform")
        .Field<&CrateDisplay::tooltipTemplate>("tooltipTemplate");
}

// Fills the display and keeps the metadata for a later tooltip. The header and name texts are
// optional here. The header is hidden each time, so one set for an earlier crate doesn't stay.
void CrateDisplay::SetCrateData(const Ref<PlayfabItem>& crateData, const CrateDisplayMetadata& metadata) {
    Assert(crateData, "crateData null");
    crateMetadata = metadata;
    // When this is off, the image keeps the sprite it already has.
    if (setSpriteImage) {
        // A missing sprite is only logged; the image is still set, so the former crate's picture
        // isn't kept on purpose.
        if (!crateData->Sprite()) LogError("No sprite found for %, the UI will look bad", crateData->Name());
        crateImage->SetSprite(crateData->Sprite());
    }
    cardCount->SetContentId(cardCountId);
    cardCount->SetValue(spriteId, kCardSymbol);
    cardCount->SetValue(PlaceholderId::Dynamic, TotalCards(metadata));
    if (headerText) headerText->GetObject().SetActive(false);
    if (crateNameText) crateNameText->SetContentId(crateData->NameContent());
}

// Needs headerText to be assigned, although SetCrateData manages without it. The text id goes in
// before the replacements, which belong to that text.
void CrateDisplay::SetHeaderText(const Ref<ContentId>& id, const PlaceholderMap& map) {
    headerText->GetObject().SetActive(true);
    headerText->SetContentId(id);
    for (const auto& [placeholder, getter] : map) headerText->AddReplacementAndUpdate(placeholder, getter);
}

void CrateDisplay::ShowTooltip() {
    // The metadata is written into a clone, so the template that later tooltips start from stays
    // unchanged.
    const auto tooltip = TooltipTemplate::Clone(tooltipTemplate);
    tooltip->Metadata = crateMetadata;
    // The separate anchor is read only when its flag is set; otherwise the tooltip opens at the
    // crate's picture, so one of the two has to be assigned.
    const Object& anchor = setToolTipAtSpecificTransform ? *toolTipTransform : crateImage->GetObject();
    Singletons().Get<TooltipManager>()->Show(anchor.Position(), tooltip, TooltipAlignment::TOP);
}

void CrateContentsCount::Describe(Type<CrateContentsCount>& type) {
    type.Field<&CrateContentsCount::Root>("Root").Field<&CrateContentsCount::Text>("Text");
}

// At 0 the row is switched off and its text left alone; the next other amount switches it on
// again.
void CrateContentsCount::Show(int amount) const {
    Root->SetActive(amount != 0);
    if (amount != 0) Text->SetValue(PlaceholderId::Dynamic, amount);
}

TARNEX_REGISTER(CrateContentsDisplay);

void CrateContentsDisplay::Describe(Type<CrateContentsDisplay>& type) {
    type.Field<&CrateContentsDisplay::commons>("commons")
        .Field<&CrateContentsDisplay::rares>("rares")
        .Field<&CrateContentsDisplay::epics>("epics")
        .Field<&CrateContentsDisplay::gold>("gold")
        .Field<&CrateContentsDisplay::gems>("gems")
        .Field<&CrateContentsDisplay::tournamentPoints>("tournamentPoints");
}

// Looks the rarity up without adding it, and treats a missing entry as 0, which hides the matching
// row or line.
int CrateContentsDisplay::GetMin(const CrateDisplayMetadata& data, Rarity rarity) {
    const auto found = data.MinCounts.find(rarity);
    return found == data.MinCounts.end() ? 0 : found->second;
}

// Takes the lower end of the gold and gem ranges, so 100 to 200 gold is listed as 100. Only the
// three rarities named here reach the list.
void CrateContentsDisplay::Setup(const CrateDisplayMetadata& data, int tournamentPointAmount) {
    Setup(GetMin(data, Rarity::Common), GetMin(data, Rarity::Rare), GetMin(data, Rarity::Epic), data.GoldMin,
          data.GemsMin, tournamentPointAmount);
}

// Sets all six rows on each call, so nothing from an earlier prize is left showing.
void CrateContentsDisplay::Setup(int commonCount, int rareCount, int epicCount, int goldAmount, int gemAmount,
                                 int pointAmount) {
    commons.Show(commonCount);
    rares.Show(rareCount);
    epics.Show(epicCount);
    gold.Show(goldAmount);
    gems.Show(gemAmount);
    tournamentPoints.Show(pointAmount);
}

}  // namespace tarnex
