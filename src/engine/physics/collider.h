#pragma once

#include <span>
#include <vector>

#include "engine/physics/collider_shape.h"
#include "engine/scene/object.h"

namespace tarnex {

/// An area that `Physics` queries find, on its object's layer, while it is enabled on an active object. Nothing moves
/// or pushes it.
class Collider : public Component {
public:
    static void Describe(Type<Collider>& type);

    [[nodiscard]] Vec2 Offset() const { return offset; }
    void SetOffset(Vec2 value);
    /// A mark for the game: queries find triggers like any other collider.
    [[nodiscard]] bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool value) { isTrigger = value; }

    /// Flat, at depth 0. Without any area it is the object's position.
    [[nodiscard]] Bounds WorldBounds() const;
    [[nodiscard]] const ColliderShape& WorldShape() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnPoseChanged() override;

    void Reshape();
    /// Fills an empty shape. `toWorld` includes the offset.
    virtual void Build(ColliderShape& target, const Mat4& toWorld) const = 0;

private:
    friend class ColliderTree;

    Vec2 offset;
    bool isTrigger = false;

    mutable ColliderShape shape;
    /// The pose version that `shape` was built for.
    mutable std::optional<std::uint32_t> builtFor;
    std::optional<int> treeLeaf;
    /// The layer whose tree holds `treeLeaf`.
    int treeLayer = 0;
    bool queued = false;
};

/// Stays round under uneven scale, by taking the larger axis.
class CircleCollider : public Collider {
public:
    static void Describe(Type<CircleCollider>& type);

    [[nodiscard]] float Radius() const { return radius; }
    void SetRadius(float value);

private:
    void Build(ColliderShape& target, const Mat4& toWorld) const override;

    float radius = 0.5f;
};

class BoxCollider : public Collider {
public:
    static void Describe(Type<BoxCollider>& type);

    [[nodiscard]] Vec2 Size() const { return size; }
    void SetSize(Vec2 value);

private:
    void Build(ColliderShape& target, const Mat4& toWorld) const override;

    Vec2 size{1, 1};
};

/// Closed paths of any form and winding. A path inside another is a hole.
class PolygonCollider : public Collider {
public:
    static void Describe(Type<PolygonCollider>& type);

    [[nodiscard]] int PathCount() const { return static_cast<int>(paths.size()); }
    void SetPathCount(int count);
    [[nodiscard]] const std::vector<Vec2>& Path(int index) const { return At(paths, index); }
    /// An index of `PathCount()` adds a path.
    void SetPath(int index, std::span<const Vec2> points);
    void RemovePath(int index);

private:
    void Build(ColliderShape& target, const Mat4& toWorld) const override;

    std::vector<std::vector<Vec2>> paths;
};

}  // namespace tarnex
