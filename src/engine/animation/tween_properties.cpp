// What can be tweened by name.
#include "engine/animation/tween.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/scroll_view.h"
#include "engine/canvas/ui_image.h"
#include "engine/graphics/sprite_renderer.h"

namespace tarnex {
namespace {

// Indices for operator[] on vectors and colours; alpha follows r, g and b.
constexpr int kX = 0, kY = 1, kAlpha = 3;

// Builds a tween from a getter and setter given as member pointers. The getter's lambda returns by
// value, so To sees a plain type, which is what Unpack compares against when it turns the Vec4
// back.
template <auto Get, auto Set, class T, class Value>
Tween Whole(const Ref<T>& target, Value to, float duration) {
    return Tweens::To(
        target, [target] { return (*target.*Get)(); }, [target](Value value) { (*target.*Set)(value); }, to, duration);
}

/// Moves one channel, and leaves the others to whoever else writes them.
template <auto Get, auto Set, class T>
Tween OneChannel(const Ref<T>& target, int channel, float to, float duration) {
    // The whole value is read again at each write. With ScaleX and ScaleY running together on one
    // object, each one puts back what the other last wrote, and neither undoes the other.
    const auto set = [target, channel](float value) {
        auto whole = (*target.*Get)();
        whole[channel] = value;
        (*target.*Set)(whole);
    };
    // The tween itself is of a single float, so its start value is this channel alone, read when
    // it begins to move.
    return Tweens::To(target, [target, channel] { return (*target.*Get)()[channel]; }, set, to, duration);
}

}  // namespace

// Both sides of the comparisons in Kill and IsTweening pass through here, so a tween made with a
// UiRect is found by its object, and the other way round.
Ref<Referable> Tweens::Identity(const Ref<Referable>& target) {
    const Ref<UiRect> rect = target.As<UiRect>();
    return rect ? Ref<Referable>(rect->GetObject()) : target;
}

Tween Tweens::Scale(const Ref<Object>& object, Vec3 to, float duration) {
    return Whole<&Object::LocalScale, &Object::SetLocalScale>(object, to, duration);
}

// Sets all three axes: 1.5 becomes (1.5, 1.5, 1.5).
Tween Tweens::Scale(const Ref<Object>& object, float to, float duration) {
    return Scale(object, Vec3::One() * to, duration);
}

Tween Tweens::ScaleX(const Ref<Object>& object, float to, float duration) {
    return OneChannel<&Object::LocalScale, &Object::SetLocalScale>(object, kX, to, duration);
}

Tween Tweens::ScaleY(const Ref<Object>& object, float to, float duration) {
    return OneChannel<&Object::LocalScale, &Object::SetLocalScale>(object, kY, to, duration);
}

// The start is read once and each write is a full position, so anything else that moves the object
// meanwhile is overwritten. MoveX and MoveY keep the other axes as they find them.
Tween Tweens::Move(const Ref<Object>& object, Vec3 to, float duration) {
    return Whole<&Object::Position, &Object::SetPosition>(object, to, duration);
}

Tween Tweens::MoveX(const Ref<Object>& object, float to, float duration) {
    return OneChannel<&Object::Position, &Object::SetPosition>(object, kX, to, duration);
}

Tween Tweens::MoveY(const Ref<Object>& object, float to, float duration) {
    return OneChannel<&Object::Position, &Object::SetPosition>(object, kY, to, duration);
}

Tween Tweens::LocalMove(const Ref<Object>& object, Vec3 to, float duration) {
    return Whole<&Object::LocalPosition, &Object::SetLocalPosition>(object, to, duration);
}

Tween Tweens::LocalMoveX(const Ref<Object>& object, float to, float duration) {
    return OneChannel<&Object::LocalPosition, &Object::SetLocalPosition>(object, kX, to, duration);
}

Tween Tweens::LocalMoveY(const Ref<Object>& object, float to, float duration) {
    return OneChannel<&Object::LocalPosition, &Object::SetLocalPosition>(object, kY, to, duration);
}

// Each angle is interpolated as a plain number. If the getter reports 350 and the target is 10,
// the object turns back through 340 degrees, not on through 20.
Tween Tweens::Rotate(const Ref<Object>& object, Vec3 toDegrees, float duration) {
    return Whole<&Object::LocalEulerAngles, &Object::SetLocalEulerAngles>(object, toDegrees, duration);
}

Tween Tweens::RotateBy(const Ref<Object>& object, Vec3 degrees, float duration) {
    // Shared by both lambdas: the first fills it when the tween begins to move, the second reads
    // it at each write.
    const auto start = std::make_shared<Quat>();
    const auto begin = [object, start] {
        *start = object->LocalRotation();
        // The tween runs over the added angles, from zero to `degrees`, and not over the object's
        // own.
        return Vec3();
    };
    // Each write turns from the stored start and not from the current rotation, so frames don't
    // add up, and a restarted loop begins at the same rotation again. Halfway through 90 degrees
    // with linear easing, the object stands at the start turned by 45.
    const auto turn = [object, start](Vec3 angles) { object->SetLocalRotation(*start * Quat::Euler(angles)); };
    return To(object, begin, turn, degrees, duration);
}

// A Vec2 travels in the tween's Vec4 and comes back through XY(), so the last two places play no
// part.
Tween Tweens::AnchoredPosition(const Ref<UiRect>& rect, Vec2 to, float duration) {
    return Whole<&UiRect::AnchoredPosition, &UiRect::SetAnchoredPosition>(rect, to, duration);
}

Tween Tweens::AnchoredX(const Ref<UiRect>& rect, float to, float duration) {
    return OneChannel<&UiRect::AnchoredPosition, &UiRect::SetAnchoredPosition>(rect, kX, to, duration);
}

Tween Tweens::AnchoredY(const Ref<UiRect>& rect, float to, float duration) {
    return OneChannel<&UiRect::AnchoredPosition, &UiRect::SetAnchoredPosition>(rect, kY, to, duration);
}

Tween Tweens::AnchorMin(const Ref<UiRect>& rect, Vec2 to, float duration) {
    return Whole<&UiRect::AnchorMin, &UiRect::SetAnchorMin>(rect, to, duration);
}

Tween Tweens::AnchorMax(const Ref<UiRect>& rect, Vec2 to, float duration) {
    return Whole<&UiRect::AnchorMax, &UiRect::SetAnchorMax>(rect, to, duration);
}

Tween Tweens::Pivot(const Ref<UiRect>& rect, Vec2 to, float duration) {
    return Whole<&UiRect::Pivot, &UiRect::SetPivot>(rect, to, duration);
}

Tween Tweens::PivotY(const Ref<UiRect>& rect, float to, float duration) {
    return OneChannel<&UiRect::Pivot, &UiRect::SetPivot>(rect, kY, to, duration);
}

Tween Tweens::SizeDelta(const Ref<UiRect>& rect, Vec2 to, float duration) {
    return Whole<&UiRect::SizeDelta, &UiRect::SetSizeDelta>(rect, to, duration);
}

Tween Tweens::Fill(const Ref<UiImage>& image, float to, float duration) {
    return Whole<&UiImage::FillAmount, &UiImage::SetFillAmount>(image, to, duration);
}

// The vertical position is read back and written unchanged, so vertical scrolling can go on
// meanwhile.
Tween Tweens::ScrollX(const Ref<ScrollView>& view, float to, float duration) {
    return OneChannel<&ScrollView::NormalizedPosition, &ScrollView::SetNormalizedPosition>(view, kX, to, duration);
}

Tween Tweens::Tint(const Ref<UiGraphic>& graphic, Color to, float duration) {
    return Whole<&UiGraphic::GetColor, &UiGraphic::SetColor>(graphic, to, duration);
}

// Writes alpha along with the colour, so it competes with a Fade on the same sprite.
Tween Tweens::Tint(const Ref<SpriteRenderer>& sprite, Color to, float duration) {
    return Whole<&SpriteRenderer::GetColor, &SpriteRenderer::SetColor>(sprite, to, duration);
}

// The material is the target, so killing the tweens of an object that uses it doesn't stop this
// one.
Tween Tweens::Tint(const Ref<Material>& material, Color to, float duration) {
    return Whole<&Material::MainColor, &Material::SetMainColor>(material, to, duration);
}

Tween Tweens::Fade(const Ref<UiGraphic>& graphic, float alpha, float duration) {
    return Whole<&UiGraphic::Alpha, &UiGraphic::SetAlpha>(graphic, alpha, duration);
}

// Goes through the colour's alpha channel and keeps r, g and b as they are at each write.
Tween Tweens::Fade(const Ref<SpriteRenderer>& sprite, float alpha, float duration) {
    return OneChannel<&SpriteRenderer::GetColor, &SpriteRenderer::SetColor>(sprite, kAlpha, alpha, duration);
}

Tween Tweens::Fade(const Ref<CanvasGroup>& group, float alpha, float duration) {
    return Whole<&CanvasGroup::Alpha, &CanvasGroup::SetAlpha>(group, alpha, duration);
}

}  // namespace tarnex
