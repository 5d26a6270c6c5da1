#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

class ContentId;
class ObjectPoolQueue;
class PoolId;

/// Shows a short text at a point of the battlefield, such as why something was refused there.
class WorldMessagePopUp : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<WorldMessagePopUp>& type);

    void ShowMessage(const Ref<ContentId>& content, Vec2 position, Color color = Color::White());
    void ShowMessageError(const Ref<ContentId>& content, Vec2 position) { ShowMessage(content, position, errorColor); }
    /// Takes away at once a text shown for a point near this one, once what it says no longer holds there.
    void Withdraw(const Ref<ContentId>& content, Vec2 position);
    /// A text is up for a point near this one.
    [[nodiscard]] bool Shows(const Ref<ContentId>& content, Vec2 position) const;
    /// The point, moved as little as it takes for a text of this size, all along its rise, to stay inside the view with
    /// a small margin; a text wider or taller than the view is centred on it.
    static Vec2 InsideView(Vec2 position, Vec2 textSize, float riseFrom, float riseTo, Rect view);

private:
    void OnStart() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    Sequence Play(Ref<Object> message);

    struct Shown {
        Ref<Object> message;
        Ref<ContentId> content;
        Vec2 point;
        SequenceHandle play;
    };
    /// Ends the shown messages of this text near the point, so that a repeated one replaces the last instead of piling
    /// up over it.
    void EndNear(const Ref<ContentId>& content, Vec2 position);

    Color errorColor = Color::Red();
    /// How far above its point the text's middle starts and ends its rise, as the message's animation has it, and half
    /// the height of a health bar.
    float riseFrom = 4;
    float riseTo = 7;
    float barHalfHeight = 0.6f;
    Ref<PoolId> worldMessagePoolId;
    Ref<ObjectPoolQueue> pool;
    std::vector<Shown> shown;
};

}  // namespace tarnex
