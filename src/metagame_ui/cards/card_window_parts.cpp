/*
 * Fills the separate texts and images of a card window from the card it is given. Each part gets
 * the card through Setup, which the base class subscribes at start, and reads what it needs from
 * the entity behind it. Setup can run again whenever the window gets another card. The parts that
 * read a level go through LevelOf, so they need a card that the player owns.
 */
#include "metagame_ui/cards/card_window_parts.h"

#include "battle/entities/entity.h"
#include "battle/entities/entity_id.h"
#include "battle/match/stats/stat.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "localization/localization_ids.h"
#include "localization/localization_manager.h"
#include "localization/localized_text_setter.h"
#include "metagame/rarity_frame_mapping.h"
#include "metagame_ui/cards/entity_selection_entry.h"
#include "metagame_ui/cards/upgrade_cost_display.h"
#include "utilities/timers.h"

namespace tarnex {

TARNEX_REGISTER(WindowTitleDisplay);

void WindowTitleDisplay::Describe(Type<WindowTitleDisplay>& type) {
    type.Field<&WindowTitleDisplay::turretTitle>("turretTitle");
}

void WindowTitleDisplay::Setup(Ref<EntitySelectionEntry> entry) {
    // The entity must have a localization; there is no fallback text for one without it.
    turretTitle->SetContentId(entry->Data()->Localization().value().DisplayNameContent);
}

TARNEX_REGISTER(UpgradedTitleDisplay);

void UpgradedTitleDisplay::Describe(Type<UpgradedTitleDisplay>& type) {
    type.Field<&UpgradedTitleDisplay::turretTitle>("turretTitle")
        .Field<&UpgradedTitleDisplay::cardType>("cardType")
        .SingletonRef<&UpgradedTitleDisplay::localizationManager>("localizationManager");
}

void UpgradedTitleDisplay::Setup(Ref<EntitySelectionEntry> entry) {
    // The card's name is only one value inside a longer title, so it is resolved to a string here
    // and put in the cardType placeholder, where WindowTitleDisplay replaces the whole text.
    turretTitle->SetValue(cardType, localizationManager->GetLocalizedTextString(
                                        entry->Data()->Localization().value().DisplayNameContent));
}

TARNEX_REGISTER(TurretDescriptionDisplay);

void TurretDescriptionDisplay::Describe(Type<TurretDescriptionDisplay>& type) {
    type.Field<&TurretDescriptionDisplay::descriptionText>("descriptionText");
}

void TurretDescriptionDisplay::Setup(Ref<EntitySelectionEntry> entry) {
    descriptionText->SetContentId(entry->Data()->Localization().value().DescriptionContent);
}

TARNEX_REGISTER(TurretIconDisplay);

void TurretIconDisplay::Describe(Type<TurretIconDisplay>& type) {
    type.Field<&TurretIconDisplay::turretImage>("turretImage");
}

void TurretIconDisplay::Setup(Ref<EntitySelectionEntry> entry) {
    turretImage->SetSprite(entry->Data()->UnityID()->Icon());
}

TARNEX_REGISTER(TurretEnergyDisplay);

TARNEX_REGISTER(LevelDisplay);

void LevelDisplay::Describe(Type<LevelDisplay>& type) { type.Field<&LevelDisplay::levelLabel>("levelLabel"); }

void LevelDisplay::Setup(Ref<EntitySelectionEntry> entry) {
    // The level is supplied by a callback that calls LevelOf each time it runs, so it isn't frozen
    // at the value it had in Setup. The lambda keeps its own copy of the entity pointer and
    // doesn't depend on the entry still showing that card.
    levelLabel->AddReplacementAndUpdate(PlaceholderId::Dynamic,
                                        {this, [entity = entry->Data()] { return LevelOf(*entity); }});
}

TARNEX_REGISTER(CardRarityTextDisplay);

void CardRarityTextDisplay::Describe(Type<CardRarityTextDisplay>& type) {
    type.Field<&CardRarityTextDisplay::text>("text").Field<&CardRarityTextDisplay::mapping>("mapping");
}

void CardRarityTextDisplay::Setup(Ref<EntitySelectionEntry> entry) {
    // An empty entry counts as Common, so the colour and the label below come from a valid rarity.
    const auto rarity = entry->Data() ? entry->Data()->Definition().Rarity : RarityFrameMapping::Rarity::Common;
    text->GetComponent<UiText>()->SetColor(mapping->GetColor(rarity));
    text->SetContentId(mapping->GetMapping(rarity)->label);
}

TARNEX_REGISTER(XPRewardDisplay);

void XPRewardDisplay::Describe(Type<XPRewardDisplay>& type) {
    type.Field<&XPRewardDisplay::xpRewardStat>("xpRewardStat")
        .Field<&XPRewardDisplay::xpRewardText>("xpRewardText")
        .Field<&XPRewardDisplay::xpRewardId>("xpRewardId")
        .Field<&XPRewardDisplay::relativeLevel>("relativeLevel")
        .Field<&XPRewardDisplay::xpParent>("xpParent");
}

void XPRewardDisplay::Setup(Ref<EntitySelectionEntry> entry) {
    const Entity& entity = *entry->Data();
    const auto& stats = entity.GlobalStats();
    // Without the stat nothing below runs, so xpParent and the text stay as they were.
    if (!stats || !stats->Contains(xpRewardStat)) return LogError("% doesn't have a xp reward stat! D:", entity.ID());
    const auto rewards = stats->Get(xpRewardStat);
    // The enum's order matters here: Current adds 0 and Next adds 1. With a Length of 10, a card
    // at level 9 set to Next asks for 10 and the reward is hidden; set to Current it asks for 9
    // and is shown.
    const int level = LevelOf(entity) + static_cast<int>(relativeLevel);
    // Set both ways, so a card with a reward brings back what an earlier card hid.
    xpParent->SetActive(level < rewards.Length);
    if (level < rewards.Length) xpRewardText->SetValue(xpRewardId, RoundToInt(rewards.ByLevel(level)));
}

TARNEX_REGISTER(WaitTimerDisplay);

void WaitTimerDisplay::Describe(Type<WaitTimerDisplay>& type) {
    type.Field<&WaitTimerDisplay::hoursId>("hoursId")
        .Field<&WaitTimerDisplay::minutesId>("minutesId")
        .Field<&WaitTimerDisplay::secondsId>("secondsId")
        .Field<&WaitTimerDisplay::upgradeTimeStat>("upgradeTimeStat")
        .Field<&WaitTimerDisplay::upgradeTimeText>("upgradeTimeText");
}

void WaitTimerDisplay::Setup(Ref<EntitySelectionEntry> entry) {
    const Entity& entity = *entry->Data();
    // The duration belongs to the level being upgraded to: a card at level 3 reads the value for
    // level 4.
    const float seconds = entity.GlobalStats().value().ByLevel(upgradeTimeStat, LevelOf(entity) + 1);
    // The cast drops the fraction, so 90.9 seconds count as 90.
    const auto time = ZBTimeUtil::GetHMSFromSeconds(static_cast<std::int64_t>(seconds));
    // Hours of 25 show as 1, and 24 as 0.
    upgradeTimeText->SetValue(hoursId, time.Hours % 24);
    upgradeTimeText->SetValue(minutesId, time.Minutes);
    upgradeTimeText->SetValue(secondsId, time.Seconds);
}

TARNEX_REGISTER(CostDisplayUpdater);

void CostDisplayUpdater::Describe(Type<CostDisplayUpdater>& type) {
    type.Field<&CostDisplayUpdater::cost>("cost").Field<&CostDisplayUpdater::upgradeInfo>("upgradeInfo");
}

void CostDisplayUpdater::Setup(Ref<EntitySelectionEntry> entry) {
    // Both targets must get the same card, so that the cost shown and the window opened afterwards
    // agree. SpawnUpgradeInfo passes its entity on when its popup is set up, so it has to be
    // filled by then.
    cost->OverrideEntry(entry);
    upgradeInfo->entity = entry;
}

}  // namespace tarnex
