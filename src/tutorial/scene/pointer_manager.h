#pragma once

#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "engine/animation/tween.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class EntityId;
class SpineColouring;
class TimerUtility;
class UiSkeleton;
class WorldSkeleton;

enum class PointerType { Drag, Tap };
TARNEX_ENUM(PointerType, Drag, Tap);

/// A point of the field as it is, or an object whose position is read each time, so that the hand follows it.
using PointerTarget = std::variant<Vec2, Ref<Object>>;

/// The animated hand in the battle world that shows the player what to do: it drags from target to target, or taps
/// the first one, over and over until it is hidden or shown anew. A drag from the field fades in beside its first
/// target, `restOffset` away from it, presses there and pulls from there, so that the hand leaves the tower and its aim
/// handle in view: `restOffset` lies within the reach of a press on the tower, below and right of its outline, with
/// the palm clear of it. A drag from a card of the player's hand fades in on that card and lifts it straight up out of
/// the hand before it heads for the drop, so that its fingertip never lies on the card beside it. While the player
/// holds a tower or a card it steps aside, so that it never lies over the aim handle or the card that the player drags,
/// and starts again on release.
class PointerManager : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<PointerManager>& type);

    /// Throws for an empty list.
    void ShowPointer(PointerType pointerType, std::vector<PointerTarget> objects);
    void HidePointer();

    [[nodiscard]] PointerType CurrentPointerType() const { return currentPointerType; }
    [[nodiscard]] bool IsShowing() const { return !targetObjects.empty(); }
    [[nodiscard]] const std::vector<PointerTarget>& Targets() const { return targetObjects; }
    [[nodiscard]] float Alpha() const;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnFrame() override;
    void MatchEnded() { HidePointer(); }

    void FadeAlpha(float target);
    /// Fades in `beside` the first target and, for a drag, holds there for the press.
    Sequence FadeIn(bool doWaitForAnimation, Vec3 beside = {});
    /// Moves at `pointerSpeed` until it is on the point, read anew each frame.
    Sequence MoveOnto(std::function<Vec3()> point);
    Sequence FadeOut();
    Sequence ShowSequence();
    Sequence Drag();
    Sequence Tap();
    void PutOn(std::size_t target, Vec3 offset = {});
    void Play(const std::string& animation);
    /// An object destroyed during the show stays where it was last seen.
    [[nodiscard]] Vec3 PositionOf(std::size_t target);
    /// The world rectangle of the card in the local player's hand that `point` lies on; none off the hand.
    [[nodiscard]] std::optional<Rect> CardUnder(Vec3 point);
    /// The top of the cards in the local player's hand, in the world; none without a hand.
    [[nodiscard]] std::optional<float> CardsTop();

    float fadeTime = 0.5f;
    float pointerSpeed = 5;
    float freezeTime = 0.25f;
    Vec2 restOffset;
    /// Of a drag's pull from a tower: where the hand pressed beside it.
    Vec3 pullOffset;
    std::string pointerUp = "PRESS_UP";
    std::string pointerDown = "PRESS_DOWN";
    Ref<SpineColouring> spineColour;
    Ref<WorldSkeleton> anim;

    float currentAlphaTarget = 0;
    Tween alphaTweener;
    std::vector<PointerTarget> targetObjects;
    std::vector<Vec3> lastSeen;
    PointerType currentPointerType = PointerType::Drag;
    bool followsMatch = false;
    bool steppedAside = false;
};

/// Shows the hand over the points where its references stand at the moment of the call.
class PointerCaller : public ZBBehaviour {
public:
    static void Describe(Type<PointerCaller>& type);

    void ShowPointer();
    void HidePointer();
    /// Shows the hand again on the points where its references stand now, if it still shows what this caller last
    /// asked for, such as a spot that has moved; otherwise does nothing.
    void Follow();

private:
    PointerType pointerType = PointerType::Drag;
    std::vector<Ref<Managed>> objects;
    /// A drag of this card ends on the spot nearest the last object where the rules accept it for the local player,
    /// which is where a drop there lands.
    Ref<EntityId> dropCard;
    Ref<PointerManager> manager;
    std::vector<Vec2> positions;
    std::vector<PointerTarget> shown;
};

/// Takes the hand away some time after the info button it pointed at has done its job.
class PointToInfoButton : public ZBBehaviour {
public:
    static void Describe(Type<PointToInfoButton>& type);

    /// The hand's showing comes from the state's caller; this is the counterpart for wiring and does nothing.
    void Show(float /*delay*/) {}
    void Hide(float delay);

private:
    Ref<EntityId> entityId;
    Ref<TimerUtility> timers;
};

/// Lets scene wiring play animations on a skeleton drawn on the interface.
class SkeletonGraphicSpinePlayer : public ZBBehaviour {
public:
    static void Describe(Type<SkeletonGraphicSpinePlayer>& type);

    void SetAnimation(const std::string& animation, bool loop);
    void QueueAnimation(const std::string& animation, bool loop, float delay);
    void SetTimeScale(float scale);

private:
    Ref<UiSkeleton> graphic;
};

}  // namespace tarnex
