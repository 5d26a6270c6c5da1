/*
 * Reads a flat pose from an object, writes one back, and works out a pose changed from another
 * component's. A modifier asks its source for a pose, then passes position, rotation and scale
 * through their own mods, which end in ApplyMod. It keeps no result, so a modifier whose source is
 * another modifier computes the whole chain on each call.
 */
#include "utilities/vtransform.h"

namespace tarnex {

VTransform::VTransform(const Object& source)
    : Position(source.Position().XY()), Rotation(source.EulerAngles().z), Scale(source.WorldScale().XY()) {}

void VTransform::Write(Object& target) const {
    target.SetPosition(Position);
    target.SetEulerAngles({0, 0, Rotation});
    target.SetLocalScale({Scale, 1});
}

std::string VTransform::ToString() const { return LogFormatter::Format("[%,%,%]", Position, Rotation, Scale); }

float ApplyMod(VTransformMods change, float value, float delta) {
    switch (change) {
        case VTransformMods::Add: return value + delta;
        case VTransformMods::Subtract: return value - delta;
        case VTransformMods::Multiply: return value * delta;
        case VTransformMods::Divide: return value / delta;
        case VTransformMods::Set: return delta;
    }
    Fail("change is out of range");
}

Vec2 ApplyMod(VTransformMods change, Vec2 value, Vec2 delta) {
    // The axes don't mix: Multiply with delta (2, 1) turns (3, 4) into (6, 4).
    return {ApplyMod(change, value.x, delta.x), ApplyMod(change, value.y, delta.y)};
}

TARNEX_REGISTER(VTransformModifier);

void VTransformModifier::Describe(Type<VTransformModifier>& type) {
    type.Field<&VTransformModifier::source>("source")
        .Field<&VTransformModifier::position>("position")
        .Field<&VTransformModifier::rotation>("rotation")
        .Field<&VTransformModifier::scale>("scale");
}

VTransform VTransformModifier::Value() const {
    Assert(source, "Source was null!");
    VTransform value = ValidateSource()->Value();
    value.Position = position.Apply(value.Position);
    value.Rotation = rotation.Apply(value.Rotation);
    value.Scale = scale.Apply(value.Scale);
    return value;
}

Ref<IVTransform> VTransformModifier::ValidateSource() const {
    // OnValidate comes here too, and there an unset source passes. Value needs one, so it asserts
    // first.
    if (!source) return nullptr;
    Ref<IVTransform> typed = source.As<IVTransform>();
    Assert(typed, "% was not a IVTransform!", source->ObjectName());
    return typed;
}

}  // namespace tarnex
