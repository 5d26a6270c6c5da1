#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/ref.h"

namespace tarnex {

class TypeInfo;

/// A class or interface that things can be asked to be. Casts to it are remembered per concrete class.
struct CastTarget {
    const std::type_info& id;
    void* (*cast)(Referable*);
    int index;

    [[nodiscard]] std::string Name() const;
    static int NextIndex();
};

template <class T>
const CastTarget& CastTargetOf() {
    static const CastTarget target{typeid(T), [](Referable* from) -> void* { return dynamic_cast<T*>(from); },
                                   CastTarget::NextIndex()};
    return target;
}

/// What the engine owns and content can name: an Object, a Component or an Asset.
class Managed : public Referable {
public:
    Managed() { (void)GetAnchor(); }
    Managed(const Managed&) = delete;
    Managed& operator=(const Managed&) = delete;

    /// The concrete class. Not to be asked from a constructor.
    [[nodiscard]] const TypeInfo& GetType() const { return typeInfo ? *typeInfo : FindType(); }
    /// This as the given class or interface, or null.
    [[nodiscard]] void* CastTo(const CastTarget& target);
    /// Such as "Head (Beacon)", for logs and the console.
    [[nodiscard]] virtual std::string ToString() const = 0;

private:
    friend class Remap;
    const TypeInfo& FindType() const;

    mutable const TypeInfo* typeInfo = nullptr;
    Managed* copy = nullptr;
};

/// While something is being copied, leads from each piece of the source to its counterpart.
class Remap {
public:
    Remap() = default;
    Remap(const Remap&) = delete;
    Remap& operator=(const Remap&) = delete;
    ~Remap();

    void Add(Managed& source, Managed& copy);
    /// The counterpart of the reference's target, or null when that isn't being copied.
    [[nodiscard]] static Managed* CopyOf(const RefBase& source);

private:
    std::vector<Managed*> sources;
};

/// The short name of a class, without namespaces.
[[nodiscard]] std::string ShortTypeName(const std::type_info& id);

}  // namespace tarnex
