#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace tarnex {

class Referable;

/// The small record that outlives a Referable for as long as any Ref names it.
struct Anchor {
    Referable* target = nullptr;  ///< Null once the memory is gone.
    std::uint64_t id = 0;
    std::uint32_t holders = 0;
    std::uint32_t pins = 0;
    bool alive = true;
};

/// Anything that a Ref or a Delegate can point at. Objects, components and assets are; a plain class derives from this
/// to become the owner of callbacks. Main thread only.
class Referable {
public:
    Referable() = default;
    Referable(const Referable&) {}
    Referable& operator=(const Referable&) { return *this; }
    virtual ~Referable();

    /// Unique in the process, rising, and never reused.
    [[nodiscard]] std::uint64_t InstanceId() const { return GetAnchor().id; }
    [[nodiscard]] bool IsDestroyed() const { return anchor && !anchor->alive; }
    [[nodiscard]] Anchor& GetAnchor() const { return anchor ? *anchor : MakeAnchor(); }

private:
    Anchor& MakeAnchor() const;

    mutable Anchor* anchor = nullptr;
};

/// The untyped half of Ref.
class RefBase {
public:
    RefBase() = default;
    RefBase(const Referable* target, void* typed) : anchor(target ? &target->GetAnchor() : nullptr), pointer(typed) {
        if (anchor) ++anchor->holders;
    }
    RefBase(const RefBase& other) : RefBase(other, other.pointer) {}
    RefBase(const RefBase& other, void* typed) : anchor(other.anchor), pointer(typed) {
        if (anchor) ++anchor->holders;
    }
    RefBase(RefBase&& other) noexcept
        : anchor(std::exchange(other.anchor, nullptr)), pointer(std::exchange(other.pointer, nullptr)) {}
    RefBase& operator=(RefBase other) noexcept {
        std::swap(anchor, other.anchor);
        std::swap(pointer, other.pointer);
        return *this;
    }
    ~RefBase() {
        if (anchor && --anchor->holders == 0) delete anchor;
    }

    /// True while the target lives.
    explicit operator bool() const { return anchor && anchor->alive; }
    /// True when this was ever pointed at something, whether or not that still lives.
    [[nodiscard]] bool IsSet() const { return anchor != nullptr; }
    [[nodiscard]] std::uint64_t Id() const { return anchor ? anchor->id : 0; }
    /// The living target, or null.
    [[nodiscard]] Referable* Target() const { return *this ? anchor->target : nullptr; }

    /// References compare by identity, also after the target's death. Against nullptr, a dead one is equal.
    friend bool operator==(const RefBase& a, const RefBase& b) { return a.anchor == b.anchor; }
    friend bool operator==(const RefBase& a, std::nullptr_t) { return !a; }
    friend bool operator==(const RefBase& a, const Referable* b) { return b ? a.anchor == &b->GetAnchor() : !a; }
    friend std::strong_ordering operator<=>(const RefBase& a, const RefBase& b) { return a.Id() <=> b.Id(); }

protected:
    void* Follow() const {
        if (!anchor || !anchor->alive) FailToFollow();
        return pointer;
    }
    [[noreturn]] void FailToFollow() const;

    Anchor* anchor = nullptr;
    void* pointer = nullptr;
};

/// A handle that doesn't own its target. It tests false once the target is destroyed, stays usable as a map key, and
/// throws when followed while empty or dead. `T` may be an interface, and may be incomplete where the Ref is declared.
template <class T>
class Ref : public RefBase {
public:
    using Pointee = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(U* target) : RefBase(AsReferable(target), static_cast<T*>(target)) {}
    template <class U>
        requires(!std::is_base_of_v<RefBase, U> && std::is_convertible_v<U*, T*>)
    Ref(U& target) : Ref(&target) {}
    template <class U>
        requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
    Ref(const Ref<U>& other) : RefBase(other, static_cast<T*>(other.Get())) {}

    T* operator->() const { return static_cast<T*>(Follow()); }
    T& operator*() const { return *static_cast<T*>(Follow()); }
    /// The living target, or null. Don't keep it beyond the call.
    [[nodiscard]] T* Get() const { return *this ? static_cast<T*>(pointer) : nullptr; }

    /// The target as another class or interface; empty when it isn't one.
    template <class U>
    [[nodiscard]] Ref<U> As() const {
        return dynamic_cast<U*>(Target());
    }

private:
    template <class U>
    static const Referable* AsReferable(U* target) {
        if constexpr (std::is_base_of_v<Referable, U>) {
            return target;
        } else {
            return dynamic_cast<const Referable*>(target);
        }
    }
};

template <class T>
Ref(T*) -> Ref<T>;

/// Keeps the memory of an object, component or asset valid after its destruction, so that it can still be read, log
/// and raise its events. It doesn't keep the target alive.
template <class T>
class Pin : private RefBase {
public:
    Pin() = default;
    explicit Pin(T* target) : RefBase(target, target) {
        if (anchor) ++anchor->pins;
    }
    explicit Pin(const Ref<T>& target) : Pin(target.Get()) {}
    Pin(const Pin& other) : Pin(other.Get()) {}
    Pin& operator=(Pin other) noexcept {
        std::swap(anchor, other.anchor);
        std::swap(pointer, other.pointer);
        return *this;
    }
    ~Pin() {
        if (anchor) --anchor->pins;
    }

    [[nodiscard]] T* Get() const { return anchor && anchor->target ? static_cast<T*>(pointer) : nullptr; }
    T& operator*() const {
        if (!Get()) FailToFollow();
        return *Get();
    }
    T* operator->() const { return &**this; }
};

template <class T>
inline constexpr bool kIsRef = false;
template <class T>
inline constexpr bool kIsRef<Ref<T>> = true;

}  // namespace tarnex

template <class T>
struct std::hash<tarnex::Ref<T>> {
    std::size_t operator()(const tarnex::Ref<T>& ref) const noexcept { return ref.Id(); }
};
