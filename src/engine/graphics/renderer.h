#pragma once

#include <string>
#include <string_view>

#include "engine/graphics/draw_list.h"
#include "engine/graphics/material.h"
#include "engine/scene/component.h"

namespace tarnex {

class Camera;

/// The place of a sorting layer in the "sortingLayers" of `content/project.json`, which go from back to front.
/// An unknown name warns once and counts as "Default".
int SortingLayerIndex(std::string_view name);

/// Something with a place in the drawing order: by sorting layer, then order, then render queue, then far before near,
/// then old before new. A subclass that overrides `OnEnable`, `OnDisable` or `OnValidate` must call its base's.
class Sorted : public Component {
public:
    static void Describe(Type<Sorted>& type);

    const std::string& SortingLayer() const { return sortingLayer; }
    void SetSortingLayer(std::string_view name);
    int SortingLayerValue() const;
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }

protected:
    void OnValidate() override;

private:
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    mutable int layerIndex = -1;
};

/// Makes everything drawn on and below its object sort as one thing.
class SortingGroup : public Sorted {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// How `SpriteMask`s cut a renderer.
enum class MaskInteraction { None, VisibleInside, VisibleOutside };
TARNEX_ENUM(MaskInteraction, None, VisibleInside, VisibleOutside);

/// What a camera draws while it is enabled: a renderer or a canvas.
class Drawable : public Sorted {
public:
    /// Runs once a frame before anything is sorted, and not when there is no device to draw on. It may run game code.
    virtual void PrepareToDraw() {}
    /// Adds the triangles, in world coordinates. It must not change the scene.
    virtual void Draw(DrawList& list, const Camera& camera) = 0;
    virtual int RenderQueue() const { return Material::kDefaultQueue; }
    virtual MaskInteraction Masking() const { return MaskInteraction::None; }

    /// Fires just before `PrepareToDraw`.
    Signal<> onBeforeDraw;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class DrawOrder;
    std::size_t slot = 0;
};

/// A drawable with a material.
class Renderer : public Drawable {
public:
    static void Describe(Type<Renderer>& type);

    /// May be none, which draws with the standard shader.
    Ref<Material> SharedMaterial() const { return material; }
    void SetSharedMaterial(Ref<Material> shared);
    /// This renderer's own copy of its material, made at the first call. It costs the renderer a draw call of its own.
    Ref<Material> OwnMaterial();

    /// Copies `block`, whose values then override the material's for this renderer.
    void SetPropertyBlock(const PropertyBlock& block) { properties = block; }

    int RenderQueue() const override;
    MaskInteraction Masking() const override { return maskInteraction; }

    MaskInteraction maskInteraction = MaskInteraction::None;

protected:
    /// This renderer's material and properties with `texture`.
    Paint PaintWith(const Texture* texture) const;

private:
    Ref<Material> material;
    Ref<Material> ownMaterial;
    PropertyBlock properties;
};

}  // namespace tarnex
