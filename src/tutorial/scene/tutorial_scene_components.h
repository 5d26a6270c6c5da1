#pragma once

#include <functional>
#include <optional>

#include "events/serializable_event.h"
#include "tutorial/scene/tutorial_manager.h"

// Small pieces that scenes wire to their events, above all the scene tutorials.

namespace tarnex {

class EntityId;
class PopupID;
class PopupManager;
class TutorialRegistryId;

/// On a tower's template: the ring that a tutorial shows around it.
class TutorialReticuleEnabler : public ZBBehaviour {
public:
    static void Describe(Type<TutorialReticuleEnabler>& type);

    void ShowReticule() { reticuleObject->SetActive(true); }
    void HideReticule() { reticuleObject->SetActive(false); }

private:
    Ref<Object> reticuleObject;
};

/// Rings a registered tower each time its state becomes current, and on each call.
class TutorialDisplayReticule : public TutorialReaction {
public:
    static void Describe(Type<TutorialDisplayReticule>& type);

    void ShowReticule();

private:
    void OnEnable() override { ShowReticule(); }

    Ref<TutorialRegistryId> entityId;
    EmptyEvent OnFinished;
};

/// Takes a registered tower's ring away when the scene says so, such as on its destruction.
class TutorialHideReticuleOnDestruction : public TutorialReaction {
public:
    static void Describe(Type<TutorialHideReticuleOnDestruction>& type);

    void HideReticule();

private:
    Ref<TutorialRegistryId> entityId;
};

/// Keeps at most one copy of a template, placed where a reference stands.
class TutorialPrefabSpawner : public ZBBehaviour {
public:
    static void Describe(Type<TutorialPrefabSpawner>& type);

    void Spawn();
    void Despawn();
    /// Puts the live copy where the reference stands now, such as on a spot that has moved.
    void Follow();
    [[nodiscard]] const Ref<Object>& Instance() const { return instance; }

private:
    Ref<Object> prefab;
    Ref<Managed> spawnTransform;
    Ref<Object> instance;
};

/// Moves a marked spot to the nearest one where the rules accept the card for the local player now, so that the ring
/// and the hand that show it, and a drop there, agree with what the ghost accepts: a tower keeps its width clear of
/// the ship, wherever the player landed it. With `aheadOfShip` a spot ahead of the ship, on the side of the place first
/// authored, comes before one behind it. A spot that nothing accepts stays where it was put.
///
/// With `keepAccepted`, while it is switched on it takes the spot again whenever the one taken stops taking the card
/// (a tower of the player's built on it, the ground dug away), and then calls `onMoved`, so that the ring and the
/// hand go with it.
class MoveToAcceptedSpot : public ZBBehaviour {
public:
    static void Describe(Type<MoveToAcceptedSpot>& type);

    void Move();

private:
    void OnFrame() override;
    /// Whether the card may be dropped on the spot as it stands.
    [[nodiscard]] bool StillAccepted() const;

    Ref<Object> target;
    Ref<EntityId> entityId;
    bool aheadOfShip = false;
    bool keepAccepted = false;
    EmptyEvent onMoved;
    /// Where the spot was authored, from which every later search starts.
    std::optional<Vec2> authored;
    float nextCheck = 0;
};

/// Points the HUD's arrow at the energy bar.
class TutorialEnergyBarArrowActivator : public ZBBehaviour {
public:
    static void Describe(Type<TutorialEnergyBarArrowActivator>& type);

    void ShowArrow();
    void HideArrow();
};

/// Asks the player whether to play the training.
class TrainingConfirmation : public ZBBehaviour {
public:
    static void Describe(Type<TrainingConfirmation>& type);

    /// Asks once no other window is open, so that a first start's language choice comes first.
    void ShowModal();

private:
    void OnCreate() override;
    Sequence AskWhenFree();

    Ref<PopupID> InformationModalId;
    EmptyEvent onAccept;
    Ref<PopupManager> popupManager;
};

}  // namespace tarnex
