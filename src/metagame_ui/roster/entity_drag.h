#pragma once

#include "engine/animation/tween.h"
#include "foundation/zb_behaviour.h"
#include "ui/pointer/drag_handler.h"
#include "ui/pointer/drag_view.h"

namespace tarnex {

class ContentId;
class EntityInDeckMarker;
class EntitySelectionEntry;
class PlayerEntityDecks;

/// Lets a card be lifted only when it could go into the deck, or move within it.
class EntityDragChecker : public ZBBehaviour, public DragChecker {
public:
    static void Describe(Type<EntityDragChecker>& type);

    [[nodiscard]] bool CanDrag() override;

private:
    void OnCreate() override;

    Ref<EntitySelectionEntry> entry;
    Ref<EntityInDeckMarker> inDeckMarker;
};

/// Says why a card that the player tries to lift towards the deck stays where it is. Such a press goes to the
/// collection's scrolling, which does nothing visible for a move up, so without a word the card just ignores them.
class EntityDragRefusal : public ZBBehaviour, public PressListener {
public:
    static void Describe(Type<EntityDragRefusal>& type);

    /// Before the drag starts the press is handed over; a lift that scrolls instead never reaches the drag handler.
    void OnPointerUp(const PointerInfo& pointer) override;

private:
    [[nodiscard]] Ref<ContentId> Reason() const;

    Ref<EntitySelectionEntry> entry;
    Ref<DragHandler> handler;
    Ref<ContentId> includedAutomaticallyId;
    Ref<ContentId> notOwnedId;
    Ref<ContentId> duringTutorialId;
};

class EntitySnapTarget : public ZBBehaviour, public SnapTarget {
public:
    static void Describe(Type<EntitySnapTarget>& type);

    [[nodiscard]] bool AcceptsSnap(const Ref<Object>& dragging) override;
    [[nodiscard]] Vec2 Position() const override { return GetObject().Position().XY(); }

private:
    Ref<EntitySelectionEntry> entry;
    Ref<PlayerEntityDecks> decks;
};

/// Shows the dragged card on the DragView beside it, and turns a drop into changes of the deck.
class EntityDragView : public ZBBehaviour {
public:
    static void Describe(Type<EntityDragView>& type);

private:
    void OnCreate() override;
    void Lift(Ref<Object> origin);
    void Drop(Ref<Object> target);
    void Land(const Ref<Object>& target);
    void ChangeDeck(const EntitySelectionEntry& from, const EntitySelectionEntry& to) const;

    Ref<DragView> view;
    Ref<Object> cardPrefab;
    Ref<PlayerEntityDecks> decks;
    Ref<Object> shadow;
    float shadowDistance = 50;
    Ref<EntitySelectionEntry> card;
    Tween landing;
    /// What a card that flew back, having been let go over no card that takes it, says: one from the collection, and
    /// one from the deck.
    Ref<ContentId> dropOnDeckId;
    Ref<ContentId> dropDeckCardId;
};

}  // namespace tarnex
