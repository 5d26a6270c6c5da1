/*
 * Lets code anywhere draw a sprite or text through static calls, without owning an object for it.
 * Each call borrows an object from a pool, sets it up and activates it; once the camera has drawn,
 * all borrowed objects go back. Whatever should stay visible must therefore be drawn again every
 * frame.
 */
#include "battle/presentation/imgui.h"

#include "battle/presentation/camera_flip.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/material.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/texture.h"
#include "engine/text/font.h"
#include "engine/text/world_text.h"
#include "services/pools.h"

namespace tarnex {

TARNEX_REGISTER(DrawTextParamsSO);
TARNEX_REGISTER(IMGUI);

void DrawTextParams::Describe(Type<DrawTextParams>& type) {
    type.Field<&DrawTextParams::Font>("Font")
        .Field<&DrawTextParams::FontMaterial>("FontMaterial")
        .Field<&DrawTextParams::Size>("Size")
        .Field<&DrawTextParams::Color>("Color")
        .Field<&DrawTextParams::Layer>("Layer")
        .Field<&DrawTextParams::OrderInLayer>("OrderInLayer");
}

void DrawTextParamsSO::Describe(Type<DrawTextParamsSO>& type) { type.Field<&DrawTextParamsSO::Params>("Params"); }

void IMGUI::Describe(Type<IMGUI>& type) {
    type.Field<&IMGUI::spritePoolId>("spritePoolId").Field<&IMGUI::worldTextPoolId>("worldTextPoolId");
}

void IMGUI::OnStart() {
    const Ref<PoolManager> pools = Singletons().Get<PoolManager>();
    sprites.pool = pools->GetPool(spritePoolId);
    worldTexts.pool = pools->GetPool(worldTextPoolId);
    GetComponent<Camera>(Reach::Parents)->onAfterDraw += {this, &IMGUI::OnAfterDraw};
    // Set last: a draw call that finds an instance also finds both pools.
    instance = this;
}

void IMGUI::OnAfterDraw() {
    sprites.ReturnAll();
    worldTexts.ReturnAll();
}

void IMGUI::DrawSprite(const Ref<Sprite>& sprite, Vec2 position, Quat rotation, Vec2 scale, Color color,
                       const DrawSpriteParams& drawParams, bool flipWithCamera) {
    if (!sprite || !instance) return;
    const Ref<Object> object = instance->sprites.Take();
    object->SetPosition(position);
    // The half turn is applied in the sprite's own frame, before `rotation`, so it mirrors the
    // sprite about its own vertical axis.
    object->SetRotation(flipWithCamera && CameraFlipSetting::Flip ? rotation * Quat::Euler(0, 180, 0) : rotation);
    object->SetLocalScale({scale, 1});

    const Ref<SpriteRenderer> renderer = object->GetComponent<SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->SetColor(color);
    renderer->SetSortingLayer(drawParams.Layer);
    renderer->SetSortingOrder(GetOrderFromEnum(drawParams.OrderInLayer));
    // Activated last, so that a reused object doesn't show the sprite or place of its previous
    // loan.
    object->SetActive(true);
}

void IMGUI::DrawText(std::string_view text, Vec2 position, const DrawTextParams& drawParams) {
    if (!instance) return;
    const Ref<Object> object = instance->worldTexts.Take();
    object->SetPosition(position);

    const Ref<WorldText> label = object->GetComponent<WorldText>();
    label->SetText(std::string(text));
    label->SetFontSize(drawParams.Size);
    label->SetColor(drawParams.Color);
    label->SetFont(drawParams.Font);
    label->SetSharedMaterial(drawParams.FontMaterial);
    label->SetSortingLayer(drawParams.Layer);
    // Used as it stands, whereas a sprite's order goes through `GetOrderFromEnum`.
    label->SetSortingOrder(drawParams.OrderInLayer);
    object->SetActive(true);
}

// Higher orders draw on top within a layer: `ArcDestruction` at 205 covers `ArcDot` at 190.
int IMGUI::GetOrderFromEnum(IMGUISpriteOrder order) {
    switch (order) {
        case IMGUISpriteOrder::ArcDot: return 190;
        case IMGUISpriteOrder::AoeMarker: return 195;
        case IMGUISpriteOrder::ReactionMarker: return 200;
        case IMGUISpriteOrder::ArcDestruction: return 205;
    }
    // Reached by a value outside the enum. The check fails in development; otherwise the sprite
    // gets 0, beneath the four known orders.
    Check(!Engine::Flags().development, "Argument out of range: order");
    return 0;
}

Ref<Object> IMGUI::Loans::Take() { return used.emplace_back(pool->DequeueGameObject()); }

void IMGUI::Loans::ReturnAll() {
    for (const Ref<Object>& object : used) pool->EnqueueGameObject(object);
    // Without this the same objects would be handed back again after the next frame.
    used.clear();
}

}  // namespace tarnex
