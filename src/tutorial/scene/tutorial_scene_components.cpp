/*
 * Carries out the visible side of scene lessons: rings on towers, a single placed copy of a
 * template, a marked drop spot, the energy arrow and the training question. The pieces don't call
 * one another; the scene joins them by wiring events such as `OnFinished`, `onMoved` and
 * `onAccept` to the methods named in `Describe`. The ring pieces find their tower through the
 * tutorial's registry, so it must be noted there before they run. The drop spot is the one piece
 * that works frame by frame, testing its place against the local player's hand.
 */
#include "tutorial/scene/tutorial_scene_components.h"

#include "battle/entities/entity_id.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/players/entity_hand_manager.h"
#include "battle/entities/players/local_player.h"
#include "battle/entities/players/player_ship.h"
#include "battle/entities/team.h"
#include "battle/presentation/hotbar.h"
#include "tutorial/evaluators.h"
#include "tutorial/scene/tutorial_character.h"
#include "ui/popups/information_modal.h"
#include "ui/popups/popup_manager.h"

namespace tarnex {
namespace {

constexpr const char* kNoEnabler =
    "The tower you tried displaying the reticule on does not have the TutorialReticuleEnabler, add one.";

/// None for a tower that is destroyed already, whose ring went with it.
[[nodiscard]] Ref<TutorialReticuleEnabler> EnablerOf(const TutorialReaction& reaction,
                                                     const Ref<TutorialRegistryId>& key) {
    Check(reaction.Tutorial, "A tutorial reaction sits outside a tutorial.");
    const Ref<Object> tower = reaction.Tutorial->Registered(key);
    // Callers test the result, so a key with no live tower shows or hides nothing.
    if (!tower) return nullptr;
    const auto enabler = tower->GetComponent<TutorialReticuleEnabler>(Reach::Children);
    ZBLog::Assert(enabler, kNoEnabler);
    return enabler;
}

}  // namespace

TARNEX_REGISTER(TutorialReticuleEnabler);
TARNEX_REGISTER(TutorialDisplayReticule);
TARNEX_REGISTER(TutorialHideReticuleOnDestruction);
TARNEX_REGISTER(TutorialPrefabSpawner);
TARNEX_REGISTER(MoveToAcceptedSpot);
TARNEX_REGISTER(TutorialEnergyBarArrowActivator);
TARNEX_REGISTER(TrainingConfirmation);

void TutorialReticuleEnabler::Describe(Type<TutorialReticuleEnabler>& type) {
    type.Field<&TutorialReticuleEnabler::reticuleObject>("reticuleObject")
        .Method<&TutorialReticuleEnabler::ShowReticule>("ShowReticule")
        .Method<&TutorialReticuleEnabler::HideReticule>("HideReticule");
}

void TutorialDisplayReticule::Describe(Type<TutorialDisplayReticule>& type) {
    type.Field<&TutorialDisplayReticule::entityId>("entityId")
        .Field<&TutorialDisplayReticule::OnFinished>("OnFinished")
        .Method<&TutorialDisplayReticule::ShowReticule>("ShowReticule");
}

// `OnFinished` fires even when there is no tower to ring, so whatever waits on it still goes
// ahead.
void TutorialDisplayReticule::ShowReticule() {
    if (const auto enabler = EnablerOf(*this, entityId)) enabler->ShowReticule();
    OnFinished.Invoke();
}

void TutorialHideReticuleOnDestruction::Describe(Type<TutorialHideReticuleOnDestruction>& type) {
    type.Field<&TutorialHideReticuleOnDestruction::entityId>("entityId")
        .Method<&TutorialHideReticuleOnDestruction::HideReticule>("HideReticule");
}

void TutorialHideReticuleOnDestruction::HideReticule() {
    if (const auto enabler = EnablerOf(*this, entityId)) enabler->HideReticule();
}

void TutorialPrefabSpawner::Describe(Type<TutorialPrefabSpawner>& type) {
    type.Field<&TutorialPrefabSpawner::prefab>("prefab")
        .Field<&TutorialPrefabSpawner::spawnTransform>("spawnTransform")
        .Method<&TutorialPrefabSpawner::Spawn>("Spawn")
        .Method<&TutorialPrefabSpawner::Despawn>("Despawn")
        .Method<&TutorialPrefabSpawner::Follow>("Follow");
}

// Refuses a second copy instead of replacing the first, so a Spawn right after a Despawn in the
// same frame only logs the warning.
void TutorialPrefabSpawner::Spawn() {
    // Until the end of the frame of a Despawn its instance still counts.
    if (instance) {
        LogWarning("TutorialPrefabSpawner only supports one instance at a time!");
        return;
    }
    instance = Instantiate(prefab);
    TransformEvaluator::VEvaluate(spawnTransform).Write(*instance);
}

// Leaves `instance` set; it tests as empty once the object is really gone, and that lets the next
// Spawn through.
void TutorialPrefabSpawner::Despawn() {
    if (instance) Destroy(instance);
}

// The reference is evaluated afresh on each call, but nothing here calls this per frame, so the
// copy stays put until an event asks.
void TutorialPrefabSpawner::Follow() {
    if (instance) TransformEvaluator::VEvaluate(spawnTransform).Write(*instance);
}

// `authored` and `nextCheck` are left out because Move and OnFrame work them out while the scene
// runs.
void MoveToAcceptedSpot::Describe(Type<MoveToAcceptedSpot>& type) {
    type.Field<&MoveToAcceptedSpot::target>("target")
        .Field<&MoveToAcceptedSpot::entityId>("entityId")
        .Field<&MoveToAcceptedSpot::aheadOfShip>("aheadOfShip")
        .Field<&MoveToAcceptedSpot::keepAccepted>("keepAccepted")
        .Field<&MoveToAcceptedSpot::onMoved>("onMoved")
        .Method<&MoveToAcceptedSpot::Move>("Move");
}

void MoveToAcceptedSpot::Move() {
    Check(target && entityId, "MoveToAcceptedSpot needs a target and a card.");
    const auto player = Singletons().TryGet<LocalPlayer>();
    const auto hand = player ? player->GetComponent<EntityHandManager>() : nullptr;
    if (!hand) return;
    const Vec3 here = target->Position();
    // Kept from the first call only. Searching from the last result instead would let the spot
    // drift further away with each move.
    if (!authored) authored = here.XY();
    // Ahead of the ship, on the authored spot's side of it: a tower there throws at the enemy over none of the
    // player's own.
    std::function<bool(Vec2)> ahead;
    const Ref<PlayerShip> ships = player->GetComponent<PlayerShip>();
    // Without the flag or a ship `ahead` stays empty, which the filter below takes as no limit on
    // the side.
    if (const Ref<Object> ship = aheadOfShip && ships ? ships->Ship() : nullptr) {
        const float shipX = ship->Position().x;
        // With the ship at x 10 and the authored spot at 4, forward is -1: a spot at 7 gives (7 -
        // 10) * -1 = 3 and is ahead, one at 12 gives -2 and is not.
        const float forward = authored->x < shipX ? -1.f : 1.f;
        ahead = [shipX, forward](Vec2 spot) { return (spot.x - shipX) * forward > 0; };
    }
    // Wherever the ship landed, the nearest spot may lie at the top, under the guide's bubble, or off the window: the
    // ring and the hand go where they are seen, ahead of the ship where one is, and behind it before out of sight
    // (a throw that the lesson shows rises over the ship), unless no spot in view takes the card.
    const std::string& card = entityId->Name();
    const auto seenAhead = [&ahead](Vec2 spot) { return (!ahead || ahead(spot)) && MarkInViewOfTheGuide(spot); };
    // Three searches, each giving up one wish: ahead and in view, then in view only, then ahead
    // only. Each result is tested again because a search may answer with a spot outside its
    // filter. An empty result skips the remaining searches and leaves the target where it is.
    std::optional<Vec2> spot = hand->NearestAcceptedSpot(card, *authored, seenAhead);
    if (spot && !seenAhead(*spot)) spot = hand->NearestAcceptedSpot(card, *authored, MarkInViewOfTheGuide);
    if (spot && !MarkInViewOfTheGuide(*spot)) spot = hand->NearestAcceptedSpot(card, *authored, ahead);
    if (spot) target->SetPosition({spot->x, spot->y, here.z});
}

// With no player or hand to ask it answers true, so OnFrame leaves the spot alone. The towers are
// looked at first, since a tower standing on the spot could itself make the hand refuse it.
bool MoveToAcceptedSpot::StillAccepted() const {
    constexpr float kOnTheSpot = 0.1f;
    // Where a drop snaps to its node: the card's own tower there has taken the spot as it should.
    constexpr float kDroppedThere = 2;
    const auto player = Singletons().TryGet<LocalPlayer>();
    const auto hand = player ? player->GetComponent<EntityHandManager>() : nullptr;
    if (!hand) return true;
    const Vec2 here = target->Position().XY();
    const TeamID side = player->GetComponent<Team>()->TeamIdentifier();
    for (const Ref<EntityReference>& entity : Scenes::FindAll<EntityReference>()) {
        const Object& object = entity->GetObject();
        const Ref<Team> team = object.GetComponent<Team>();
        // Kind, side and distance must all match. Squared lengths are compared: a tower off by 1.5
        // and 1 gives 3.25, under 4, and counts as dropped here.
        if (EntityReference::IsKind(object, entityId) && team && team->TeamIdentifier() == side &&
            (object.Position().XY() - here).LengthSquared() < kDroppedThere * kDroppedThere) {
            return true;
        }
    }
    // The spot is still good if the nearest accepted one is practically itself: 0.05 away gives
    // 0.0025, under 0.01. No filter is passed, as only the rules for the card matter here, not the
    // view.
    const std::optional<Vec2> nearest = hand->NearestAcceptedSpot(entityId->Name(), here);
    return nearest && (*nearest - here).LengthSquared() < kOnTheSpot * kOnTheSpot;
}

void MoveToAcceptedSpot::OnFrame() {
    // Often enough that the ring has moved before a player's hand gets there.
    constexpr float kCheckEvery = 0.25f;
    // `nextCheck` starts at 0, so the first check comes at once; one made at 10.0 puts the next at
    // 10.25.
    if (!keepAccepted || !target || !entityId || Time::Now() < nextCheck) return;
    nextCheck = Time::Now() + kCheckEvery;
    if (StillAccepted()) return;
    const Vec2 before = target->Position().XY();
    Move();
    // Move may find nothing better and leave the target in place. Then the event stays silent and
    // the search is tried again at the next check.
    if ((target->Position().XY() - before).LengthSquared() > 0) onMoved.Invoke();
}

void TutorialEnergyBarArrowActivator::Describe(Type<TutorialEnergyBarArrowActivator>& type) {
    type.Method<&TutorialEnergyBarArrowActivator::ShowArrow>("ShowArrow")
        .Method<&TutorialEnergyBarArrowActivator::HideArrow>("HideArrow");
}

void TutorialEnergyBarArrowActivator::ShowArrow() { Singletons().Get<HotbarManager>()->EnergyArrow->SetActive(true); }

// There is no count of calls: one hide undoes any number of shows, whichever activator made them.
void TutorialEnergyBarArrowActivator::HideArrow() { Singletons().Get<HotbarManager>()->EnergyArrow->SetActive(false); }

void TrainingConfirmation::Describe(Type<TrainingConfirmation>& type) {
    type.Field<&TrainingConfirmation::InformationModalId>("InformationModalId")
        .Field<&TrainingConfirmation::onAccept>("onAccept")
        .Method<&TrainingConfirmation::ShowModal>("ShowModal");
}

void TrainingConfirmation::OnCreate() {
    ZBBehaviour::OnCreate();
    // AskWhenFree uses `popupManager` untested, so this callback must have run before its wait
    // begins.
    Singletons().Depend<PopupManager>(this, [this](const Ref<PopupManager>& manager) { popupManager = manager; });
}

void TrainingConfirmation::ShowModal() { StartSequence(AskWhenFree()); }

Sequence TrainingConfirmation::AskWhenFree() {
    // Windows asked for in this frame show only from the next.
    co_await NextFrame();
    // Tested again until no window is up, so the question waits behind however many are shown one
    // after another.
    co_await Until([this] { return !popupManager->IsPopupVisible(); });
    // The window is set up in the callback, once it exists. Only the first action is filled; the
    // second is empty, so nothing here runs on a refusal.
    popupManager->QueuePopup(InformationModalId, {this, [this](const Ref<Object>& popup) {
                                                      popup->GetComponent<InformationModalConfigurer>()->Configure(
                                                          InformationModalType::TrainingConfirmation,
                                                          {{this, [this] { onAccept.Invoke(); }}, {}});
                                                  }});
}

}  // namespace tarnex
