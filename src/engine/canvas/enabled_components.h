#pragma once

#include "engine/scene/object.h"

namespace tarnex {

/// Visits the object's enabled components that are a `T`. The visitor may add and remove components.
template <class T, class Visitor>
void ForEachEnabled(const Object& object, Visitor visit) {
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component& component = *object.Components()[i];
        if (!component.Enabled()) continue;
        if (void* match = component.CastTo(CastTargetOf<T>())) visit(*static_cast<T*>(match));
    }
}

/// The object's first enabled `T`, or null.
template <class T>
T* FindEnabled(const Object& object) {
    T* found = nullptr;
    ForEachEnabled<T>(object, [&](T& match) { found = found ? found : &match; });
    return found;
}

}  // namespace tarnex
