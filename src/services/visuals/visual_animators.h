#pragma once

#include "engine/graphics/material.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

// Unless another is named, each of these works on the renderer of its own object.

class Animator;
class MeshRenderer;
class Renderer;
class SpriteRenderer;

/// Carries four animated channels onto a sprite.
class ColorAnimation final : public ZBBehaviour {
public:
    static void Describe(Type<ColorAnimation>& type);

private:
    void OnAfterAnimation() override;

    Ref<SpriteRenderer> sprite;
    float r = 1, g = 1, b = 1, a = 1;
};

/// Carries an animated colour, or single channels of it, onto a material.
class MaterialColourAnimator final : public ZBBehaviour {
public:
    static void Describe(Type<MaterialColourAnimator>& type);

    Color color;
    float r = 0, g = 0, b = 0, a = 0;

private:
    void OnCreate() override;
    void OnLateFrame() override;
    void Remember(Color value);

    std::string propertyName = "_Color";
    int renderQueue = Material::kDefaultQueue;
    Ref<Renderer> renderOverride;
    Ref<Renderer> render;
    PropertyId property;
    Color written;
};

class MeshRendererColor final : public ZBBehaviour {
public:
    static void Describe(Type<MeshRendererColor>& type);

    [[nodiscard]] tarnex::Color Color() const { return OwnMaterial()->MainColor(); }
    void SetColor(tarnex::Color value) { OwnMaterial()->SetMainColor(value); }

private:
    [[nodiscard]] Ref<Material> OwnMaterial() const;

    Ref<MeshRenderer> rend;
};

/// Scrolls a material's main texture.
class MeshRendererOffsetAnimator final : public ZBBehaviour {
public:
    static void Describe(Type<MeshRendererOffsetAnimator>& type);

private:
    void OnFrame() override;

    /// In texture widths a second.
    Vec2 offsetToAdd;
    Ref<Renderer> rend;
};

class SpriteAlphaAnimator final : public ZBBehaviour {
public:
    static void Describe(Type<SpriteAlphaAnimator>& type);

    void SetAlpha(float value) { alpha = value; }

private:
    void OnFrame() override;

    float alpha = 1;
    Ref<SpriteRenderer> sprite;
};

class AnimatorUtil {
public:
    /// 1 for an unknown clip.
    [[nodiscard]] static float GetAnimationLength(const Ref<Animator>& animator, std::string_view clipName);

    // These wait, in game time, for as long as the state lasts that is playing when they start.
    static Sequence WaitAnimationLength(Ref<Animator> animator);
    static Sequence WaitAnimationLengthAndDeactivate(Ref<Animator> animator);
    static Sequence WaitAnimationLengthAndDeactivateDelayed(Ref<Animator> animator, float delay);
};

}  // namespace tarnex
