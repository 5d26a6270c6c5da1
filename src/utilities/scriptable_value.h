#pragma once

#include "foundation/zb_behaviour.h"
#include "foundation/zb_scriptable_object.h"

namespace tarnex {

/// An asset that holds one value. A concrete class derives from it and is registered with TARNEX_REGISTER.
template <class T>
class ScriptableValue : public ZBScriptableObject {
public:
    template <class Concrete>
    static void Describe(Type<Concrete>& type) {
        type.template Field<&ScriptableValue::value>("value");
    }

    [[nodiscard]] const T& Value() const { return value; }

private:
    T value{};
};

/// A list of assets or templates.
template <class T>
class ScriptableArray : public ScriptableValue<std::vector<Ref<T>>> {
public:
    /// The first of that name, or none.
    [[nodiscard]] Ref<T> FindByName(std::string_view thingName) const {
        for (const Ref<T>& thing : this->Value()) {
            if (thing && thing->Name() == thingName) return thing;
        }
        return nullptr;
    }
};

class ScriptableLayerMask final : public ScriptableValue<LayerMask> {};

class GameObjectArray final : public ZBScriptableObject {
public:
    static void Describe(Type<GameObjectArray>& type) { type.Field<&GameObjectArray::Objects>("Objects"); }

    std::vector<Ref<Object>> Objects;
};

/// Content is reordered in a text editor, so a plain list does.
template <class T>
using SimpleReorderableList = std::vector<T>;
using Reorderable_GameObject = SimpleReorderableList<Ref<Object>>;

template <class T>
class OneTimeSet {
public:
    [[nodiscard]] const T& Value() const { return value; }
    void SetValue(T first) {
        Check(!set, "Trying to set a OneTimeSet<T> more than once. You are a bad person.");
        set = true;
        value = std::move(first);
    }

private:
    T value{};
    bool set = false;
};

/// On a child object, leads whoever hits the child to the entity's real component. A concrete class derives from it and
/// is registered with TARNEX_REGISTER.
template <class T>
class ComponentProxy : public ZBBehaviour {
public:
    template <class Concrete>
    static void Describe(Type<Concrete>& type) {
        type.template Field<&ComponentProxy::origin>("origin");
    }

    [[nodiscard]] const Ref<T>& Origin() const { return origin; }
    void SetOrigin(Ref<T> value) { origin = std::move(value); }

private:
    Ref<T> origin;
};

}  // namespace tarnex
