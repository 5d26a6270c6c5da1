/*
 * Builds the collection screen and the cards in it. On start EntitySelection makes a card for each
 * listed entity, files it under found, not found or locked, and orders the cards by the league
 * that unlocks them. Later changes are handled in parts: new player data updates the counts, a
 * change of the deck hides or shows cards, and enabling the screen again refiles and reorders
 * them. The flag `initialized` holds back counting and sorting until the cards exist.
 * EntityCardDeployer also makes the deck's slots for EntityDecks, so a change to it affects both
 * places.
 */
#include "metagame_ui/roster/entity_selection.h"

#include <algorithm>
#include <vector>

#include "battle/entities/entity.h"
#include "battle/entities/entity_db.h"
#include "battle/entities/entity_id.h"
#include "engine/canvas/scroll_view.h"
#include "localization/localization_ids.h"
#include "localization/localized_text_setter.h"
#include "metagame/client_player_loader.h"
#include "metagame/player_entity_decks.h"
#include "metagame/player_league.h"
#include "metagame_rules/model/player_records.h"
#include "metagame_ui/cards/card_parts.h"
#include "metagame_ui/cards/entity_selection_entry.h"
#include "ui/pointer/drag_handler.h"
#include "ui/pointer/drag_view.h"

namespace tarnex {

TARNEX_REGISTER(CollectionScrollHandler);

void CollectionScrollHandler::OnStart() {
    ScrollHandler::OnStart();
    scrollRect->SetHorizontalPosition(0);
}

TARNEX_REGISTER(EntityCardDeployer);

void EntityCardDeployer::Describe(Type<EntityCardDeployer>& type) {
    type.Field<&EntityCardDeployer::prefab>("prefab")
        .Field<&EntityCardDeployer::dragProxying>("dragProxying")
        .Field<&EntityCardDeployer::dragProxyDot>("dragProxyDot")
        .Field<&EntityCardDeployer::dragProxyDirection>("dragProxyDirection")
        .Field<&EntityCardDeployer::blockWhileInDeck>("blockWhileInDeck")
        .Field<&EntityCardDeployer::snapTarget>("snapTarget")
        .Field<&EntityCardDeployer::dragView>("dragView")
        .Field<&EntityCardDeployer::scrollHandler>("scrollHandler")
        .Field<&EntityCardDeployer::localScale>("localScale");
}

Ref<EntitySelectionEntry> EntityCardDeployer::Deploy(const EntityPtr& entity, const Ref<Object>& parent) {
    const Ref<Object> instance = Instantiate(prefab, parent);
    // This replaces the prefab's own scale. EntityDragView starts its ghost from the scale set
    // here.
    instance->SetLocalScale(Vec3::One() * localScale);
    if (dragView) dragView->RegisterItem(instance, snapTarget);
    // A prefab without a DragHandler simply goes without these settings. The marker and the long
    // press below are not optional in this way: the prefab must have them if blockWhileInDeck or
    // scrollHandler is set.
    if (const auto handler = instance->GetComponent<DragHandler>()) {
        handler->ProxyEnabled = dragProxying;
        handler->ProxyDot = dragProxyDot;
        handler->TargetDirection = dragProxyDirection;
    }
    if (blockWhileInDeck) instance->GetComponent<EntityInDeckMarker>()->SetEnabled(true);
    if (scrollHandler) {
        const auto longPress = instance->GetComponent<LongPressHandler>();
        // Ends a long press as soon as the collection moves, so that holding a finger down while
        // scrolling does not count as one. The handler is passed as the listener along with the
        // callback.
        scrollHandler->OnScrollEvent.Add(longPress, [longPress](Vec2) { longPress->EndLongPress(); });
    }
    const auto card = instance->GetComponent<EntitySelectionEntry>();
    // EntityDecks deploys without an entity and fills its slots afterwards.
    if (entity) card->Set(entity);
    return card;
}

TARNEX_REGISTER(EntitySelection);

void EntitySelection::Describe(Type<EntitySelection>& type) {
    type.Field<&EntitySelection::onLoaded>("onLoaded")
        .Field<&EntitySelection::foundContent>("foundContent")
        .Field<&EntitySelection::notFoundContent>("notFoundContent")
        .Field<&EntitySelection::lockedContent>("lockedContent")
        .Field<&EntitySelection::foundContentDivider>("foundContentDivider")
        .Field<&EntitySelection::notFoundContentDivider>("notFoundContentDivider")
        .Field<&EntitySelection::lockedContentDivider>("lockedContentDivider")
        .ComponentRef<&EntitySelection::deployer>("deployer")
        .SingletonRef<&EntitySelection::entityDb>("entityDb")
        .SingletonRef<&EntitySelection::leagues>("leagues")
        .Field<&EntitySelection::unitsFoundText>("unitsFoundText")
        .Field<&EntitySelection::foundUnitsPlaceholder>("foundUnitsPlaceholder")
        .Field<&EntitySelection::totalUnitsPlaceholder>("totalUnitsPlaceholder")
        .Field<&EntitySelection::excludeInDeckCards>("excludeInDeckCards");
}

bool EntitySelection::ShouldShowInRosterScreen(const Entity& item, bool& doesOwn) {
    const bool shown = !item.Definition().HiddenFromRoster && item.Definition().Enabled;
    // Written on every call, and false for an entity that is not shown, so CountFound can test it
    // apart from the result. A card with player data but 0 remaining uses is shown and not owned.
    doesOwn = shown && item.PlayerData() && item.PlayerData()->RemainingUses.Value() > 0;
    return shown;
}

void EntitySelection::OnCreate() {
    ZBBehaviour::OnCreate();
    // The decks may become available later than this object, so the subscription is made when they
    // are. If they come before OnStart, HideCardsInDeck finds no cards and does nothing.
    Singletons().Depend<PlayerEntityDecks>(this, [this](Ref<PlayerEntityDecks> decks) {
        decks->OnClientDeckChanged() += {this, &EntitySelection::HideCardsInDeck};
    });
}

void EntitySelection::OnEnable() {
    // Before OnStart there is nothing to sort, and OnStart sorts for itself. Later enables pick up
    // cards that have changed category in the meantime.
    if (initialized) Sort();
}

void EntitySelection::OnStart() {
    for (const auto& [id, entity] : entityDb->All()) {
        // Caught per entity, so one that fails is logged and the rest still get their cards.
        try {
            AddCard(entity);
        } catch (const std::exception& failure) {
            LogError("Error loading %: %", id, failure);
        }
    }
    // Set only after the loop, so that player data arriving during the build does not trigger
    // counts of a half-filled collection.
    initialized = true;
    CountFound();
    Sort();
    HideCardsInDeck();
    GetComponent<ScrollView>(Reach::Parents)->SetHorizontalPosition(0);
    // Comes last, so listeners find the cards made, counted, sorted and scrolled to the start.
    onLoaded.Invoke();
}

void EntitySelection::AddCard(const EntityPtr& entity) {
    bool owns = false;
    if (!ShouldShowInRosterScreen(*entity, owns)) return;
    // Only a first placing. Sort works out the category again and moves the card if it has
    // changed.
    const auto card = deployer->Deploy(entity, GetCategoryTransformForEntity(*entity));
    card->OnUse.Add(this, [this, card] { OnTap.Fire(card); });
    // A card found in a crate counts at once, not only when the menu is next built.
    card->OnPlayerDataSet.Add(this, [this](const auto& /*item*/) {
        if (initialized) CountFound();
    });
    // The map is keyed by UnityID, so two entities that share one would compete for a single
    // entry.
    Assert(!cards.Contains(entity->UnityID()), "There is already a card for '%'", entity->ID());
    cards.Add(entity->UnityID(), card);
}

void EntitySelection::CountFound() {
    // Counts from zero each time, so repeated calls do no harm. With 40 listed cards of which 25
    // are owned, the text gets 25 and 40; locked cards are part of the 40.
    entitiesFound = 0;
    totalEntities = 0;
    for (const auto& [id, card] : cards) {
        bool owns = false;
        if (ShouldShowInRosterScreen(*card->Data(), owns)) ++totalEntities;
        if (owns) ++entitiesFound;
    }
    unitsFoundText->SetValue(foundUnitsPlaceholder, entitiesFound);
    unitsFoundText->SetValue(totalUnitsPlaceholder, totalEntities);
}

Ref<Object> EntitySelection::GetCategoryTransformForEntity(const Entity& entity) const {
    // The order of the tests matters: a coming-soon entity is locked even if the player has data
    // for it, and player data makes a card found whether or not its league has been reached.
    if (entity.Definition().ComingSoon) return lockedContent;
    if (entity.PlayerData()) return foundContent;
    return entity.CanPlayerFind(*ClientPlayerLoader::Player(), *leagues) ? notFoundContent : lockedContent;
}

void EntitySelection::Sort() {
    std::vector<Ref<EntitySelectionEntry>> order;
    for (const auto& [id, card] : cards) order.push_back(card);
    // Stable, so cards of the same league keep their order from the map. Leagues 2, none, 0, 2
    // come out as 0, 2, 2, none.
    std::ranges::stable_sort(order, {}, [&](const Ref<EntitySelectionEntry>& card) {
        const LeagueUserData* league = leagues->GetFirstLeagueForUnit(*card->Data());
        // Cards that no league unlocks go last.
        return league ? league->Index : INT_MAX;
    });
    for (const auto& card : order) {
        Object& object = card->GetObject();
        const Ref<Object> category = GetCategoryTransformForEntity(*card->Data());
        if (object.Parent() != category) object.SetParent(category, Keep::LocalPose);
        // Moving the cards to the end one after another leaves each category in sorted order. If A
        // and C are found and B is locked, the order A, B, C gives A, C in one and B in the other.
        object.SetAsLastSibling();
    }
    // Looks for an active child, because cards hidden for being in the deck remain children of the
    // category.
    foundContentDivider->SetActive(std::ranges::any_of(foundContent->Children(), &Object::ActiveSelf));
    notFoundContentDivider->SetActive(notFoundContent->ChildCount() > 0);
    lockedContentDivider->SetActive(lockedContent->ChildCount() > 0);
}

void EntitySelection::HideCardsInDeck() {
    if (!excludeInDeckCards) return;
    // Sets both states, so a card that has left the deck appears in the collection again.
    for (const auto& [id, card] : cards)
        card->GetObject().SetActive(!card->GetComponent<EntityInDeckMarker>()->IsInDeck());
}

}  // namespace tarnex
