/*
 * Draws debug outlines around objects during the late frame of an editor run. The base class holds
 * the colour and offset, decides whether to draw, and passes the resulting centre to the
 * subclass's Draw, which picks the shape and its extent.
 */
#include "foundation/zb_behaviour.h"
#include "utilities/draw_utils.h"

namespace tarnex {

/// Outlines an area for whoever lays out a scene. It shows in editor runs only.
class Gizmo : public ZBBehaviour {
public:
    static void Describe(Type<Gizmo>& type) { type.Field<&Gizmo::color>("color").Field<&Gizmo::offset>("offset"); }

private:
    void OnLateFrame() override {
        // The offset is added as it stands, so the object's rotation and scale don't affect it.
        if (Engine::Flags().editor) Draw(GetObject().Position().XY() + offset, color);
    }
    virtual void Draw(Vec2 centre, Color lineColor) const = 0;

    Color color = Color::Green();
    Vec2 offset;
};
TARNEX_REGISTER(Gizmo);

class CircleGizmo final : public Gizmo {
public:
    static void Describe(Type<CircleGizmo>& type) { type.Field<&CircleGizmo::radius>("radius"); }

private:
    // The radius is used as set, without the object's scale.
    void Draw(Vec2 centre, Color lineColor) const override { DrawUtils::DrawCircle(centre, radius, lineColor, 0); }

    float radius = 0;
};
TARNEX_REGISTER(CircleGizmo);

class BoxGizmo final : public Gizmo {
public:
    static void Describe(Type<BoxGizmo>& type) { type.Field<&BoxGizmo::size>("size"); }

private:
    void Draw(Vec2 centre, Color lineColor) const override {
        // Multiplied per axis: a size of (2, 3) at a local scale of (2, 1) draws (4, 3).
        DrawUtils::DrawBox(centre, size * GetObject().LocalScale().XY(), lineColor, 0);
    }

    Vec2 size;
};
TARNEX_REGISTER(BoxGizmo);

/// Nothing can be selected in a running scene, so it shows only with `onlyIfSelected` off.
class DrawScaleGizmo final : public Gizmo {
public:
    static void Describe(Type<DrawScaleGizmo>& type) { type.Field<&DrawScaleGizmo::onlyIfSelected>("onlyIfSelected"); }

private:
    void Draw(Vec2 centre, Color lineColor) const override {
        if (!onlyIfSelected) DrawUtils::DrawBox(centre, GetObject().WorldScale().XY(), lineColor, 0);
    }

    bool onlyIfSelected = true;
};
TARNEX_REGISTER(DrawScaleGizmo);

}  // namespace tarnex
