#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

/// The flat part of a pose in the world.
struct VTransform {
    VTransform() = default;
    explicit VTransform(const Object& source);

    /// Puts the target at z 0. The scale was read in the world but is written as the local one.
    void Write(Object& target) const;
    [[nodiscard]] std::string ToString() const;

    Vec2 Position;
    float Rotation = 0;
    Vec2 Scale{1, 1};
};

class IVTransform {
public:
    virtual ~IVTransform() = default;
    [[nodiscard]] virtual VTransform Value() const = 0;
};

class IGameObject {
public:
    virtual ~IGameObject() = default;
    [[nodiscard]] virtual Ref<Object> GameObject() const = 0;
};

enum class VTransformMods { Add, Subtract, Multiply, Divide, Set };
TARNEX_ENUM(VTransformMods, Add, Subtract, Multiply, Divide, Set);

[[nodiscard]] float ApplyMod(VTransformMods change, float value, float delta);
[[nodiscard]] Vec2 ApplyMod(VTransformMods change, Vec2 value, Vec2 delta);

template <class T>
struct VTransformMod {
    static void Describe(Type<VTransformMod>& type) {
        type.template Field<&VTransformMod::apply>("apply")
            .template Field<&VTransformMod::delta>("delta")
            .template Field<&VTransformMod::change>("change");
    }

    [[nodiscard]] T Apply(T value) const { return apply ? ApplyMod(change, value, delta) : value; }

    bool apply = false;
    T delta{};
    VTransformMods change = VTransformMods::Add;
};
using VTransformFloatMod = VTransformMod<float>;
using VTransformVectorMod = VTransformMod<Vec2>;

/// Another component's pose, moved, turned or scaled.
class VTransformModifier final : public ZBBehaviour, public IVTransform {
public:
    static void Describe(Type<VTransformModifier>& type);

    [[nodiscard]] VTransform Value() const override;
    Ref<IVTransform> ValidateSource() const;

private:
    void OnValidate() override { ValidateSource(); }

    Ref<Component> source;
    VTransformVectorMod position;
    VTransformFloatMod rotation;
    VTransformVectorMod scale;
};

}  // namespace tarnex
