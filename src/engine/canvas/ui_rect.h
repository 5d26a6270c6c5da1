#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/scene/object.h"

namespace tarnex {

class Camera;

/// Indices into a Vec2, for code that treats both directions alike.
inline constexpr int kHorizontal = 0;
inline constexpr int kVertical = 1;

/// A distance for each side. In content: `8`, `[horizontal, vertical]` or `[left, bottom, right, top]`.
struct Edges {
    float left = 0, bottom = 0, right = 0, top = 0;

    [[nodiscard]] Vec2 Sum() const { return {left + right, bottom + top}; }
    bool operator==(const Edges&) const = default;
    void LoadContent(const Json& json, const LoadContext& context);
};

/// Fractions of the parent's rectangle. In content: a preset such as "TopLeft" or "Stretch", `[x, y]` or
/// `[minX, minY, maxX, maxY]`.
struct Anchors {
    Vec2 min, max;

    bool operator==(const Anchors&) const = default;
    void LoadContent(const Json& json, const LoadContext& context);
};

/// The rectangle of an interface element, held to its parent's by anchors. It sets its object's local x and y; moving
/// the object by other means moves the anchored position along. Every change takes effect at once.
class UiRect final : public Component {
public:
    static void Describe(Type<UiRect>& type);

    /// The object's rectangle. An object without one gets one that fills its parent.
    static Ref<UiRect> Of(Object& object);

    [[nodiscard]] Vec2 AnchorMin() const { return Current().anchors.min; }
    [[nodiscard]] Vec2 AnchorMax() const { return Current().anchors.max; }
    [[nodiscard]] Vec2 Pivot() const { return Current().pivot; }
    /// From the anchors to the pivot.
    [[nodiscard]] Vec2 AnchoredPosition() const { return Current().position; }
    /// How much larger this is than the rectangle between its anchors.
    [[nodiscard]] Vec2 SizeDelta() const { return Current().sizeDelta; }
    /// From the lower left anchor to the lower left corner.
    [[nodiscard]] Vec2 OffsetMin() const;
    /// From the upper right anchor to the upper right corner.
    [[nodiscard]] Vec2 OffsetMax() const;
    void SetAnchorMin(Vec2 value);
    void SetAnchorMax(Vec2 value);
    void SetPivot(Vec2 value);
    void SetAnchoredPosition(Vec2 value);
    void SetSizeDelta(Vec2 value);
    void SetOffsetMin(Vec2 value);
    void SetOffsetMax(Vec2 value);

    /// Around the pivot, which is the object's origin.
    [[nodiscard]] Rect LocalRect() const {
        return IsActiveAndEnabled() ? placedRect : RectFor(Current(), ParentRect());
    }
    [[nodiscard]] Vec2 Size() const { return LocalRect().Size(); }
    [[nodiscard]] float Width() const { return LocalRect().width; }
    [[nodiscard]] float Height() const { return LocalRect().height; }
    /// These keep the anchors.
    void SetSize(Vec2 value);
    void SetSizeAlong(int axis, float length);

    /// The upright world rectangle around this one.
    [[nodiscard]] Rect WorldRect() const;
    [[nodiscard]] bool ContainsWorldPoint(Vec2 point) const;
    /// The point of this rectangle's plane that lies under a screen position.
    [[nodiscard]] Vec3 ScreenToWorld(Vec2 screen, const Camera& camera) const;
    [[nodiscard]] Vec2 ScreenToLocal(Vec2 screen, const Camera& camera) const;

    /// For layouts: the size delta that content or code gave, whatever a layout has made of it since.
    [[nodiscard]] Vec2 OwnSize() const { return Authored().sizeDelta; }
    /// For layouts: sets a length without changing `OwnSize`.
    void DriveSize(int axis, float length);
    /// For layouts: also places this at a distance from the parent's left or top edge.
    void DrivePlace(int axis, float start, float length);

private:
    struct Geometry {
        Anchors anchors;
        Vec2 pivot, position, sizeDelta;
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;

    [[nodiscard]] static Rect RectFor(const Geometry& geometry, const Rect& parent);
    [[nodiscard]] static Vec2 AnchorPoint(const Geometry& geometry, const Rect& parent);
    static void RefreshBelow(const Object& object);
    [[nodiscard]] Rect ParentRect() const;
    [[nodiscard]] Geometry Authored() const;
    [[nodiscard]] Geometry Current() const;
    void SetOffsets(Vec2 min, Vec2 max);
    template <class Edit>
    void Change(Edit edit);
    void Place(const Geometry& geometry);
    void Refresh();

    // What content leaves out follows from the rest; see Authored.
    std::optional<Anchors> anchor;
    std::optional<Vec2> pivot;
    Vec2 position;
    std::optional<Vec2> size;
    Edges margins;

    /// Where this last put its object. Any difference from that is a move by someone else.
    Vec2 placedPosition;
    Rect placedRect;
    std::optional<std::uint64_t> placedParent;
    std::array<std::optional<float>, 2> drivenSize;
};

/// A component that belongs to a rectangle.
class UiComponent : public Component {
public:
    [[nodiscard]] UiRect& GetRect() const;

protected:
    /// The rectangle got another size or pivot while this was enabled.
    virtual void OnRectChanged() {}

private:
    friend class UiRect;

    mutable Ref<UiRect> ownRect;
};

}  // namespace tarnex
