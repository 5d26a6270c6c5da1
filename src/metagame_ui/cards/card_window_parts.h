/*
 * Declares the parts that each show one detail of the card in a card window. They share no state
 * with each other: each overrides Setup, receives the card from the EntitySelectionDependant base,
 * and writes to the references wired in through Describe. A new detail can therefore be added as
 * another subclass without touching the others.
 */
#pragma once

#include "metagame_ui/cards/card_window.h"

namespace tarnex {

class EntitySelectionEntry;
class LocalizationManager;
class LocalizedTextSetter;
class PlaceholderId;
class RarityFrameMapping;
class Stat;
class UiImage;
class UpgradeCostDisplay;

// Uses the card's name as the entire title.
class WindowTitleDisplay : public EntitySelectionDependant {
public:
    static void Describe(Type<WindowTitleDisplay>& type);
    void Setup(Ref<EntitySelectionEntry> entry) override;

private:
    Ref<LocalizedTextSetter> turretTitle;
};

// Places the card's name inside a title that has other words around it.
class UpgradedTitleDisplay : public EntitySelectionDependant {
public:
    static void Describe(Type<UpgradedTitleDisplay>& type);
    void Setup(Ref<EntitySelectionEntry> entry) override;

private:
    Ref<LocalizedTextSetter> turretTitle;
    // The placeholder in turretTitle that receives the localized name.
    Ref<PlaceholderId> cardType;
    Ref<LocalizationManager> localizationManager;
};

class TurretDescriptionDisplay : public EntitySelectionDependant {
public:
    static void Describe(Type<TurretDescriptionDisplay>& type);
    void Setup(Ref<EntitySelectionEntry> entry) override;

private:
    Ref<LocalizedTextSetter> descriptionText;
};

class TurretIconDisplay : public EntitySelectionDependant {
public:
    static void Describe(Type<TurretIconDisplay>& type);
    void Setup(Ref<EntitySelectionEntry> entry) override;

private:
    Ref<UiImage> turretImage;
};

/// Shows nothing: the card in the window has its own cost.
class TurretEnergyDisplay : public EntitySelectionDependant {};

// Needs an owned card, because the level comes from the player's data.
class LevelDisplay : public EntitySelectionDependant {
public:
    static void Describe(Type<LevelDisplay>& type);
    void Setup(Ref<EntitySelectionEntry> entry) override;

private:
    Ref<LocalizedTextSetter> levelLabel;
};

class CardRarityTextDisplay : public EntitySelectionDependant {
public:
    static void Describe(Type<CardRarityTextDisplay>& type);
    void Setup(Ref<EntitySelectionEntry> entry) override;

private:
    Ref<LocalizedTextSetter> text;
    // Supplies both the colour and the label for a rarity, which keeps the two in step.
    Ref<RarityFrameMapping> mapping;
};

/// The experience that an upgrade earns.
class XPRewardDisplay : public EntitySelectionDependant {
public:
    static void Describe(Type<XPRewardDisplay>& type);
    void Setup(Ref<EntitySelectionEntry> entry) override;

private:
    // Holds one value per level; its Length decides whether there is a reward to show.
    Ref<Stat> xpRewardStat;
    Ref<LocalizedTextSetter> xpRewardText;
    Ref<PlaceholderId> xpRewardId;
    // Its numeric value is added to the card's level, so Current must stay 0 and Next 1.
    RelativeLevel relativeLevel = RelativeLevel::Current;
    // Switched off when the chosen level lies beyond the stat's values.
    Ref<Object> xpParent;
};

/// A stat of the next level as a duration, without its whole days.
class WaitTimerDisplay : public EntitySelectionDependant {
public:
    static void Describe(Type<WaitTimerDisplay>& type);
    void Setup(Ref<EntitySelectionEntry> entry) override;

private:
    Ref<PlaceholderId> hoursId;
    Ref<PlaceholderId> minutesId;
    Ref<PlaceholderId> secondsId;
    // Measured in seconds and read at the card's level plus one.
    Ref<Stat> upgradeTimeStat;
    Ref<LocalizedTextSetter> upgradeTimeText;
};

/// Points the upgrade button, and the window that follows it, at the card.
class CostDisplayUpdater : public EntitySelectionDependant {
public:
    static void Describe(Type<CostDisplayUpdater>& type);
    void Setup(Ref<EntitySelectionEntry> entry) override;

private:
    Ref<UpgradeCostDisplay> cost;
    // Only its entity is set here; the popup opens later and takes the card from it.
    Ref<SpawnUpgradeInfo> upgradeInfo;
};

}  // namespace tarnex
