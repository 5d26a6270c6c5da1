/*
 * Carries a card from the press on its hotbar entry to a spawn request. HotbarDragPlacement reads
 * the pointer and calls StartPlacement, then SetWouldPlaceItem while the drag lasts, and at the
 * release PlaceItem or EndPlacement. PlaceItem asks the hand manager about the spot and sends
 * CmdSpawnEntity, in which the server makes its own attempt. The held card lives in both
 * selectedHotbar and the shared state's CurrentEntity; EndPlacement clears the two together and
 * each way out of a drag passes through it.
 */
#include "battle/entities/input/user_hotbar_input.h"

#include "battle/entities/entity.h"
#include "battle/entities/entity_db.h"
#include "battle/entities/entity_id.h"
#include "battle/entities/input/placement_rules.h"
#include "battle/entities/input/user_input_state.h"
#include "battle/entities/players/entity_hand_manager.h"
#include "battle/entities/players/player_currency.h"
#include "battle/entities/team.h"
#include "battle/match/battle_watchers.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/map/game_grid.h"
#include "battle/presentation/hotbar.h"
#include "engine/input/input.h"
#include "engine/net/net_manager.h"
#include "engine/net/networked.h"
#include "services/audio/audio_manager.h"

namespace tarnex {

using Mode = UserInputState::Mode;

TARNEX_REGISTER(UserHotbarInput);

void UserHotbarInput::Describe(Type<UserHotbarInput>& type) {
    type.ComponentRef<&UserHotbarInput::state>("state")
        .ComponentRef<&UserHotbarInput::player>("player")
        .ComponentRef<&UserHotbarInput::apmTracker>("apmTracker");
    Networked(type).Command<&UserHotbarInput::CmdSpawnEntity>("CmdSpawnEntity");
}

void UserHotbarInput::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    // These parts belong to the player's object, which may be set after this component is created.
    // Ready is false until then, and HotbarDragPlacement starts no drag.
    player->OnSetPlayer.Add(this, [this](const Ref<Object>& object) {
        restrictorVisualizer = object->GetComponent<PlacementRestrictorVisualizer>();
        handManager = object->GetComponent<EntityHandManager>();
        currency = object->GetComponent<PlayerCurrency>();
    });
    Singletons().Depend<GameLifeCycle>(this, [this](const Ref<GameLifeCycle>& match) {
        const Callback<> letGo{this, [this] {
                                   // With no card held there may be no player yet either, and
                                   // EndPlacement uses restrictorVisualizer without a test.
                                   if (state->CurrentEntity) EndPlacement(true);
                               }};
        match->OnShipsPlaced += letGo;
        match->OnMatchEnd.Add(this, letGo);
    });
}

bool UserHotbarInput::Ready() const { return handManager && NetClient::Active(); }

void UserHotbarInput::StartPlacement(const Ref<HotbarEntry>& entry) {
    selectedHotbar = entry;
    // Slot and id are kept as they were at the press, and the drop sends these.
    selectedHotbarIndex = entry->Index();
    selectedHotbarId = entry->Data()->UnityID();
    // Read from the card's prefab, as nothing has been spawned yet. A card without a selector
    // shows no restriction.
    if (const auto selector = entry->Data()->LoadPrefabIntoMemory()->GetComponent<PlacableLocationSelector>())
        restrictorVisualizer->VisualizeRestriction(selector);
    AudioManager::PostEvent("Play_trx_ui_card_select_hold", GetObject());
    state->CurrentEntity = entry->Data();
    // Set after CurrentEntity, so whoever hears of the change to Placing already finds the card
    // there.
    state->SetState(Mode::Placing);
}

void UserHotbarInput::SetWouldPlaceItem(bool would) {
    // Written with or without a card in hand; LetGoOfTheShip later reads it to tell whether the
    // pointer was over the bar.
    state->PlacementIsBlocked = !would;
    if (selectedHotbar) {
        selectedHotbar->SetWouldPlace(would);
    } else if (state->State() == Mode::Placing) {
        // A new hand has taken the card away.
        EndPlacement(false);
    }
}

void UserHotbarInput::PlaceItem() {
    Assert(state->State() == Mode::Placing, "Tried to place the selected hotbar item from the wrong state! %",
           state->State());
    Assert(state->CurrentEntity, "Tried to place while the current entity is null!");
    Assert(selectedHotbar.IsSet(), "Tried to place while the selected hotbar is null!");
    const Vec2 pointer = PlayerInput::MousePosition();
    Vec2 node = pointer;
    // Starts from the pointer, and `node` is what the command then carries; a refusal is reported
    // at the pointer itself.
    const DropperResult result =
        handManager->CanSpawnEntity(selectedHotbarIndex, node, GameGrid::DraggingNodeDistance, selectedHotbarId);
    if (result == DropperResult::CanPlace) {
        AudioManager::PostEvent("Play_trx_ui_card_select_release", GetObject());
        Send<&UserHotbarInput::CmdSpawnEntity>(selectedHotbarIndex, node, selectedHotbarId->Id());
        sentTheShip = sentTheShip || selectedHotbarId == EntityDB::ShipId();
        // Sets the cost aside without waiting for the server. It has to come before EndPlacement,
        // which clears CurrentEntity.
        currency->Reserve(currency->CostOf(*state->CurrentEntity));
    } else {
        handManager->UnsuccessfulPlacement(selectedHotbarIndex, result, pointer);
    }
    // After a refusal the card goes back to the bar.
    EndPlacement(result == DropperResult::CanPlace);
}

void UserHotbarInput::LetGoOfTheShip() {
    if (!Ready() || state->State() != Mode::Placing || !selectedHotbar || !state->CurrentEntity) return;
    if (state->CurrentEntity->UnityID() != EntityDB::ShipId() || state->PlacementIsBlocked) return;
    // The ship lands either way, so a spot it can't land on is no refusal: a ship held there, often on its way to the
    // spot meant, comes down on the nearest it can; with none, the server lands it on the map's own.
    const Vec2 pointer = PlayerInput::MousePosition();
    Vec2 node = pointer;
    // Asked here first because PlaceItem, which asks again, would report a refusal for a spot that
    // can't be used.
    if (handManager->CanSpawnEntity(selectedHotbarIndex, node, GameGrid::DraggingNodeDistance, selectedHotbarId) ==
        DropperResult::CanPlace) {
        return PlaceItem();
    }
    const std::optional<Vec2> nearest = handManager->NearestAcceptedSpot(selectedHotbarId->Id(), pointer, {});
    if (nearest) {
        Send<&UserHotbarInput::CmdSpawnEntity>(selectedHotbarIndex, *nearest, selectedHotbarId->Id());
        sentTheShip = true;
    }
    EndPlacement(nearest.has_value());
}

void UserHotbarInput::EndPlacement(bool willPlace) {
    // Emptied in the same step, so a second call finds no entry and doesn't animate the card
    // twice.
    if (const Ref<HotbarEntry> entry = std::exchange(selectedHotbar, nullptr)) {
        // A placed card slides up if its entry cycles; one that doesn't cycle, or wasn't placed,
        // ends the ordinary way.
        willPlace && entry->DoCycling() ? entry->SlideUpFromBar() : entry->EndPlacement();
    }
    // Needed without an entry too: when a new hand took the card away, its restriction is still
    // being shown.
    restrictorVisualizer->HideVisual();
    state->CurrentEntity = nullptr;
    // Another state, such as a tower being aimed, is left as it is.
    if (state->State() == Mode::Placing) state->SetState(Mode::Idle);
}

void UserHotbarInput::CmdSpawnEntity(int index, Vec2 position, const std::string& id) {
    // The id comes from the client, which may name a card that doesn't exist: that ends the command, with an error.
    const Ref<EntityId>* card = EntityDB::IDs().Find(id);
    if (!card) Fail(id.empty() ? std::string("NULL") : "'" + id + "'");
    if (!handManager) return;
    // The position was already snapped by the client, and is checked here against
    // PlacingNodeDistance instead of the client's DraggingNodeDistance.
    const bool spawned =
        static_cast<bool>(handManager->TrySpawnEntity(index, position, GameGrid::PlacingNodeDistance, *card));
    apmTracker->Action(spawned ? "UnitPlacement" : "FailedUnitPlacement");
}

TARNEX_REGISTER(HotbarDragPlacement);

void HotbarDragPlacement::Describe(Type<HotbarDragPlacement>& type) {
    type.ComponentRef<&HotbarDragPlacement::input>("input").ComponentRef<&HotbarDragPlacement::state>("state");
}

void HotbarDragPlacement::OnFrame() {
    if (!input->Ready()) return;
    // A quick drag can press, move and let go in one frame: the card is the one where it pressed.
    if (Input::PointerDown() && state->State() == Mode::Idle) {
        const auto hitbox = PlayerInput::UIRaycast<HotbarEntryHitbox>(Input::PressPosition());
        if (hitbox && hitbox->Root()->Interactable()) input->StartPlacement(hitbox->Root());
    }
    const bool overBar = static_cast<bool>(PlayerInput::UIRaycastAll<HotbarBacking>());
    // Runs in frames without a release, and for a release that ends no placement. After a press
    // and release in one frame the state is already Placing, so the drop below is reached at once.
    if (!Input::PointerUp() || state->State() != Mode::Placing) return input->SetWouldPlaceItem(!overBar);
    overBar ? input->EndPlacement(false) : input->PlaceItem();
}

}  // namespace tarnex
