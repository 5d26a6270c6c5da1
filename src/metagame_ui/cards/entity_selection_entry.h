#pragma once

#include <memory>

#include "battle/entities/entity_fwd.h"
#include "foundation/zb_behaviour.h"
#include "foundation/zb_event.h"
#include "metagame_rules/model/player_records.h"

namespace tarnex {

class Entity;
class EntityId;
class QuickStatsTooltipTemplate;
class UiImage;

using EntityItemPtr = std::shared_ptr<TarnexMetagame::EntityItem>;

/// The level at which the player has a card. Throws for one that they don't own.
[[nodiscard]] int LevelOf(const Entity& entity);

/// A card in the menus. It only holds the entity: each visible detail is a part that follows the two events.
class EntitySelectionEntry : public ZBBehaviour {
public:
    static void Describe(Type<EntitySelectionEntry>& type);

    /// Null empties the card.
    void Set(EntityPtr newData);
    /// With `inShop`, the card's EntityQuantityDisplay shows `quantity`.
    void Set(EntityPtr newData, bool inShop, int quantity);
    [[nodiscard]] const EntityPtr& Data() const { return data; }
    /// It shows a kind that the player doesn't own.
    [[nodiscard]] bool Locked() const { return data && !Owned(); }
    [[nodiscard]] bool Owned() const;
    [[nodiscard]] const Ref<UiImage>& Card() const { return card; }

    void Click() { OnUse.Fire(); }
    void ShowQuickStatsTooltip();
    void HideQuickStatsTooltip();

    /// The place in the deck, when this is a `DeckEntry`.
    int Position = 0;
    bool DeckEntry = false;
    Signal<> OnUse;
    CachedEvent<EntityPtr> OnSet;
    /// Null unless the card is owned. It may come twice for one item.
    CachedEvent<EntityItemPtr> OnPlayerDataSet;

private:
    void ForwardPlayerData(EntityItemPtr item) { OnPlayerDataSet.Fire(std::move(item)); }
    Sequence ReleaseButton();

    Ref<UiImage> card;
    Ref<QuickStatsTooltipTemplate> tooltipTemplate;
    Ref<Object> tooltipPosition;
    EntityPtr data;
};

/// Makes the card on its object always show one kind.
class FixedCard : public ZBBehaviour {
public:
    static void Describe(Type<FixedCard>& type);

private:
    void OnStart() override;

    Ref<EntityId> entityId;
    Ref<EntitySelectionEntry> entry;
};

}  // namespace tarnex
