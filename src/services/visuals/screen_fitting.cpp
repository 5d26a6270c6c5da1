#include "engine/canvas/canvas.h"
#include "engine/canvas/event_system.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

// Components that only content names, so they have no header.

/// Sets its rectangle's top anchor to the screen's aspect as a share of 16:9.
class AspectControlsHeight final : public ZBBehaviour {
public:
    static void Describe(Type<AspectControlsHeight>& type) { type.Field<&AspectControlsHeight::tf>("tf"); }

private:
    static constexpr float Aspect16x9 = 16.0f / 9;

    void OnStart() override {
        const Ref<UiRect> rect = tf ? tf : UiRect::Of(GetObject());
        rect->SetAnchorMax(rect->AnchorMax().WithY(Screen::Aspect() / Aspect16x9));
    }

    Ref<UiRect> tf;
};
TARNEX_REGISTER(AspectControlsHeight);

/// Keeps a unit quad `multiplier` times as high as the main camera's view.
class ScreenFitter final : public ZBBehaviour {
public:
    static void Describe(Type<ScreenFitter>& type) {
        type.Field<&ScreenFitter::multiplier>("multiplier").Field<&ScreenFitter::aspect>("aspect");
    }

private:
    void OnCreate() override {
        ZBBehaviour::OnCreate();
        Fit();
    }
    void OnLateFrame() override { Fit(); }

    void Fit() {
        const Ref<Camera> camera = Camera::Main();
        const float shape = aspect > 0 ? aspect : Screen::Aspect();
        if (camera) GetObject().SetLocalScale(Vec3(2 * camera->size * shape, 2 * camera->size, 1) * multiplier);
    }

    float multiplier = 1.1f;
    /// 0 is the screen's own.
    float aspect = 1;
};
TARNEX_REGISTER(ScreenFitter);

/// Makes its sprite `multiplier` times as high as the main camera's view, once.
class SpriteScreenFitter final : public ZBBehaviour {
public:
    static void Describe(Type<SpriteScreenFitter>& type) {
        type.Field<&SpriteScreenFitter::multiplier>("multiplier").ComponentRef<&SpriteScreenFitter::sprite>("sprite");
    }

private:
    void OnCreate() override {
        ZBBehaviour::OnCreate();
        Fit();
    }
    // The camera may come later in the scene.
    void OnStart() override { Fit(); }

    void Fit() {
        const Ref<Camera> camera = Camera::Main();
        if (!camera || std::exchange(fitted, true)) return;
        GetObject().SetLocalScale(Vec3::One() * DivideOrZero(multiplier * 2 * camera->size, sprite->Size().y));
    }

    float multiplier = 1.1f;
    Ref<SpriteRenderer> sprite;
    bool fitted = false;
};
TARNEX_REGISTER(SpriteScreenFitter);

/// Makes its rectangle a square whose side is a share of its parent's height.
class RectTransformScaler final : public ZBBehaviour {
public:
    static void Describe(Type<RectTransformScaler>& type) { type.Field<&RectTransformScaler::size>("size"); }

private:
    void OnCreate() override {
        ZBBehaviour::OnCreate();
        if (const Ref<Object> parent = GetObject().Parent()) {
            UiRect::Of(GetObject())->SetSizeDelta(Vec2::One() * UiRect::Of(*parent)->Height() * size);
        }
    }

    float size = 0;
};
TARNEX_REGISTER(RectTransformScaler);

/// Holds its object at one point of the main camera's view.
class ViewportSpacePlace final : public ZBBehaviour {
public:
    static void Describe(Type<ViewportSpacePlace>& type) {
        type.Field<&ViewportSpacePlace::viewportSpace>("viewportSpace")
            .Field<&ViewportSpacePlace::parentOffset>("parentOffset");
    }

private:
    void OnLateFrame() override {
        const Ref<Camera> camera = Camera::Main();
        if (!camera) return;
        Object& object = GetObject();
        Vec3 position = camera->ViewportToWorld(viewportSpace);
        if (parentOffset) position += object.Parent()->LocalPosition();
        object.SetPosition(position.WithZ(object.Position().z));
    }

    Vec2 viewportSpace;
    bool parentOffset = false;
};
TARNEX_REGISTER(ViewportSpacePlace);

/// Gives a persistent canvas each new scene's main camera.
class RenderCameraFinder final : public ZBBehaviour {
public:
    static void Describe(Type<RenderCameraFinder>& type) { type.ComponentRef<&RenderCameraFinder::canvas>("canvas"); }

private:
    void OnEnable() override { canvas->SetCamera(Camera::Main()); }
    void OnSceneLoaded() override {
        if (Enabled()) canvas->SetCamera(Camera::Main());
    }

    Ref<Canvas> canvas;
};
TARNEX_REGISTER(RenderCameraFinder);

/// Makes the distance at which a press becomes a drag the same on every screen.
class CanvasDpiDragThreshold final : public ZBBehaviour {
public:
    static void Describe(Type<CanvasDpiDragThreshold>& type) {
        type.Field<&CanvasDpiDragThreshold::divisor>("divisor");
    }

private:
    void OnCreate() override {
        ZBBehaviour::OnCreate();
        EventSystem::SetDragThreshold(std::trunc(Screen::Dpi() / divisor));
    }

    float divisor = 10;
};
TARNEX_REGISTER(CanvasDpiDragThreshold);

class MobileSleepControl final : public ZBBehaviour {
    void OnCreate() override {
        ZBBehaviour::OnCreate();
        Screen::SetKeepAwake(true);
    }
};
TARNEX_REGISTER(MobileSleepControl);

/// With `doNow`, puts the renderer on its object into a sorting layer.
class RendererSortingLayer final : public ZBBehaviour {
public:
    static void Describe(Type<RendererSortingLayer>& type) {
        type.Field<&RendererSortingLayer::sortingLayer>("sortingLayer")
            .Field<&RendererSortingLayer::orderInLayer>("orderInLayer")
            .Field<&RendererSortingLayer::doNow>("doNow");
    }

private:
    void OnCreate() override {
        ZBBehaviour::OnCreate();
        if (!doNow) return;
        const Ref<Renderer> renderer = GetComponent<Renderer>();
        renderer->SetSortingLayer(sortingLayer);
        renderer->SetSortingOrder(orderInLayer);
    }

    std::string sortingLayer = "Default";
    int orderInLayer = 0;
    bool doNow = false;
};
TARNEX_REGISTER(RendererSortingLayer);

}  // namespace tarnex
