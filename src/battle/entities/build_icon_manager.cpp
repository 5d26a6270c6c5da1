/*
 * Shows build icons by borrowing sprite objects from a pool and giving them back. OnStart fetches
 * the pool before it registers the manager, so whoever finds the singleton can call ShowIcon. The
 * caller keeps the returned renderer, passes it in again to move the icon, and ends with HideIcon.
 */
#include "battle/entities/build_icon_manager.h"

#include "battle/entities/input/entity_ghost.h"
#include "engine/graphics/sprite_renderer.h"
#include "services/pools.h"

namespace tarnex {

TARNEX_REGISTER(BuildIconManager);
TARNEX_REGISTER(BuildIconOverride);

void BuildIconManager::Describe(Type<BuildIconManager>& type) {
    type.Field<&BuildIconManager::poolId>("poolId").Field<&BuildIconManager::buildDotSprite>("buildDotSprite");
}

void BuildIconManager::OnStart() {
    pool = Singletons().Get<PoolManager>()->GetPool(poolId);
    Singletons().Register(this);
}

void BuildIconManager::OnDestroy() { Singletons().Withdraw(this); }

Ref<SpriteRenderer> BuildIconManager::ShowIcon(Vec2 position, const Ref<Sprite>& spriteOverride,
                                               Ref<SpriteRenderer> existingRend) {
    // Tested before the existing icon is touched: under the lock that icon stays where it is, and
    // the caller gets null instead of it.
    if (TutorialLock) return nullptr;
    Ref<SpriteRenderer> icon = std::move(existingRend);
    if (!icon) {
        icon = pool->DequeueGameObject()->GetComponent<SpriteRenderer>();
        icon->GetObject().SetActive(true);
        // A lesson may have grown this one before it went back to the pool.
        if (const auto visual = icon->GetComponent<BuildIconVisual>()) visual->SetEmphasis(1);
    }
    icon->GetObject().SetPosition(position);
    icon->SetSprite(spriteOverride ? spriteOverride : buildDotSprite);
    return icon;
}

void BuildIconManager::HideIcon(const Ref<SpriteRenderer>& rend) { pool->EnqueueGameObject(&rend->GetObject()); }

void BuildIconOverride::Describe(Type<BuildIconOverride>& type) { type.Field<&BuildIconOverride::sprite>("sprite"); }

}  // namespace tarnex
