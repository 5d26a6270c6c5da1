#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "base/error.h"
#include "engine/scene/ref.h"

namespace tarnex {

class Sequence;

/// What tells one function from another: the bytes of its pointer.
struct FunctionKey {
    std::array<std::uintptr_t, 2> words{};

    template <class F>
    static FunctionKey Of(const F& function) {
        static_assert(sizeof(F) <= sizeof(words));
        FunctionKey key;
        if constexpr (!std::is_empty_v<F>)
            std::memcpy(key.words.data(), static_cast<const void*>(&function), sizeof(F));
        return key;
    }
    bool operator==(const FunctionKey&) const = default;
};

/// The untyped half of Delegate.
class DelegateBase {
public:
    /// True when there is a function and its owner, if it has one, lives.
    explicit operator bool() const { return thunk && (!owner.IsSet() || owner); }
    [[nodiscard]] bool IsEmpty() const { return !thunk; }
    [[nodiscard]] const RefBase& Target() const { return owner; }
    /// Equal to `MethodInfo::key` when this calls that method.
    [[nodiscard]] const FunctionKey& Key() const { return key; }
    [[nodiscard]] bool SameAs(const DelegateBase& other) const;

protected:
    RefBase owner;
    FunctionKey key;
    void* self = nullptr;           ///< For a method: the object to call it on.
    std::shared_ptr<void> closure;  ///< For a lambda that doesn't fit into `key`.
    void (*thunk)() = nullptr;
};

template <class Signature>
class Delegate;

/// A callback with an owner: `{this, &Turret::OnHit}` or `{this, [this, damage] { ... }}`. It is skipped once the owner
/// is gone, and two are equal when they call the same function for the same owner. The function may take all of the
/// arguments or none.
template <class R, class... Args>
class Delegate<R(Args...)> : public DelegateBase {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    /// A free function or a lambda that captures nothing.
    template <class F>
        requires((std::is_pointer_v<F> || std::is_empty_v<F>) &&
                 (std::is_invocable_v<F&, Args...> || std::is_invocable_v<F&>))
    Delegate(F function) {
        Store(function);
    }

    template <class T, class F>
        requires(std::is_member_function_pointer_v<F> || std::is_invocable_v<F&, Args...> || std::is_invocable_v<F&>)
    Delegate(T* target, F function) {
        static_assert(std::is_polymorphic_v<T>, "The owner of a callback must derive from Referable.");
        Check(target, "A callback needs an owner.");
        auto* mutableTarget = const_cast<std::remove_const_t<T>*>(target);
        owner = Ref<std::remove_const_t<T>>(mutableTarget);
        if constexpr (std::is_member_function_pointer_v<F>) {
            key = FunctionKey::Of(function);
            self = mutableTarget;
            SetThunk(&CallMethod<T, F>);
        } else {
            Store(std::move(function));
        }
    }

    template <class T, class F>
        requires(std::is_member_function_pointer_v<F> || std::is_invocable_v<F&, Args...> || std::is_invocable_v<F&>)
    Delegate(const Ref<T>& target, F function) : Delegate(&*target, std::move(function)) {}

    /// For a lambda whose captures are all values, or outlive the callback for certain.
    template <class F>
    static Delegate Unowned(F function) {
        Delegate made;
        made.Store(std::move(function));
        return made;
    }

    /// Does nothing, and gives the default value, when empty or when the owner is gone.
    R operator()(Args... args) const {
        if (!*this) return R();
        return reinterpret_cast<Thunk>(thunk)(*this, std::forward<Args>(args)...);
    }

    bool operator==(const Delegate& other) const { return SameAs(other); }

private:
    using Thunk = R (*)(const Delegate&, Args&&...);

    void SetThunk(Thunk typed) { thunk = reinterpret_cast<void (*)()>(typed); }

    template <class F>
    void Store(F function) {
        if constexpr (std::is_trivially_copyable_v<F> && sizeof(F) <= sizeof(key) &&
                      (std::is_invocable_v<const F&, Args...> || std::is_invocable_v<const F&>)) {
            key = FunctionKey::Of(function);
            SetThunk(&CallSmall<F>);
        } else {
            closure = std::shared_ptr<void>(static_cast<void*>(new F(std::move(function))), Deleter{&Delete<F>});
            key = FunctionKey::Of(closure.get());
            SetThunk(&CallClosure<F>);
        }
    }

    using Deleter = void (*)(void*);
    template <class F>
    static void Delete(void* function) {
        delete static_cast<F*>(function);
    }

    template <class T, class F>
    static R CallMethod(const Delegate& delegate, Args&&... args) {
        F method;
        std::memcpy(&method, delegate.key.words.data(), sizeof(F));
        T* target = static_cast<T*>(delegate.self);
        if constexpr (std::is_invocable_v<F, T*, Args...>) {
            RefuseSequence<std::invoke_result_t<F, T*, Args...>>();
            return static_cast<R>((target->*method)(std::forward<Args>(args)...));
        } else {
            RefuseSequence<std::invoke_result_t<F, T*>>();
            return static_cast<R>((target->*method)());
        }
    }

    // Both run on a copy, since a callback may overwrite the delegate that holds it.
    template <class F>
    static R CallSmall(const Delegate& delegate, Args&&... args) {
        alignas(FunctionKey) std::byte copy[sizeof(FunctionKey)];
        std::memcpy(copy, delegate.key.words.data(), sizeof(copy));
        return Call(*std::launder(reinterpret_cast<const F*>(copy)), std::forward<Args>(args)...);
    }
    template <class F>
    static R CallClosure(const Delegate& delegate, Args&&... args) {
        const std::shared_ptr<void> held = delegate.closure;
        return Call(*static_cast<F*>(held.get()), std::forward<Args>(args)...);
    }

    template <class F>
    static R Call(F& function, Args&&... args) {
        if constexpr (std::is_invocable_v<F&, Args...>) {
            RefuseSequence<std::invoke_result_t<F&, Args...>>();
            return static_cast<R>(function(std::forward<Args>(args)...));
        } else {
            RefuseSequence<std::invoke_result_t<F&>>();
            return static_cast<R>(function());
        }
    }

    template <class Result>
    static constexpr void RefuseSequence() {
        static_assert(!std::is_void_v<R> || !std::is_same_v<Result, Sequence>, "The sequence would never be started.");
    }
};

template <class... Args>
using Callback = Delegate<void(Args...)>;

/// Logs the exception that is being handled. Call it only from a catch block.
void LogCurrentException(std::string_view context = {}) noexcept;

/// A list of callbacks. A fire calls those that were subscribed when it began, allocates nothing, and survives the
/// signal's own destruction. Subscribers whose owner is gone drop out by themselves.
template <class... Args>
class Signal {
public:
    using Handler = Callback<Args...>;

    void Add(Handler handler);
    template <class Owner, class F>
    void Add(const Owner& owner, F function) {
        Add(Handler(owner, std::move(function)));
    }
    /// Removes the first equal subscriber.
    void Remove(const Handler& handler);
    template <class Owner, class F>
    void Remove(const Owner& owner, F function) {
        Remove(Handler(owner, std::move(function)));
    }
    void operator+=(Handler handler) { Add(std::move(handler)); }
    void operator-=(const Handler& handler) { Remove(handler); }
    void Clear() { handlers.reset(); }

    [[nodiscard]] bool IsEmpty() const { return !handlers || handlers->empty(); }

    /// A subscriber's exception ends the fire and reaches the caller.
    void Fire(Args... args) const {
        ForEach([&](const Handler& handler) { handler(args...); });
    }
    /// A subscriber's exception is logged and the others still run.
    void FireIsolated(Args... args) const {
        ForEach([&](const Handler& handler) {
            try {
                handler(args...);
            } catch (...) {
                LogCurrentException();
            }
        });
    }
    template <class Visitor>
    void ForEach(Visitor visit) const {
        if (const std::shared_ptr<List> snapshot = handlers) {
            for (const Handler& handler : *snapshot) visit(handler);
        }
    }

private:
    using List = std::vector<Handler>;

    List& Edit();

    std::shared_ptr<List> handlers;
};

// Defined outside the class, so that the most common signal, the one without arguments, is compiled once.
template <class... Args>
void Signal<Args...>::Add(Handler handler) {
    if (handler.IsEmpty()) return;
    List& list = Edit();
    if (list.size() == list.capacity()) std::erase_if(list, [](const Handler& old) { return !old; });
    list.push_back(std::move(handler));
}

template <class... Args>
void Signal<Args...>::Remove(const Handler& handler) {
    if (!handlers) return;
    List& list = Edit();
    if (auto found = std::find(list.begin(), list.end(), handler); found != list.end()) list.erase(found);
}

template <class... Args>
auto Signal<Args...>::Edit() -> List& {
    if (!handlers) {
        handlers = std::make_shared<List>();
    } else if (handlers.use_count() > 1) {
        handlers = std::make_shared<List>(*handlers);
    }
    return *handlers;
}

extern template class Signal<>;

}  // namespace tarnex
