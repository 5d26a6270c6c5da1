#pragma once

#include "battle/entities/entity_fwd.h"
#include "foundation/zb_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

class Aimer;
class Collider;
class Tag;

/// What the local player is doing with the pointer. It sits on the user object, as all of the input does.
class UserInputState : public ZBBehaviour {
    using Filters = ComponentFilters<InputTag, PlayerTag>;

public:
    /// `Canceling` is a tower held with the pointer so near it that letting go changes nothing.
    enum class Mode { Idle, Aiming, Canceling, Placing };

    [[nodiscard]] static bool IsAiming() { return isAiming; }
    /// Whether the local player holds a tower or a card with the pointer.
    [[nodiscard]] static bool IsHolding() { return isHolding; }

    [[nodiscard]] Mode State() const { return state; }
    /// Fires `OnStateChange` also when nothing changes.
    void SetState(Mode value);
    /// Returns to `Idle` when the held tower is gone or dead.
    bool AimerIsValid();

    Signal<Mode> OnStateChange;
    Mode PreviousState = Mode::Idle;
    Ref<Aimer> CurrentAimer;
    /// The card that is being placed.
    EntityPtr CurrentEntity;
    /// This press began on a button of the tower menu.
    bool PressingUI = false;
    /// The pointer is over the hotbar.
    bool PlacementIsBlocked = false;

private:
    void OnDestroy() override { isAiming = isHolding = false; }

    static inline bool isAiming = false;
    static inline bool isHolding = false;
    Mode state = Mode::Idle;
};

TARNEX_ENUM(UserInputState::Mode, Idle, Aiming, Canceling, Placing);

/// What lies under the pointer, now or at a screen position. A press asks at `Input::PressPosition`: in a slow frame
/// the pointer may already have moved on, or let go somewhere else.
class PlayerInput {
public:
    /// In the world; zero outside a battle.
    [[nodiscard]] static Vec2 MousePosition();
    [[nodiscard]] static Vec2 WorldPosition(Vec2 screen);
    /// The interface's objects, topmost first. The next call overwrites the list.
    [[nodiscard]] static const std::vector<Ref<Object>>& UIRaycast();
    [[nodiscard]] static const std::vector<Ref<Object>>& UIRaycast(Vec2 screen);

    /// The topmost object's `T`, or none.
    template <class T>
    [[nodiscard]] static Ref<T> UIRaycast(Vec2 screen) {
        const auto& hits = UIRaycast(screen);
        return hits.empty() ? nullptr : hits.front()->GetComponent<T>();
    }

    /// Whether the topmost object, or one that it lies on, carries a `UIBlocker`: a press on a dialog's button is a
    /// press on the dialog, never on what lies behind it.
    [[nodiscard]] static bool OverBlockingUI(Vec2 screen);

    /// The first `T` at any depth, or none.
    template <class T>
    [[nodiscard]] static Ref<T> UIRaycastAll() {
        for (const Ref<Object>& hit : UIRaycast()) {
            if (const Ref<T> found = hit->GetComponent<T>()) return found;
        }
        return nullptr;
    }
};

/// Reports each press and release as being over one of the player's towers, or elsewhere.
class UserTowerInput : public ZBBehaviour {
public:
    static void Describe(Type<UserTowerInput>& type);

    /// The player's nearest tower under the pointer, or none. It allocates nothing.
    [[nodiscard]] Ref<Object> PickTower();
    /// The same at a screen position.
    [[nodiscard]] Ref<Object> PickTower(Vec2 screen);

    Signal<const Ref<Object>&> OnTowerPressed;
    Signal<const Ref<Object>&> OnTowerReleased;
    Signal<> OnOtherPressed;
    Signal<> OnOtherReleased;

private:
    static constexpr int NonAllocSize = 7;

    void OnFrame() override;
    void Route(Vec2 screen, const Signal<const Ref<Object>&>& onTower, const Signal<>& onOther);

    LayerMask towerPressLayer;
    float collisionRadius = 1;
    Ref<Tag> towerTag;
    Ref<UserInputState> inputState;
    std::array<Ref<Collider>, NonAllocSize> collisionResults;
};

/// Where and when the last tower was pressed, which tells a tap from a drag and a drag from a cancel.
class UserTowerInputInfo : public ZBBehaviour {
public:
    static void Describe(Type<UserTowerInputInfo>& type);

    /// Where the press took hold of the tower, in the world. A pull is measured from there rather than from the tower's
    /// middle: a press on the tower's foot or its side, and the pick reaches beyond the body, would otherwise count
    /// as a pull already, and the first few pixels of a real one would aim along that instead.
    [[nodiscard]] Vec2 Grip() const { return worldSpacePosition; }
    /// From the grip.
    [[nodiscard]] float WorldDistance() const { return Distance(PlayerInput::MousePosition(), worldSpacePosition); }
    /// From the press, in pixels.
    [[nodiscard]] float ScreenDistance() const;
    [[nodiscard]] bool WorldSpaceMoved() const { return WorldDistance() > worldCancelRadius; }
    /// How far from the grip a pull has to go before it aims.
    [[nodiscard]] float WorldCancelRadius() const { return worldCancelRadius; }
    [[nodiscard]] bool ScreenSpaceMoved() const;
    /// The press has lasted too long for a tap.
    [[nodiscard]] bool AllowedToCancel() const { return Time::Now() > cancelableTime; }

    /// Smoothed, in world units a second.
    Vec2 CursorVelocity;

private:
    void OnCreate() override;
    void OnFrame() override;
    void TowerPressed(const Ref<Object>& tower);

    float timeBeforeCancelable = 0;
    /// Both in world units.
    float screenCancelRadius = 0;
    float worldCancelRadius = 0;
    float cursorVelocitySmoothing = 0;
    Ref<UserTowerInput> towerInput;
    Vec2 screenSpacePosition;
    Vec2 worldSpacePosition;
    float cancelableTime = 0;
    Vec2 previousCursorPosition;
};

/// Server: the `T` of an object that a command names. None unless the object is on the side of `user`, the sender.
template <class T>
[[nodiscard]] Ref<T> CommandedPart(const Object& user, const Ref<Object>& target);

/// Whether `target` is an object on the side of the participant whose user object this is.
[[nodiscard]] bool IsOnUsersSide(const Object& user, const Ref<Object>& target);

template <class T>
Ref<T> CommandedPart(const Object& user, const Ref<Object>& target) {
    return IsOnUsersSide(user, target) ? target->GetComponent<T>() : nullptr;
}

}  // namespace tarnex
