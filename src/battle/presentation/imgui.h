#pragma once

#include <string>
#include <vector>

#include "foundation/zb_behaviour.h"
#include "foundation/zb_scriptable_object.h"

namespace tarnex {

class Font;
class Material;
class ObjectPoolQueue;
class PoolId;
class Sprite;

enum class IMGUISpriteOrder { ArcDot = 0, AoeMarker = 1, ReactionMarker = 2, ArcDestruction = 3 };

struct DrawSpriteParams {
    std::string_view Layer;
    IMGUISpriteOrder OrderInLayer = IMGUISpriteOrder::ArcDot;
};

struct DrawTextParams {
    static void Describe(Type<DrawTextParams>& type);

    Ref<tarnex::Font> Font;
    Ref<Material> FontMaterial;
    float Size = 1;
    tarnex::Color Color = tarnex::Color::White();
    std::string Layer = "UI";
    int OrderInLayer = 0;
};

class DrawTextParamsSO : public ZBScriptableObject {
public:
    static void Describe(Type<DrawTextParamsSO>& type);

    DrawTextParams Params;
};

/// Draws sprites and texts into the world for one frame. It sits on the battle's camera; without one, as on a server,
/// nothing is drawn.
class IMGUI : public ZBBehaviour {
public:
    static void Describe(Type<IMGUI>& type);

    static void DrawSprite(const Ref<Sprite>& sprite, Vec2 position, Quat rotation, Vec2 scale, Color color,
                           const DrawSpriteParams& drawParams, bool flipWithCamera);
    static void DrawText(std::string_view text, Vec2 position, const DrawTextParams& drawParams);
    [[nodiscard]] static int GetOrderFromEnum(IMGUISpriteOrder order);

private:
    /// A pool, and what has been taken from it in this frame.
    struct Loans {
        Ref<Object> Take();
        void ReturnAll();

        Ref<ObjectPoolQueue> pool;
        std::vector<Ref<Object>> used;
    };

    void OnStart() override;
    void OnAfterDraw();

    static inline Ref<IMGUI> instance;

    Ref<PoolId> spritePoolId;
    Ref<PoolId> worldTextPoolId;
    Loans sprites;
    Loans worldTexts;
};

}  // namespace tarnex
