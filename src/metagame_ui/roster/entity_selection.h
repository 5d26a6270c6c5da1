#pragma once

#include "base/ordered_map.h"
#include "battle/entities/entity_fwd.h"
#include "events/serializable_event.h"
#include "foundation/zb_behaviour.h"
#include "ui/pointer/pointer_handlers.h"

namespace tarnex {

class DragView;
class Entity;
class EntityDB;
class EntityId;
class EntitySelectionEntry;
class LocalizedTextSetter;
class PlaceholderId;
class PlayerLeague;

/// Starts the collection at its left end, and tells its cards when it moves.
class CollectionScrollHandler : public ScrollHandler {
public:
    Signal<Vec2> OnScrollEvent;

private:
    void OnStart() override;
    void OnScroll(Vec2 normalizedPosition) override { OnScrollEvent.Fire(normalizedPosition); }
};

/// Makes the cards of the collection or of the deck, and joins them to the drag layer.
class EntityCardDeployer : public ZBBehaviour {
public:
    static void Describe(Type<EntityCardDeployer>& type);

    /// Null gives an empty card.
    Ref<EntitySelectionEntry> Deploy(const EntityPtr& entity, const Ref<Object>& parent);

private:
    Ref<Object> prefab;
    bool dragProxying = false;
    float dragProxyDot = 0;
    Vec2 dragProxyDirection;
    bool blockWhileInDeck = false;
    bool snapTarget = false;
    Ref<DragView> dragView;
    Ref<CollectionScrollHandler> scrollHandler;
    float localScale = 1;
};

/// The collection: a card for every listed kind, as found, still to be found, or locked, by unlocking league.
class EntitySelection : public ZBBehaviour {
public:
    static void Describe(Type<EntitySelection>& type);

    [[nodiscard]] static bool ShouldShowInRosterScreen(const Entity& item, bool& doesOwn);

    EmptyEvent onLoaded;
    Signal<Ref<EntitySelectionEntry>> OnTap;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void AddCard(const EntityPtr& entity);
    void CountFound();
    void Sort();
    void HideCardsInDeck();
    [[nodiscard]] Ref<Object> GetCategoryTransformForEntity(const Entity& entity) const;

    Ref<Object> foundContent;
    Ref<Object> notFoundContent;
    Ref<Object> lockedContent;
    Ref<Object> foundContentDivider;
    Ref<Object> notFoundContentDivider;
    Ref<Object> lockedContentDivider;
    Ref<EntityCardDeployer> deployer;
    Ref<EntityDB> entityDb;
    Ref<PlayerLeague> leagues;
    Ref<LocalizedTextSetter> unitsFoundText;
    Ref<PlaceholderId> foundUnitsPlaceholder;
    Ref<PlaceholderId> totalUnitsPlaceholder;
    bool excludeInDeckCards = false;
    OrderedMap<Ref<EntityId>, Ref<EntitySelectionEntry>> cards;
    bool initialized = false;
    int entitiesFound = 0;
    int totalEntities = 0;
};

}  // namespace tarnex
