/*
 * Governs dragging cards between the collection and the deck, from the question whether a card may
 * be lifted to the roster changes that a drop causes. EntityDragChecker allows the lift,
 * EntityDragRefusal explains a lift that was not allowed, and EntitySnapTarget says which cards
 * may take the dragged one. The DragView's events then drive EntityDragView: Lift dresses a ghost
 * card, and Drop lands it and either shows a refusal or sends the changes as one list. The checker
 * and the refusal test ownership, automatic inclusion and the tutorial separately, so a new
 * condition belongs in both.
 */
#include "metagame_ui/roster/entity_drag.h"

#include "battle/entities/entity.h"
#include "battle/entities/entity_fwd.h"
#include "engine/animation/easing.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/ui_rect.h"
#include "metagame/metagame_system.h"
#include "metagame/player_entity_decks.h"
#include "metagame_ui/cards/card_parts.h"
#include "metagame_ui/cards/entity_selection_entry.h"
#include "metagame_ui/roster/entity_decks.h"
#include "services/audio/audio_manager.h"
#include "tutorial/menu/meta_game_tutorial_controller.h"
#include "ui/overlays/toaster.h"
#include "ui/pointer/pointer_handlers.h"

namespace tarnex {

namespace {

constexpr float kLiftDuration = 0.25f;
// How strongly Ease::OutBack shoots past its end value before it settles. Lift and landing share
// it.
constexpr float kOvershoot = 3;

bool IsInDeck(const PlayerEntityDecks& decks, const Entity& entity) {
    // While there is no client deck, no card counts as being in it.
    return decks.ClientDeck() && decks.ClientDeck()->Contains(entity.ID());
}

void Refuse(const Ref<ContentId>& reason, const Ref<Object>& card) {
    Toaster::Toast(reason);
    AudioManager::PostEvent("Play_trx_ui_error", card);
}

bool TutorialHoldsTheDeck(const Singletons& singletons) {
    // The deck is held only while a tutorial controller exists, is active and has not passed its
    // minimum; without a controller it is free.
    const auto tutorial = singletons.TryGet<MetaGameTutorialController>();
    return tutorial && tutorial->GetObject().ActiveInHierarchy() && !tutorial->PassedMinimumForCardUpgradeFunctionality;
}

}  // namespace

TARNEX_REGISTER(EntityDragChecker);

void EntityDragChecker::Describe(Type<EntityDragChecker>& type) {
    type.ComponentRef<&EntityDragChecker::entry>("entry").ComponentRef<&EntityDragChecker::inDeckMarker>(
        "inDeckMarker");
}

void EntityDragChecker::OnCreate() {
    ZBBehaviour::OnCreate();
    // The answer of CanDrag can change without any touch, when player data arrives or the card
    // enters or leaves the deck, so these events announce it.
    const Callback<> changed{this, [this] { OnDragStateChanged.Fire(); }};
    entry->OnPlayerDataSet.Add(this, [changed](const EntityItemPtr&) { changed(); });
    inDeckMarker->whenInDeck += changed;
    inDeckMarker->whenOutOfDeck += changed;
}

bool EntityDragChecker::CanDrag() {
    // A disabled marker does not block the lift, which is how deck slots stay movable:
    // EntityCardDeployer enables the marker only where blockWhileInDeck is set.
    if (inDeckMarker->Enabled() && inDeckMarker->InDeck) return false;
    if (!entry->Owned() || entry->Data()->Definition().IncludedAutomatically) return false;
    return !TutorialHoldsTheDeck(Singletons());
}

TARNEX_REGISTER(EntityDragRefusal);

void EntityDragRefusal::Describe(Type<EntityDragRefusal>& type) {
    type.ComponentRef<&EntityDragRefusal::entry>("entry")
        .ComponentRef<&EntityDragRefusal::handler>("handler")
        .Field<&EntityDragRefusal::includedAutomaticallyId>("includedAutomaticallyId")
        .Field<&EntityDragRefusal::notOwnedId>("notOwnedId")
        .Field<&EntityDragRefusal::duringTutorialId>("duringTutorialId");
}

void EntityDragRefusal::OnPointerUp(const PointerInfo& pointer) {
    // With the handler enabled the card could be lifted, and a move shorter than the drag
    // threshold is a tap; neither needs an explanation.
    if (handler->Enabled() || Distance(pointer.position, pointer.pressPosition) < EventSystem::DragThreshold()) return;
    // A move along the collection scrolls it, as it would for a card that may be lifted.
    const Vec2 direction = (pointer.position - pointer.pressPosition).Normalized();
    // Compares the direction of the move only, not its length. With a target direction of (0, 1)
    // and a ProxyDot of 0.7, a move of (30, 40) becomes (0.6, 0.8) and scores 0.8, so the refusal
    // is shown; (40, 30) scores 0.6 and counts as scrolling.
    if (handler->ProxyEnabled && Dot(direction, handler->TargetDirection) < handler->ProxyDot) return;
    if (const Ref<ContentId> reason = Reason()) Refuse(reason, &GetObject());
}

// In the order that the drag check refuses them; an empty slot has nothing to lift and nothing to say.
Ref<ContentId> EntityDragRefusal::Reason() const {
    // Must come first, as the next line reads the definition through Data().
    if (!entry->Data()) return nullptr;
    if (entry->Data()->Definition().IncludedAutomatically) return includedAutomaticallyId;
    if (!entry->Owned()) return notOwnedId;
    if (TutorialHoldsTheDeck(Singletons())) return duringTutorialId;
    // No reason means no toast. A card that is held back only because it is already in the deck
    // ends here.
    return nullptr;
}

TARNEX_REGISTER(EntitySnapTarget);

void EntitySnapTarget::Describe(Type<EntitySnapTarget>& type) {
    type.ComponentRef<&EntitySnapTarget::entry>("entry").SingletonRef<&EntitySnapTarget::decks>("decks");
}

bool EntitySnapTarget::AcceptsSnap(const Ref<Object>& dragging) {
    const auto dragged = dragging->GetComponent<EntitySelectionEntry>();
    if (!dragged || !dragged->Data()) return false;
    // A collection card can go only onto a deck slot, which may be empty.
    if (!dragged->DeckEntry) return entry->DeckEntry;
    // A deck card can move to another deck slot or trade places with an owned collection card. A
    // collection card whose kind is already in the deck is refused, since the trade would add it a
    // second time.
    return entry->Owned() && (entry->DeckEntry || !IsInDeck(*decks, *entry->Data()));
}

TARNEX_REGISTER(EntityDragView);

void EntityDragView::Describe(Type<EntityDragView>& type) {
    type.ComponentRef<&EntityDragView::view>("view")
        .Field<&EntityDragView::cardPrefab>("cardPrefab")
        .SingletonRef<&EntityDragView::decks>("decks")
        .Field<&EntityDragView::shadow>("shadow")
        .Field<&EntityDragView::shadowDistance>("shadowDistance")
        .Field<&EntityDragView::dropOnDeckId>("dropOnDeckId")
        .Field<&EntityDragView::dropDeckCardId>("dropDeckCardId");
}

void EntityDragView::OnCreate() {
    ZBBehaviour::OnCreate();
    const Ref<Object> ghost = Instantiate(cardPrefab, &GetObject());
    ghost->SetName(cardPrefab->Name());
    card = ghost->GetComponent<EntitySelectionEntry>();
    const Ref<UiRect> rect = UiRect::Of(*ghost);
    // Anchors at opposite corners with no size delta make the ghost fill this object, whatever
    // size the prefab has.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({});
    rect->SetAnchoredPosition({});
    // As a child of the ghost the shadow scales with it, and as the first sibling it is drawn
    // behind the card's face.
    shadow->SetParent(ghost, Keep::LocalPose);
    shadow->SetAsFirstSibling();
    view->OnBeginDrag += {this, &EntityDragView::Lift};
    view->OnEndDrag += {this, &EntityDragView::Drop};
}

void EntityDragView::Lift(Ref<Object> origin) {
    // The card that the last drop hid must come back.
    landing.Complete();
    // Otherwise the press that began the drag could still count as a long press.
    origin->GetComponent<LongPressHandler>()->EndLongPress();
    card->Set(origin->GetComponent<EntitySelectionEntry>()->Data());
    // Starts at the size of the card it was lifted from and grows to 1, so the ghost seems to rise
    // out of its place.
    card->GetObject().SetLocalScale(origin->LocalScale());
    Tweens::Scale(&card->GetObject(), 1, kLiftDuration).SetEase(Ease::OutBack, kOvershoot);
    Tweens::LocalMove(shadow, {shadowDistance, -shadowDistance, 0}, kLiftDuration).SetEase(Ease::OutBack, kOvershoot);
}

void EntityDragView::Drop(Ref<Object> target) {
    if (!target) return;
    // Runs for a refused drop as well, because the ghost then flies back and must settle there
    // too.
    Land(target);
    if (view->Refused()) {
        const auto origin = view->Origin()->GetComponent<EntitySelectionEntry>();
        return Refuse(origin && origin->DeckEntry ? dropDeckCardId : dropOnDeckId, target);
    }
    if (const auto to = target->GetComponent<EntitySelectionEntry>())
        ChangeDeck(*view->Origin()->GetComponent<EntitySelectionEntry>(), *to);
}

void EntityDragView::Land(const Ref<Object>& target) {
    const auto group = target->GetComponent<CanvasGroup>();
    // The real card stays invisible while the ghost settles over it, and returns when the tween
    // completes. Lift completes the tween early if a new drag begins first.
    group->SetAlpha(0);
    const float duration = view->HideAnimationTime();
    landing = Tweens::Scale(&card->GetObject(), target->LocalScale(), duration)
                  .SetEase(Ease::OutBack, kOvershoot)
                  .OnComplete({group, [group] { group->SetAlpha(1); }});
    Tweens::LocalMove(shadow, Vec3::Zero(), duration).SetEase(Ease::OutBack, kOvershoot);
}

// The rules refuse to add a card that is still in the deck, so all removals come first.
void EntityDragView::ChangeDeck(const EntitySelectionEntry& from, const EntitySelectionEntry& to) const {
    const EntityPtr dragged = from.Data();
    const EntityPtr displaced = to.Data();
    // Dropped onto its own kind, so there is nothing to change.
    if (displaced && displaced->ID() == dragged->ID()) return;
    const bool fromDeck = IsInDeck(*decks, *dragged);
    // An empty target can only be a deck slot, because collection cards are made with an entity.
    const bool toDeck = !displaced || IsInDeck(*decks, *displaced);
    if (!fromDeck && !toDeck)
        Fail("Something weird is going on! Dragging " + dragged->ToString() + " to " + displaced->ToString());

    // Dragging A from position 1 onto B at 4 gives Remove B 4, Remove A 1, Add B 1, Add A 4. From
    // the collection onto B it is Remove B 4, Add A 4. From the deck onto collection card C it is
    // Remove A 1, Add C 1. Onto empty position 5 it is Remove A 1, Add A 5.
    TarnexMetagame::ActionList actions;
    if (toDeck && displaced) actions.push_back(MakeRosterChange("Remove", *displaced, to.Position));
    if (fromDeck) actions.push_back(MakeRosterChange("Remove", *dragged, from.Position));
    if (fromDeck && displaced) actions.push_back(MakeRosterChange("Add", *displaced, from.Position));
    if (toDeck) actions.push_back(MakeRosterChange("Add", *dragged, to.Position));
    Singletons().Get<MetagameSystem>()->ExecuteAction(actions);
}

}  // namespace tarnex
