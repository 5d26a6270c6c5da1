/*
 * Carries the card that a window is about from the code that opens the window to the parts inside
 * it. An opener's Setup hands its card to the EntitySelectionEntryObject on the popup, which
 * stores it and fires its two events. Every EntitySelectionDependant subscribes at start, and its
 * Setup runs at once or when the card arrives, so popup and parts may get ready in either order.
 */
#include "metagame_ui/cards/card_window.h"

#include "battle/entities/entity.h"
#include "battle/entities/entity_id.h"
#include "metagame_ui/cards/entity_selection_entry.h"
#include "metagame_ui/cards/upgrade_cost_display.h"
#include "ui/popups/popup_manager.h"

namespace tarnex {

TARNEX_REGISTER(EntitySelectionEntryObject);

void EntitySelectionEntryObject::Describe(Type<EntitySelectionEntryObject>& type) {
    type.Field<&EntitySelectionEntryObject::EntityUpdated>("EntityUpdated");
}

void EntitySelectionEntryObject::SetEntity(Ref<EntitySelectionEntry> card) {
    // Stored before the events fire, since listeners may read Entity(). The card must not be null:
    // the second event reads its Data().
    entity = std::move(card);
    OnUpdate.Fire(entity);
    EntityUpdated.Fire(entity->Data());
}

void EntitySelectionEntryObject::AddListener(const Callback<Ref<EntitySelectionEntry>>& callback) {
    OnUpdate += callback;
    if (entity) callback(entity);
}

TARNEX_REGISTER(SpawnUpgradeInfo);

void SpawnUpgradeInfo::Describe(Type<SpawnUpgradeInfo>& type) { type.Field<&SpawnUpgradeInfo::entity>("entity"); }

void SpawnUpgradeInfo::Setup(Ref<Object> popup) {
    popup->GetComponent<EntitySelectionEntryObject>()->SetEntity(entity);
}

TARNEX_REGISTER(SpawnUpgradeWindow);

void SpawnUpgradeWindow::Describe(Type<SpawnUpgradeWindow>& type) {
    type.Field<&SpawnUpgradeWindow::entity>("entity")
        .Field<&SpawnUpgradeWindow::castleUpgradePopup>("castleUpgradePopup")
        .Field<&SpawnUpgradeWindow::castleId>("castleId");
}

void SpawnUpgradeWindow::Setup(Ref<Object> popup) {
    popup->GetComponent<EntitySelectionEntryObject>()->SetEntity(entity);
}

void SpawnUpgradeWindow::ShowPopup() {
    // Owned() is also false for an emptied entry, so such a card opens nothing.
    if (!entity || !entity->Owned()) return;
    // Fires before either popup is requested, and for both kinds.
    OnShowUpgrade.Fire(entity);
    // Every other card takes the wrapper's own route; this one queues its own popup, filled by the
    // same Setup.
    if (entity->Data()->UnityID() != castleId) return ShowPopupWrapper::ShowPopup();
    Singletons().Depend<PopupManager>(this, [this](Ref<PopupManager> popups) {
        popups->QueuePopup(castleUpgradePopup, {this, &SpawnUpgradeWindow::Setup});
    });
}

TARNEX_REGISTER(EntitySelectionDependant);

void EntitySelectionDependant::Describe(Type<EntitySelectionDependant>& type) {
    type.ComponentRef<&EntitySelectionDependant::entitySelectionEntryObject>("entitySelectionEntryObject");
}

void EntitySelectionDependant::OnStart() {
    entitySelectionEntryObject->AddListener({this, &EntitySelectionDependant::Setup});
}

}  // namespace tarnex
