/*
 * Holds the entity that a menu card shows and tells the card's parts when it or the player's data
 * for it changes. Set swaps the entity, moves the subscription to the new one and fires
 * OnPlayerDataSet, then OnSet. Later changes to the player's data arrive from the entity and are
 * forwarded through the same event. The tooltip methods work as a pair that turns the button off
 * and on again, and FixedCard feeds an entry one entity at start.
 */
#include "metagame_ui/cards/entity_selection_entry.h"

#include "battle/entities/entity.h"
#include "battle/entities/entity_db.h"
#include "battle/entities/entity_id.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/ui_image.h"
#include "foundation/zb_log.h"
#include "metagame_ui/cards/card_parts.h"
#include "metagame_ui/quick_stats_tooltip.h"
#include "ui/tooltips/tooltip_content.h"
#include "ui/tooltips/tooltip_manager.h"

namespace tarnex {

int LevelOf(const Entity& entity) {
    // PlayerData() is null for a card that isn't owned, so this has to come before the
    // dereference.
    ZBLog::Assert(entity.PlayerData(), "The player doesn't own %.", entity.ID());
    return entity.PlayerData()->CustomData.Level.Value();
}

TARNEX_REGISTER(EntitySelectionEntry);

void EntitySelectionEntry::Describe(Type<EntitySelectionEntry>& type) {
    type.Method<static_cast<void (EntitySelectionEntry::*)(EntityPtr)>(&EntitySelectionEntry::Set)>("Set")
        .Method<&EntitySelectionEntry::Click>("Click")
        .Method<&EntitySelectionEntry::ShowQuickStatsTooltip>("ShowQuickStatsTooltip")
        .Method<&EntitySelectionEntry::HideQuickStatsTooltip>("HideQuickStatsTooltip")
        .Field<&EntitySelectionEntry::card>("card")
        .Field<&EntitySelectionEntry::tooltipTemplate>("tooltipTemplate")
        .Field<&EntitySelectionEntry::tooltipPosition>("tooltipPosition");
}

// An empty entry is neither owned nor locked.
bool EntitySelectionEntry::Owned() const { return data && data->PlayerData(); }

// The -1 is never shown, as quantity is read only with inShop.
void EntitySelectionEntry::Set(EntityPtr newData) { Set(std::move(newData), false, -1); }

void EntitySelectionEntry::Set(EntityPtr newData, bool inShop, int quantity) {
    // Must happen while data still points to the old entity; otherwise that entity would go on
    // updating a card that shows another one. Setting the same entity twice also leaves a single
    // subscription.
    if (data) data->OnPlayerDataSet -= {this, &EntitySelectionEntry::ForwardPlayerData};
    data = std::move(newData);
    GetObject().SetName(data ? data->ID() : "Empty");
    // Fires for null too, so that parts drop the details of the previous card. Listeners already
    // see the new entity in Data().
    OnPlayerDataSet.Fire(data ? data->PlayerData() : nullptr);
    if (data) {
        data->OnPlayerDataSet += {this, &EntitySelectionEntry::ForwardPlayerData};
        card->SetSprite(data->UnityID()->Icon());
    }
    // A shop card needs an EntityQuantityDisplay on this same object.
    if (inShop) GetComponent<EntityQuantityDisplay>()->SetQuantity(quantity);
    // Comes last, when name, icon, quantity and player data are already up to date.
    OnSet.Fire(data);
}

void EntitySelectionEntry::ShowQuickStatsTooltip() {
    if (!Owned()) return;
    Singletons().Depend<TooltipManager>(this, [this](Ref<TooltipManager> tooltips) {
        // A clone takes the entity, so the template itself keeps no card.
        const auto tooltip = TooltipTemplate::Clone(tooltipTemplate);
        tooltip->Entity = data;
        tooltips->Show(tooltipPosition->Position(), tooltip, TooltipAlignment::TOP);
    });
    // Stays off while the tooltip is up; HideQuickStatsTooltip starts the sequence that restores
    // it.
    GetComponent<UiButton>()->SetInteractable(false);
}

void EntitySelectionEntry::HideQuickStatsTooltip() {
    if (!Owned()) return;
    Singletons().Depend<TooltipManager>(this, [](Ref<TooltipManager> tooltips) { tooltips->Hide(); });
    StartSequence(ReleaseButton());
}

// The release that ends a long press must not count as a click.
Sequence EntitySelectionEntry::ReleaseButton() {
    // Turning the button on in the same step would let the release reach it as a click.
    co_await EndOfFrame();
    GetComponent<UiButton>()->SetInteractable(true);
}

TARNEX_REGISTER(FixedCard);

void FixedCard::Describe(Type<FixedCard>& type) {
    type.Field<&FixedCard::entityId>("entityId").ComponentRef<&FixedCard::entry>("entry");
}

// Goes through the ordinary Set, so the parts react as they do for any other card.
void FixedCard::OnStart() { entry->Set(Singletons().Get<EntityDB>()->All().At(entityId->Id())); }

}  // namespace tarnex
