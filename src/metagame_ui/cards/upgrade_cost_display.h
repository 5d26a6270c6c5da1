#pragma once

#include <optional>

#include "events/serializable_event.h"
#include "foundation/zb_behaviour.h"
#include "metagame/metagame_system.h"
#include "metagame_rules/event.h"
#include "metagame_ui/cards/entity_selection_entry.h"

namespace tarnex {

class ContentId;
class Entity;
class EntityDB;
class LocalizedTextSetter;
class MenuButtonReference;
class PlaceholderId;
class Sprite;
class Stat;
class TextTooltipTemplate;
class UiButton;

struct EntityButtonState {
    static void Describe(Type<EntityButtonState>& type);

    Color buttonColor = Color::White();
    Color textColor = Color::White();
    Ref<Sprite> buttonImage;
    EmptyEvent onPress;
};

/// The upgrade button of a card window. It only decides; `canAfford.onPress` does the upgrading.
class UpgradeCostDisplay : public ZBBehaviour {
public:
    static void Describe(Type<UpgradeCostDisplay>& type);

    /// As far as levels and copies go: gold can be bought.
    [[nodiscard]] static bool CanUpgrade(const Entity& entity);

    [[nodiscard]] const Ref<EntitySelectionEntry>& EntityEntry() const { return entry; }
    void OverrideEntry(Ref<EntitySelectionEntry> card);
    void UpdateEntry();

    void Press();
    void CheckInabilityReason();
    void ShowNotEnoughCardsTooltip();
    /// Goes on with the upgrade once the missing gold is bought.
    void ReCheckUpgradability();

private:
    void OnCreate() override;
    void OnEnable() override { RefreshCost(); }
    void Watch(EntityItemPtr item);
    void RefreshCost();
    void RefreshAffordability();
    [[nodiscard]] bool IsUsable() const;
    [[nodiscard]] int MissingCards() const;
    [[nodiscard]] bool CheckIfHasCards() const { return IsUsable() && MissingCards() <= 0; }
    bool CheckForFunds(bool displayPrompt);
    bool CheckShipLevel();

    Ref<UiButton> button;
    Ref<EntitySelectionEntry> entry;
    Ref<Stat> upgradeCostStat;
    Ref<Stat> upgradeCardCostStat;
    Ref<LocalizedTextSetter> costDisplay;
    Ref<Object> maxLevelIndicator;
    Ref<PlaceholderId> upgradeCost;
    Ref<Object> notEnoughCardsTooltipHitzone;
    Ref<ContentId> notEnoughGoldMessage;
    Ref<ContentId> notEnoughCardsId;
    Ref<ContentId> notEnoughCardsSingularId;
    Ref<ContentId> shipTooLowId;
    Ref<TextTooltipTemplate> tooltipTemplate;
    EntityButtonState canAfford;
    int currentCost = 0;
    int currentCardCost = 0;
    std::optional<TarnexMetagame::Lifetime> watchingLevel;
    TarnexMetagame::Lifetime lifetime;
};

class UpgradeEntityAction : public ZBBehaviour {
public:
    static void Describe(Type<UpgradeEntityAction>& type);

    /// Leaves the time to fill a window with the levels as they are before.
    void UpgradeNextFrame();
    void Upgrade();

private:
    Ref<MetagameSystem> meta;
    Ref<UpgradeCostDisplay> costDisplay;
};

/// Counts the cards that can be upgraded on the roster tab's button.
class EntityUpgradeMenuNotification : public ZBBehaviour {
public:
    static void Describe(Type<EntityUpgradeMenuNotification>& type);

private:
    void OnStart() override;
    static Sequence KeepCounting(Ref<EntityUpgradeMenuNotification> self);
    void Count();

    Ref<EntityDB> entityDb;
    Ref<MenuButtonReference> buttonRef;
    int counted = 0;
};

}  // namespace tarnex
