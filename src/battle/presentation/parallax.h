#pragma once

#include "engine/graphics/material.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class Camera;
class Renderer;

/// One texture of a parallax material.
struct ParallaxLayer {
    static void Describe(Type<ParallaxLayer>& type);

    void Init() { id = name; }
    /// Scrolls the texture with `pos` and scales it about its centre.
    void Update(Material& mat, Vec2 pos, Vec2 axis, float linearSize);

    /// The material's texture property.
    std::string name;
    float followFactor = 0;
    float size = 1;
    float linearSizeFactor = 1;
    Vec2 Offset;
    Vec2 Scale{1, 1};
    PropertyId id;
};

/// Moves and scales the textures of a backdrop with a camera. Unless named, the renderer is its object's and the camera
/// is the main one.
class ShaderParallax final : public ZBBehaviour {
public:
    static void Describe(Type<ShaderParallax>& type);

    [[nodiscard]] const ParallaxLayer& operator[](int index) const { return At(layers, index); }

    Ref<Camera> target;

private:
    void OnStart() override;
    void OnLateFrame() override;

    Ref<Renderer> r;
    Vec2 offset;
    Vec2 axis;
    float linearSizeFrom = 0;
    float linearSizeTo = 0;
    std::vector<ParallaxLayer> layers;
    Ref<Material> mat;
};

/// Keeps its object on one spot of a parallax layer.
class ShaderParallaxSticker final : public ZBBehaviour {
public:
    static void Describe(Type<ShaderParallaxSticker>& type);

private:
    void OnLateFrame() override;

    Ref<ShaderParallax> parallax;
    int layerID = 0;
    Vec3 relativePosition;
    Vec2 relativeScale{1, 1};
};

/// Follows a share of the main camera's movement.
class ForegroundParallax final : public ZBBehaviour {
public:
    static void Describe(Type<ForegroundParallax>& type);

private:
    void OnLateFrame() override;

    float followFactor = 0.25f;
    float yFactor = 1;
    Vec3 offset;
};

/// Scales and places its object by curves over the camera's size.
class ForegroundZoom final : public ZBBehaviour {
public:
    static void Describe(Type<ForegroundZoom>& type);

private:
    void OnLateFrame() override;

    Curve scaleOverZoom = Curve::Constant(1);
    Curve xOverZoom;
    Curve yOverZoom;
    Ref<Camera> cam;
};

/// In a mirrored view, sets the chosen angles of its object.
class RotateWithCameraFlip final : public ZBBehaviour {
public:
    static void Describe(Type<RotateWithCameraFlip>& type);

    /// Half a turn about the object's own y axis, in a mirrored view.
    static void Rotate(Object& object);

private:
    void OnEnable() override;
    void OnDisable() override;
    void Apply(bool flip);

    float amount = 180;
    bool x = false;
    bool y = false;
    bool z = false;
};

}  // namespace tarnex
