#pragma once

#include <vector>

#include "foundation/zb_behaviour.h"
#include "metagame_ui/cards/card_window.h"

namespace tarnex {

class ContentId;
struct DisplayStatEntry;
class EntitySelectionEntry;
class LocalizedTextSetter;
class PlaceholderId;
class Sprite;
class Stat;
class UiImage;

/// One stat of a card, with what the next level changes.
class StatBar : public ZBBehaviour {
public:
    static void Describe(Type<StatBar>& type);

    /// Gains from 1 up are cut to whole numbers; anything less is rounded up to hundredths.
    [[nodiscard]] static float ShownDifference(float current, float next);

    /// The value shown is the one at `shown`; the change from `current` to `next` stands beside it.
    void SetStat(const DisplayStatEntry& stat, float current, float next, RelativeLevel shown = RelativeLevel::Current);
    void SetStat(const DisplayStatEntry& stat, const Ref<ContentId>& valueId);
    /// None hides it.
    void SetBackground(const Ref<Sprite>& sprite);

private:
    Ref<UiImage> icon;
    Ref<UiImage> background;
    Ref<LocalizedTextSetter> statNameText;
    Ref<LocalizedTextSetter> statValueText;
    Ref<LocalizedTextSetter> statUpgradeValueText;
};

class StatBarsDisplay : public EntitySelectionDependant {
public:
    static void Describe(Type<StatBarsDisplay>& type);

    void Setup(Ref<EntitySelectionEntry> entry) override;
    void ResetTweens();
    Sequence StartAnimatingStatBars();

private:
    StatBar& PrepareRow(std::size_t index);

    Ref<Object> statBarGroup;
    Ref<StatBar> statBarPrefab;
    std::vector<Ref<Sprite>> rotatingBackgrounds;
    /// These two are shown in words.
    Ref<Stat> rangeStat;
    Ref<Stat> artifactType;
    float timeBetweenStat = 0.25f;
    /// Lists only what the next level changes.
    bool improvedOnly = false;
    /// Which level's values the rows show beside the change. The window that tells what an upgrade did is filled
    /// just before it, and shows the values the upgrade brings.
    RelativeLevel shownLevel = RelativeLevel::Current;
    std::vector<Ref<StatBar>> statBars;
};

/// A stat at a card's first level.
class StatDisplay : public ZBBehaviour {
public:
    static void Describe(Type<StatDisplay>& type);

    void Show(const std::vector<float>& values, const DisplayStatEntry& stat);

private:
    Ref<PlaceholderId> dynamicValuePlaceholder;
    Ref<LocalizedTextSetter> label;
    Ref<LocalizedTextSetter> value;
};

/// A short description of any card, owned or not. Stats without numbers are left out, as is the price of an upgrade
/// that can't be had.
class EntityInfo : public ZBBehaviour {
public:
    static void Describe(Type<EntityInfo>& type);

    void Show(Ref<EntitySelectionEntry> entry);
    void SetActive(bool active) { root->SetActive(active); }
    [[nodiscard]] bool IsShown() const { return root->ActiveInHierarchy(); }

private:
    Ref<PlaceholderId> dynamicValue;
    Ref<LocalizedTextSetter> title;
    Ref<LocalizedTextSetter> description;
    Ref<LocalizedTextSetter> upgradeButton;
    Ref<UiImage> icon;
    Ref<Object> statsParent;
    Ref<StatDisplay> statsPrefab;
    Ref<Object> root;
    Ref<Stat> upgradeCost;
};

}  // namespace tarnex
