#pragma once

#include <span>

#include "foundation/zb_behaviour.h"

namespace tarnex {

class Camera;
class ContentId;
class ObjectPoolQueue;
class PoolId;

/// Shows a short text at a point of the battlefield, such as why something was refused there.
class WorldMessagePopUp : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<WorldMessagePopUp>& type);

    /// `look` is the pool of the message objects to show it with, or none for the usual one. `mostLift` is the furthest
    /// that the text may be moved from its usual place past what it keeps clear of and still stand near its point, as a
    /// tower's word must stand over its tower: where no such place is clear, it comes up at its usual place over what
    /// lies there, still clear of what is drawn over the field.
    void ShowMessage(const Ref<ContentId>& content, Vec2 position, Color color = Color::White(),
                     const Ref<PoolId>& look = nullptr, float mostLift = kInfinity);
    void ShowMessageError(const Ref<ContentId>& content, Vec2 position, const Ref<PoolId>& look = nullptr,
                          float mostLift = kInfinity) {
        ShowMessage(content, position, errorColor, look, mostLift);
    }
    /// Takes away at once a text shown for a point near this one, once what it says no longer holds there.
    void Withdraw(const Ref<ContentId>& content, Vec2 position);
    /// A text is up for a point near this one.
    [[nodiscard]] bool Shows(const Ref<ContentId>& content, Vec2 position) const;
    /// How far above its point the text's middle starts and ends its rise, as the message's animation has it.
    struct Rise {
        float from = 4;
        float to = 7;
    };
    /// Where a rising text of this size for a point is put so that all along its rise it covers none of `kept` (the
    /// health bars and labels, and what is drawn `over` the field: the hand, the names, the clock and the guide while
    /// it speaks) and stays in the view: over the point, lifted as little as it takes, or, where that takes more than
    /// a short lift, in the nearest clear place above or below the point and over or beside it. Where nothing near is
    /// clear of all that, the nearest place clear of `over` alone, so that the text is never hidden. A place moved more
    /// than `mostLift` up or down from the usual one is not near.
    static Vec2 Place(Vec2 point, Vec2 textSize, Rise rise, std::span<const Rect> kept, std::span<const Rect> over,
                      Rect view, float mostLift = kInfinity);
    /// The same, or nothing where no place near is clear.
    static std::optional<Vec2> PlaceClear(Vec2 point, Vec2 textSize, Rise rise, std::span<const Rect> kept, Rect view,
                                          float mostLift = kInfinity);
    /// The point, moved as little as it takes for a text of this size, all along its rise and as it pops up a little
    /// larger, to stay inside the view with a margin; a text wider or taller than the view is centred on it.
    static Vec2 InsideView(Vec2 position, Vec2 textSize, float riseFrom, float riseTo, Rect view);
    /// The part of the camera's view that the players' names and the clock along its top leave free.
    static Rect ViewUnderTheTop(const Camera& camera);

private:
    void OnStart() override;
    void OnLateFrame() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    Sequence Play(Ref<Object> message, Ref<ObjectPoolQueue> from);

    struct Shown {
        Ref<Object> message;
        Ref<ObjectPoolQueue> pool;
        Ref<ContentId> content;
        Vec2 point;
        Vec2 size;
        float mostLift = kInfinity;
        /// All that the text covers on its way up.
        Rect swept;
        SequenceHandle play;
    };
    /// Ends the shown messages of this text near the point, so that a repeated one replaces the last instead of piling
    /// up over it.
    void EndNear(const Ref<ContentId>& content, Vec2 position);

    Color errorColor = Color::Red();
    /// How far above its point the text's middle starts and ends its rise, as the message's animation has it.
    float riseFrom = 4;
    float riseTo = 7;
    Ref<PoolId> worldMessagePoolId;
    Ref<ObjectPoolQueue> pool;
    std::vector<Shown> shown;
};

}  // namespace tarnex
