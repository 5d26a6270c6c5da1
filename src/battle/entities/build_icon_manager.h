#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

class ObjectPoolQueue;
class PoolId;
class Sprite;
class SpriteRenderer;

/// Lends out the icons that mark where a card can be built.
class BuildIconManager : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<BuildIconManager>& type);

    /// Moves `existingRend`, or takes an icon from the pool. Gives none under the tutorial's lock.
    Ref<SpriteRenderer> ShowIcon(Vec2 position, const Ref<Sprite>& spriteOverride = nullptr,
                                 Ref<SpriteRenderer> existingRend = nullptr);
    void HideIcon(const Ref<SpriteRenderer>& rend);
    void StartTutorialLock() { TutorialLock = true; }
    void EndTutorialLock() { TutorialLock = false; }

    /// Stops new icons; those that are shown stay.
    bool TutorialLock = false;

private:
    void OnStart() override;
    void OnDestroy() override;

    Ref<PoolId> poolId;
    Ref<Sprite> buildDotSprite;
    Ref<ObjectPoolQueue> pool;
};

/// A kind's own build icon.
class BuildIconOverride : public ZBBehaviour {
public:
    static void Describe(Type<BuildIconOverride>& type);
    [[nodiscard]] const Ref<tarnex::Sprite>& Sprite() const { return sprite; }

private:
    Ref<tarnex::Sprite> sprite;
};

}  // namespace tarnex
