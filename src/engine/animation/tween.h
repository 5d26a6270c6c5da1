#pragma once

#include <functional>
#include <memory>

#include "engine/animation/easing.h"
#include "engine/scene/object.h"

namespace tarnex {

class CanvasGroup;
class Material;
class ScrollView;
class SpriteRenderer;
class UiGraphic;
class UiImage;
class UiRect;
struct TweenState;

enum class LoopType { Restart, Yoyo };

/// A handle to a tween or a sequence of tweens. It plays whether or not the handle is kept, and the handle can be
/// asked and told things after the end. An empty handle behaves as one that has ended.
///
///     Tweens::Scale(icon, 1, 0.25f).SetEase(Ease::OutBack).OnComplete({this, &Menu::OnShown});
///     co_await Tweens::NewSequence().Append(Tweens::Scale(card, 1.1f, 0.1f)).Join(Tweens::Fade(glow, 1, 0.1f));
class Tween {
public:
    static constexpr int kForever = -1;

    Tween() = default;

    /// Out-quad unless set. It has no effect on a sequence.
    Tween SetEase(Ease ease, float overshoot = Easing::kDefaultOvershoot, float period = 0) const;
    Tween SetDelay(float seconds) const;
    /// How often it plays in all, or kForever.
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    Tween SetTimeScale(float scale) const;
    /// Runs by the real clock instead of the scaled one.
    Tween SetUnscaled(bool unscaled = true) const;
    /// What it dies with, and what `Tweens::Kill` finds it by.
    Tween SetTarget(const Ref<Referable>& target) const;
    // Each replaces the callback set before.
    Tween OnComplete(Callback<> callback) const;
    Tween OnUpdate(Callback<> callback) const;

    // For sequences that haven't ended. Set a step up before adding it; from then on it runs by the sequence's clock.
    Tween Append(const Tween& step) const;
    /// Starts together with what was last appended.
    Tween Join(const Tween& step) const;
    Tween Insert(float time, const Tween& step) const;
    Tween AppendInterval(float seconds) const;
    Tween AppendCallback(Callback<> callback) const;
    Tween InsertCallback(float time, Callback<> callback) const;

    void Pause() const;
    void Play() const;
    /// Jumps to the end, running the callbacks on the way. An endless one is unaffected.
    void Complete() const;
    void Kill(bool complete = false) const;

    /// Neither completed nor killed.
    [[nodiscard]] bool IsActive() const;
    /// Active and not paused; also during the delay.
    [[nodiscard]] bool IsPlaying() const;
    [[nodiscard]] bool IsComplete() const;
    [[nodiscard]] bool IsEmpty() const { return !state; }
    /// Of all loops, without the delay.
    [[nodiscard]] float Duration() const;

    /// Waits for the end, however that comes.
    auto operator co_await() const {
        return Until([tween = *this] { return !tween.IsActive(); });
    }

private:
    friend class Tweens;
    explicit Tween(std::shared_ptr<TweenState> state) : state(std::move(state)) {}

    std::shared_ptr<TweenState> state;
};

/// Starts tweens. Each reads its start value when it begins to move, and dies with its target. A new tween never stops
/// an older one; where two write one property, the newer shows.
class Tweens {
public:
    static Tween NewSequence();

    static Tween Scale(const Ref<Object>& object, Vec3 to, float duration);
    static Tween Scale(const Ref<Object>& object, float to, float duration);
    static Tween ScaleX(const Ref<Object>& object, float to, float duration);
    static Tween ScaleY(const Ref<Object>& object, float to, float duration);
    static Tween Move(const Ref<Object>& object, Vec3 to, float duration);
    static Tween MoveX(const Ref<Object>& object, float to, float duration);
    static Tween MoveY(const Ref<Object>& object, float to, float duration);
    static Tween LocalMove(const Ref<Object>& object, Vec3 to, float duration);
    static Tween LocalMoveX(const Ref<Object>& object, float to, float duration);
    static Tween LocalMoveY(const Ref<Object>& object, float to, float duration);
    /// Through the whole difference of the local angles, so 720 is two turns.
    static Tween Rotate(const Ref<Object>& object, Vec3 toDegrees, float duration);
    static Tween RotateBy(const Ref<Object>& object, Vec3 degrees, float duration);

    static Tween AnchoredPosition(const Ref<UiRect>& rect, Vec2 to, float duration);
    static Tween AnchoredX(const Ref<UiRect>& rect, float to, float duration);
    static Tween AnchoredY(const Ref<UiRect>& rect, float to, float duration);
    static Tween AnchorMin(const Ref<UiRect>& rect, Vec2 to, float duration);
    static Tween AnchorMax(const Ref<UiRect>& rect, Vec2 to, float duration);
    static Tween Pivot(const Ref<UiRect>& rect, Vec2 to, float duration);
    static Tween PivotY(const Ref<UiRect>& rect, float to, float duration);
    static Tween SizeDelta(const Ref<UiRect>& rect, Vec2 to, float duration);
    static Tween Fill(const Ref<UiImage>& image, float to, float duration);
    /// The horizontal normalised position.
    static Tween ScrollX(const Ref<ScrollView>& view, float to, float duration);

    static Tween Tint(const Ref<UiGraphic>& graphic, Color to, float duration);
    static Tween Tint(const Ref<SpriteRenderer>& sprite, Color to, float duration);
    static Tween Tint(const Ref<Material>& material, Color to, float duration);
    static Tween Fade(const Ref<UiGraphic>& graphic, float alpha, float duration);
    static Tween Fade(const Ref<SpriteRenderer>& sprite, float alpha, float duration);
    static Tween Fade(const Ref<CanvasGroup>& group, float alpha, float duration);

    /// Any float, vector or colour. `get` and `set` are only called while `target` lives, so they may capture it:
    /// `Tweens::To(this, [this] { return zoom; }, [this](float value) { zoom = value; }, 2, 0.5f)`.
    template <class Get, class Set>
    static Tween To(const Ref<Referable>& target, Get get, Set set, std::invoke_result_t<Get> to, float duration) {
        return Start(
            target, [get] { return Pack(get()); },
            [set](Vec4 packed) { set(Unpack<std::invoke_result_t<Get>>(packed)); }, Pack(to), duration);
    }

    /// Kills the tweens of `target`. Those that are steps of a sequence fall silent, and the sequence goes on. An
    /// object and its UiRect are one target; every other component is its own.
    static void Kill(const Ref<Referable>& target, bool complete = false);
    [[nodiscard]] static bool IsTweening(const Ref<Referable>& target);

private:
    friend class AnimationLoop;

    static Tween Start(const Ref<Referable>& target, std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 to,
                       float duration);
    static Ref<Referable> Identity(const Ref<Referable>& target);
    static void AdvanceAll();
    static void KillAll();

    static Vec4 Pack(float value) { return {value, 0, 0, 0}; }
    static Vec4 Pack(Vec3 value) { return {value.x, value.y, value.z, 0}; }
    static Vec4 Pack(Color value) { return {value.r, value.g, value.b, value.a}; }

    template <class T>
    static T Unpack(Vec4 packed) {
        if constexpr (std::is_same_v<T, float>) return packed.x;
        if constexpr (std::is_same_v<T, Vec2>) return packed.XY();
        if constexpr (std::is_same_v<T, Vec3>) return packed.XYZ();
        if constexpr (std::is_same_v<T, Color>) return {packed.x, packed.y, packed.z, packed.w};
    }
};

}  // namespace tarnex
