#pragma once

#include <vector>

#include "engine/canvas/ui_rect.h"
#include "engine/graphics/renderer.h"

namespace tarnex {

class UiGraphic;

/// Draws the graphics on and below its object in hierarchy order, and lets the pointer hit them.
///
/// The outermost canvas covers its camera's view, unless it is a world canvas. One nested in another can be disabled to
/// hide its part, and takes a place of its own among sprites and canvases once it has a sorting order.
class Canvas final : public Drawable {
public:
    static void Describe(Type<Canvas>& type);

    Canvas();

    /// The outermost canvas's camera, which is the main camera unless one was set.
    [[nodiscard]] Ref<Camera> GetCamera() const;
    void SetCamera(Ref<Camera> value);
    [[nodiscard]] const Canvas& Root() const;
    [[nodiscard]] UiRect& GetRect() const { return *UiRect::Of(GetObject()); }
    /// Screen pixels per canvas unit.
    [[nodiscard]] float ScaleFactor() const;

    [[nodiscard]] bool SortsItself() const;
    /// Makes a nested canvas sort by itself even with order 0.
    void SetOverrideSorting(bool value) { overrideSorting = value; }

    /// Fits every screen canvas to its camera and does all pending layout. Each frame does so before drawing.
    static void UpdateAll();
    /// Replaces `hits` with the graphics under a screen position, the topmost first.
    static void RaycastAll(Vec2 screen, std::vector<Ref<UiGraphic>>& hits);

    void PrepareToDraw() override;
    void Draw(DrawList& list, const Camera& viewer) override;

    /// Stays where its object is, at its own size and scale. The pointer hits it only if it has a `Raycaster`.
    bool world = false;
    /// A screen canvas is scaled so that this just fits; the other direction gets the extra room.
    Vec2 referenceSize{1920, 1080};

private:
    void OnEnable() override;
    void OnDisable() override;

    void FitToCamera();
    [[nodiscard]] bool IsShown() const;
    [[nodiscard]] bool TakesRays() const;

    Ref<Camera> camera;
    bool overrideSorting = false;
};

/// While this is disabled, the pointer passes through everything on and below its object.
class Raycaster final : public Component {};

/// Fades or locks everything on and below its object.
class CanvasGroup final : public Component {
public:
    static void Describe(Type<CanvasGroup>& type);

    [[nodiscard]] float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value; }
    [[nodiscard]] bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    /// Alpha has no say in this: a group that is faded out still catches the pointer.
    [[nodiscard]] bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void RefreshControls() const;

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

/// Cuts what is below its object to its rectangle, for the eye and for the pointer.
class UiClip final : public UiComponent {};

}  // namespace tarnex
