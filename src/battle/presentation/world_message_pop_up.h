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

private:
    void OnStart() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    Sequence Play(Ref<Object> message);

    Color errorColor = Color::Red();
    /// How far above its point the text's middle starts and ends its rise, as the message's animation has it, and half
    /// the height of a health bar.
    float riseFrom = 4;
    float riseTo = 7;
    float barHalfHeight = 0.6f;
    Ref<PoolId> worldMessagePoolId;
    Ref<ObjectPoolQueue> pool;
};

}  // namespace tarnex
