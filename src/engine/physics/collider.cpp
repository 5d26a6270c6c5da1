/*
 * Keeps each collider's world-space shape in step with its object's pose and tells the
 * `ColliderTree` when it may have changed. Setters of geometry store the value and call `Reshape`,
 * which marks the cached shape as stale and queues the collider. The shape is built again when
 * `WorldShape` is next asked for, through the subclass's `Build`. Geometry changed without
 * `Reshape` would keep its old shape until the pose version differs.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/physics/collider_tree.h"

namespace tarnex {

TARNEX_REGISTER(Collider);
TARNEX_REGISTER(CircleCollider);
TARNEX_REGISTER(BoxCollider);
TARNEX_REGISTER(PolygonCollider);

void Collider::Describe(Type<Collider>& type) {
    type.Field<&Collider::offset>("offset").Field<&Collider::isTrigger>("isTrigger");
}

void Collider::SetOffset(Vec2 value) {
    offset = value;
    Reshape();
}

Bounds Collider::WorldBounds() const {
    const Extent& box = WorldShape().Box();
    // An empty box has its min above its max, which would make inverted bounds.
    return box.Empty() ? Bounds(GetObject().Position().XY(), {}) : Bounds::FromMinMax(box.min, box.max);
}

const ColliderShape& Collider::WorldShape() const {
    const Object& object = GetObject();
    if (builtFor != object.PoseVersion()) {
        builtFor = object.PoseVersion();
        shape.Clear();
        // The offset applies before the object's own transform, so it turns and scales with the
        // object.
        Build(shape, object.LocalToWorld() * Mat4::Translate(offset));
    }
    return shape;
}

void Collider::OnEnable() {
    // Queries sort by identity and hand out references, so the id is made now rather than inside one of them.
    static_cast<void>(InstanceId());
    WatchPose();
    ColliderTree::Main().Queue(*this);
}

void Collider::OnDisable() { ColliderTree::Main().Remove(*this); }

void Collider::OnPoseChanged() {
    // An inactive collider can be skipped, since `OnEnable` queues it when it comes back.
    if (IsActiveAndEnabled()) ColliderTree::Main().Queue(*this);
}

void Collider::Reshape() {
    // The pose version says nothing of a new size or offset; an empty `builtFor` differs from
    // every version and so forces a rebuild.
    builtFor.reset();
    OnPoseChanged();
}

void CircleCollider::Describe(Type<CircleCollider>& type) { type.Field<&CircleCollider::radius>("radius"); }

void CircleCollider::SetRadius(float value) {
    radius = value;
    Reshape();
}

void CircleCollider::Build(ColliderShape& target, const Mat4& toWorld) const {
    const float scale = std::max(toWorld.Column(0).Length(), toWorld.Column(1).Length());
    // A radius of 0.5 under a scale of 2 by 3 becomes 1.5. A zero or negative one leaves the shape
    // empty.
    if (radius * scale > 0) target.SetCircle(toWorld.Translation().XY(), radius * scale);
}

void BoxCollider::Describe(Type<BoxCollider>& type) { type.Field<&BoxCollider::size>("size"); }

void BoxCollider::SetSize(Vec2 value) {
    size = value;
    Reshape();
}

void BoxCollider::Build(ColliderShape& target, const Mat4& toWorld) const { target.AddBox(size, toWorld); }

void PolygonCollider::Describe(Type<PolygonCollider>& type) { type.Field<&PolygonCollider::paths>("paths"); }

void PolygonCollider::SetPathCount(int count) {
    Check(count >= 0, "A collider can't have a negative number of paths.");
    paths.resize(static_cast<std::size_t>(count));
    Reshape();
}

void PolygonCollider::SetPath(int index, std::span<const Vec2> points) {
    if (index == PathCount()) paths.emplace_back();
    At(paths, index) = std::vector(points.begin(), points.end());
    Reshape();
}

void PolygonCollider::RemovePath(int index) {
    // Checked by hand, because `erase` doesn't check its iterator.
    if (index < 0 || index >= PathCount()) FailIndex(index, paths.size());
    paths.erase(paths.begin() + index);
    Reshape();
}

void PolygonCollider::Build(ColliderShape& target, const Mat4& toWorld) const {
    for (const std::vector<Vec2>& path : paths) target.AddPath(path, toWorld);
}

}  // namespace tarnex
