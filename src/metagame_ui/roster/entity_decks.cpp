/*
 * Shows the player's selected deck and lets the player change or switch it. Changes leave here as
 * actions through MetagameSystem::ExecuteAction, and the slots are redrawn when the player's data
 * reports a new value, not by the code that sent the action. EntityDecks passes taps on its slots
 * to EntityEntryRemover, which heeds them only while a swap is running. DeckSelector changes the
 * selected deck, to which EntityDecks listens. AverageEnergyCost works from the client deck of
 * PlayerEntityDecks instead.
 */
#include "metagame_ui/roster/entity_decks.h"

#include <utility>

#include "battle/entities/entity.h"
#include "battle/entities/entity_db.h"
#include "battle/match/stats/stat.h"
#include "engine/canvas/controls.h"
#include "localization/binders.h"
#include "localization/localization_ids.h"
#include "localization/localized_text_setter.h"
#include "metagame/client_player_loader.h"
#include "metagame/metagame_system.h"
#include "metagame/player_entity_decks.h"
#include "metagame_rules/actions/card_actions.h"
#include "metagame_rules/model/player.h"
#include "metagame_ui/cards/entity_selection_entry.h"
#include "metagame_ui/roster/entity_selection.h"

namespace tarnex {

namespace {

TarnexMetagame::PlayerData& UserData() { return ClientPlayerLoader::Player()->UserReadOnlyData; }

}  // namespace

// Aims at the deck that is selected when this is called, not when the action is executed.
std::shared_ptr<TarnexMetagame::MetagameAction> MakeRosterChange(std::string command, const Entity& entity,
                                                                 int position) {
    return std::make_shared<TarnexMetagame::RosterChangeAction>(
        std::move(command), UserData().SelectedDeck.Value.Value(), entity.ID(), position);
}

TARNEX_REGISTER(EntityDecks);

void EntityDecks::Describe(Type<EntityDecks>& type) {
    type.Field<&EntityDecks::towerParent>("towerParent")
        .Field<&EntityDecks::avgCostTf>("avgCostTf")
        .ComponentRef<&EntityDecks::deployer>("deployer");
}

void EntityDecks::OnStart() {
    const auto& decks = UserData().Decks.Value;
    for (int deck = 0; deck < decks.Count(); ++deck) {
        for (int position = 0; position < decks.Get(deck).Count(); ++position) {
            // The event carries only the new id, so each handler keeps the deck and position it
            // was made for.
            const Callback<const std::string&> changed{
                this, [this, deck, position](const std::string& id) { OnCardChanged(deck, position, id); }};
            decks.Get(deck).Entities.Get(position).OnChangedValue.ClientEvt.Add(changed, lifetime);
        }
    }
    // Deck 0 sets the length of the row for every deck. If it has 8 positions and another deck has
    // 6, ShowDeck empties slots 6 and 7 for that one; positions past the row are ignored.
    for (int position = 0; position < decks.Get(0).Count(); ++position) {
        const auto slot = slots.emplace_back(deployer->Deploy(nullptr, towerParent));
        slot->OnUse.Add(this, [this, position, slot] { OnTap.Fire(position, slot); });
        // The drag code reads both: DeckEntry tells a deck slot from a collection card, and
        // Position goes into the roster changes.
        slot->Position = position;
        slot->DeckEntry = true;
    }
    auto& selected = UserData().SelectedDeck.Value;
    selected.OnChangedValue.ClientEvt.Add(Callback<int>{this, &EntityDecks::ShowDeck}, lifetime);
    // The slots were deployed empty, so this first call fills them; it needs the whole row to
    // exist.
    ShowDeck(selected.Value());
    avgCostTf->SetAsLastSibling();
}

void EntityDecks::ShowDeck(int deckID) {
    // Must be set before the loop, because OnCardChanged drops whatever is not for the current
    // deck.
    currentDeck = deckID;
    const auto& deck = UserData().Decks.Value.Get(deckID);
    for (int position = 0; position < std::ssize(slots); ++position) {
        OnCardChanged(deckID, position, position < deck.Count() ? deck.Entities.Get(position).Value() : "");
    }
}

void EntityDecks::OnCardChanged(int deck, int position, const std::string& newValue) {
    // Handlers of the decks that are not shown end here too. Nothing is lost, since ShowDeck reads
    // the data afresh when such a deck is selected.
    if (deck != currentDeck || position >= std::ssize(slots)) return;
    const EntityPtr* entity = Singletons().Get<EntityDB>()->All().Find(newValue);
    if (!entity && !newValue.empty())
        LogError("Player had an entity in their deck that wasn't in EntityDB.All: '%'", newValue);
    // An unknown id empties the slot just as an empty id does, but is logged first.
    slots[position]->Set(entity ? *entity : nullptr);
}

TARNEX_REGISTER(EntityEntryRemover);

void EntityEntryRemover::Describe(Type<EntityEntryRemover>& type) {
    type.Method<&EntityEntryRemover::Cancel>("Cancel")
        .Field<&EntityEntryRemover::decks>("decks")
        .Field<&EntityEntryRemover::selection>("selection")
        .Field<&EntityEntryRemover::display>("display")
        .Field<&EntityEntryRemover::swapPreviewParent>("swapPreviewParent")
        .Field<&EntityEntryRemover::swapPreviewPrefab>("swapPreviewPrefab");
}

void EntityEntryRemover::OnCreate() {
    ZBBehaviour::OnCreate();
    decks->OnTap += {this, &EntityEntryRemover::OnSlotTapped};
    selection->OnTap.Add(this, [this](const Ref<EntitySelectionEntry>&) { Cancel(); });
    Singletons().Register(this);
    swapPreview = Instantiate(swapPreviewPrefab, swapPreviewParent)->GetComponent<EntitySelectionEntry>();
}

void EntityEntryRemover::StartRemover(Callback<int> onFinishEvt, const EntityPtr& swapData) {
    // A second start would replace the callback of a swap that is still waiting for its tap.
    Assert(!swapping, "Already swapping!");
    onFinish = std::move(onFinishEvt);
    SetSwapping(true);
    swapPreview->Set(swapData);
}

void EntityEntryRemover::Cancel() {
    // Collection taps call this whether or not a swap is running. The callback is not told of a
    // cancel; the next start replaces it.
    if (swapping) SetSwapping(false);
}

void EntityEntryRemover::SetSwapping(bool value) {
    swapping = value;
    display->SetActive(value);
    swapPreview->GetObject().SetActive(value);
}

void EntityEntryRemover::OnSlotTapped(int position, Ref<EntitySelectionEntry> slot) {
    // A tap on an empty slot leaves the mode on, so the player can still pick a card.
    if (!swapping || !slot->Data()) return;
    Cancel();
    Singletons().Get<MetagameSystem>()->ExecuteAction(MakeRosterChange("Remove", *slot->Data(), position));
    // By now the mode is off and onFinish is empty, so the callback may itself start another swap.
    // The removal has been sent before it, so an "Add" for the freed position follows in the right
    // order.
    std::exchange(onFinish, {})(position);
}

TARNEX_REGISTER(AverageEnergyCost);

void AverageEnergyCost::Describe(Type<AverageEnergyCost>& type) {
    type.Field<&AverageEnergyCost::text>("text")
        .Field<&AverageEnergyCost::costStat>("costStat")
        .SingletonRef<&AverageEnergyCost::decks>("decks");
}

void AverageEnergyCost::OnStart() {
    decks->OnClientDeckChanged() += {this, &AverageEnergyCost::Refresh};
    Refresh();
}

void AverageEnergyCost::Refresh() {
    float sum = 0;
    int count = 0;
    if (const EntityMap* deck = decks->ClientDeck()) {
        for (const auto& [id, entity] : *deck) {
            // Hidden cards count neither in the sum nor in the number: costs 3 and 5 beside a
            // hidden 10 give 8 / 2 = 4.
            if (entity->Definition().HiddenFromRoster) continue;
            sum += entity->GlobalStats().value().ByLevel(costStat, LevelOf(*entity));
            ++count;
        }
    }
    // A missing deck, or one with hidden cards only, shows 0 instead of dividing by zero.
    AverageCost = count > 0 ? sum / static_cast<float>(count) : 0;
    text->SetValue(PlaceholderId::Dynamic, AverageCost);
}

TARNEX_REGISTER(DeckSelector);

void DeckSelector::Describe(Type<DeckSelector>& type) { type.Field<&DeckSelector::selectorPrefab>("selectorPrefab"); }

void DeckSelector::OnStart() {
    for (int deck = 0; deck < UserData().Decks.Value.Count(); ++deck) {
        const Ref<Object> instance = Instantiate(selectorPrefab, &GetObject());
        instance->SetName("Deck " + std::to_string(deck + 1) + " Toggle");
        const auto toggle = instance->GetComponent<UiToggle>();
        toggle->SetGroup(GetComponent<ToggleGroup>());
        // Set before the handler is added, so that building the toggles sends no SelectDeckAction.
        toggle->SetOn(deck == UserData().SelectedDeck.Value.Value());
        toggle->onValueChanged.Add(this, [this, deck](bool on) {
            // Switching decks also turns the old toggle off, and that change must not select
            // anything.
            if (on)
                Singletons().Get<MetagameSystem>()->ExecuteAction(
                    std::make_shared<TarnexMetagame::SelectDeckAction>(deck));
        });
        // Decks count from 0 in the data and from 1 for the player: deck 0 shows 1.
        instance->GetComponent<TextSetterWrapper>()->TextSetter()->SetValue(PlaceholderId::Dynamic, deck + 1);
    }
}

}  // namespace tarnex
