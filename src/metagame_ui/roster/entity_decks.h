#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/entities/entity_fwd.h"
#include "foundation/zb_behaviour.h"
#include "metagame_rules/actions/metagame_action.h"
#include "metagame_rules/event.h"

namespace tarnex {

class Entity;
class EntityCardDeployer;
class EntitySelection;
class EntitySelectionEntry;
class LocalizedTextSetter;
class PlayerEntityDecks;
class Stat;

/// An action on a position of the selected deck. `command` is "Add" or "Remove".
[[nodiscard]] std::shared_ptr<TarnexMetagame::MetagameAction> MakeRosterChange(std::string command,
                                                                               const Entity& entity, int position);

/// The selected deck as a row of cards, which follows the player's data.
class EntityDecks : public ZBBehaviour {
public:
    static void Describe(Type<EntityDecks>& type);

    void ShowDeck(int deckID);
    /// An empty id is an empty position.
    void OnCardChanged(int deck, int position, const std::string& newValue);

    Signal<int, Ref<EntitySelectionEntry>> OnTap;

private:
    void OnStart() override;

    Ref<Object> towerParent;
    Ref<Object> avgCostTf;
    Ref<EntityCardDeployer> deployer;
    int currentDeck = 0;
    std::vector<Ref<EntitySelectionEntry>> slots;
    TarnexMetagame::Lifetime lifetime;
};

/// A mode in which the player picks the deck's card that is to make room for another.
class EntityEntryRemover : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<EntityEntryRemover>& type);

    /// `onFinishEvt` gets the position that was freed.
    void StartRemover(Callback<int> onFinishEvt, const EntityPtr& swapData);
    void Cancel();

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    void OnSlotTapped(int position, Ref<EntitySelectionEntry> slot);
    void SetSwapping(bool value);

    Ref<EntityDecks> decks;
    Ref<EntitySelection> selection;
    Ref<Object> display;
    Ref<Object> swapPreviewParent;
    Ref<Object> swapPreviewPrefab;
    bool swapping = false;
    Callback<int> onFinish;
    Ref<EntitySelectionEntry> swapPreview;
};

class AverageEnergyCost : public ZBBehaviour {
public:
    static void Describe(Type<AverageEnergyCost>& type);

    float AverageCost = 0;

private:
    void OnStart() override;
    void Refresh();

    Ref<LocalizedTextSetter> text;
    Ref<Stat> costStat;
    Ref<PlayerEntityDecks> decks;
};

/// A toggle for each of the player's decks, in the ToggleGroup on its object.
class DeckSelector : public ZBBehaviour {
public:
    static void Describe(Type<DeckSelector>& type);

private:
    void OnStart() override;

    Ref<Object> selectorPrefab;
};

}  // namespace tarnex
