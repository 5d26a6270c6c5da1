#pragma once

#include "foundation/zb_behaviour.h"
#include "localization/placeholder_map.h"
#include "metagame/player_league.h"
#include "ui/tooltips/tooltip_content.h"

namespace tarnex {

class ContentId;
class LocalizedTextSetter;
class PlaceholderId;
class PlayfabItem;
class RarityFrameMapping;
class UiImage;

/// Over all rarities.
[[nodiscard]] int TotalCards(const CrateDisplayMetadata& crate);

class CrateContentsTooltipTemplate : public TooltipTemplate {
public:
    CrateDisplayMetadata Metadata;
};

/// What a crate is sure to hold: in a tooltip, or on its own in a window.
class CrateContentsTooltipContent : public TooltipContentOf<CrateContentsTooltipTemplate> {
public:
    static void Describe(Type<CrateContentsTooltipContent>& type);

    using TooltipContent::Initialize;
    void Initialize(const CrateDisplayMetadata& data);

private:
    void Initialize(CrateContentsTooltipTemplate& tooltip) override { Initialize(tooltip.Metadata); }
    /// A range whose ends meet is shown as one amount.
    void ShowRange(Object& row, LocalizedTextSetter& text, int min, int max, const Ref<ContentId>& rangeId,
                   const Ref<ContentId>& exactId) const;

    Ref<RarityFrameMapping> rarityMap;
    Ref<Object> currencyRoot;
    Ref<Object> coinRoot;
    Ref<Object> gemRoot;
    Ref<LocalizedTextSetter> coinAmount;
    Ref<LocalizedTextSetter> gemAmount;
    Ref<ContentId> goldRangeId;
    Ref<ContentId> goldExactId;
    Ref<ContentId> gemRangeId;
    Ref<ContentId> gemExactId;
    Ref<LocalizedTextSetter> totalCardCount;
    /// By rarity.
    std::vector<Ref<LocalizedTextSetter>> verboseCardCounts;
    Ref<PlaceholderId> minValue;
    Ref<PlaceholderId> maxValue;
    Ref<PlaceholderId> spriteId;
    Ref<PlaceholderId> rarityId;
};

/// A crate's picture, name and number of cards, with its contents in a tooltip.
class CrateDisplay : public ZBBehaviour {
public:
    static void Describe(Type<CrateDisplay>& type);

    void SetCrateData(const Ref<PlayfabItem>& crateData, const CrateDisplayMetadata& metadata);
    /// After `SetCrateData`, which hides the header.
    void SetHeaderText(const Ref<ContentId>& id, const PlaceholderMap& map);
    void ShowTooltip();

private:
    Ref<LocalizedTextSetter> headerText;
    Ref<LocalizedTextSetter> crateNameText;
    Ref<LocalizedTextSetter> cardCount;
    bool setSpriteImage = true;
    Ref<UiImage> crateImage;
    Ref<ContentId> cardCountId;
    Ref<PlaceholderId> spriteId;
    bool setToolTipAtSpecificTransform = false;
    Ref<Object> toolTipTransform;
    Ref<CrateContentsTooltipTemplate> tooltipTemplate;

    CrateDisplayMetadata crateMetadata;
};

struct CrateContentsCount {
    static void Describe(Type<CrateContentsCount>& type);

    /// Nothing is shown for 0.
    void Show(int amount) const;

    Ref<Object> Root;
    Ref<LocalizedTextSetter> Text;
};

/// A prize as a short list of amounts.
class CrateContentsDisplay : public ZBBehaviour {
public:
    static void Describe(Type<CrateContentsDisplay>& type);

    void Setup(const CrateDisplayMetadata& data, int tournamentPointAmount);
    void Setup(int commonCount, int rareCount, int epicCount, int goldAmount, int gemAmount, int pointAmount);
    [[nodiscard]] static int GetMin(const CrateDisplayMetadata& data, TarnexMetagame::EntityRarityDefinition rarity);

private:
    CrateContentsCount commons;
    CrateContentsCount rares;
    CrateContentsCount epics;
    CrateContentsCount gold;
    CrateContentsCount gems;
    CrateContentsCount tournamentPoints;
};

}  // namespace tarnex
