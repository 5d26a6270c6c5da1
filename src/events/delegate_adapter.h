#pragma once

#include <memory>

#include "events/task_scheduler.h"

namespace tarnex {

/// A method, a field or a property of a described class; empty when none is set.
struct MemberInfo {
    MemberInfo(const MethodInfo* method = nullptr) : method(method) {}
    MemberInfo(const FieldInfo* field) : field(field) {}
    MemberInfo(const PropertyInfo* property) : property(property) {}

    const MethodInfo* method = nullptr;
    const FieldInfo* field = nullptr;
    const PropertyInfo* property = nullptr;
};

/// The run-time form of a callback, whether content wired it or code made it. It calls only while its target lives,
/// and two are equal when their target and method are, whatever their delays and fixed values.
class DelegateAdapter : public std::enable_shared_from_this<DelegateAdapter> {
public:
    virtual ~DelegateAdapter() = default;

    [[nodiscard]] const RefBase& Target() const { return binding.target; }
    [[nodiscard]] const FunctionKey& Method() const { return binding.key; }
    [[nodiscard]] std::string_view MethodName() const;
    [[nodiscard]] bool IsInvokable() const { return !Target().IsSet() || Target(); }

    /// Surplus arguments are ignored.
    virtual Any DynamicInvoke(std::span<const Any> args) = 0;

    bool operator==(const DelegateAdapter& other) const;
    [[nodiscard]] std::size_t GetHashCode() const;

protected:
    /// A null type stands for a parameter or result whose type is known only at run time.
    void Bind(const Ref<Managed>& obj, MemberInfo member, std::span<const ValueType* const> arguments,
              const ValueType* result, bool isFunction);
    void Bind(const DelegateBase& callback);
    [[nodiscard]] bool CallsMember() const { return binding.method || binding.field; }
    Any CallMember(std::span<const Any> args) const;

    static void RequireArguments(std::span<const Any> args, std::span<const ValueType* const> types, bool logMisfit);

    template <class T>
    static const ValueType* TypeOrAny() {
        if constexpr (std::is_same_v<T, Any>) {
            return nullptr;
        } else {
            return &ValueTypeOf<T>();
        }
    }

private:
    struct Binding {
        RefBase target;
        FunctionKey key;
        Ref<Managed> object;
        const MethodInfo* method = nullptr;
        const FieldInfo* field = nullptr;
        const DelegateBase* callback = nullptr;
    };

    Binding binding;
};

/// What actions and functions share.
template <class R, class... Args>
class TypedAdapter : public DelegateAdapter {
public:
    TypedAdapter() = default;
    explicit TypedAdapter(Delegate<R(Args...)> del) : callback(std::move(del)) { Bind(callback); }
    /// Throws when the member doesn't fit the signature.
    TypedAdapter(const Ref<Managed>& obj, MemberInfo member) {
        Bind(obj, member, ArgumentTypes(), TypeOrAny<R>(), !std::is_void_v<R>);
    }
    TypedAdapter(const TypedAdapter&) = delete;

    virtual R Invoke(Args... args) { return Call(args...); }

    Any DynamicInvoke(std::span<const Any> args) override {
        RequireArguments(args, ArgumentTypes(), std::is_void_v<R> && sizeof...(Args) == 1);
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            return General([&] { return Invoke(args[I].template As<std::remove_cvref_t<Args>>()...); });
        }(std::index_sequence_for<Args...>());
    }

protected:
    R Call(const Args&... args) const {
        if (!CallsMember()) return callback(args...);
        const std::array<Any, sizeof...(Args)> values{Any::From<std::remove_cvref_t<Args>>(args)...};
        [[maybe_unused]] const Any result = CallMember(values);
        if constexpr (!std::is_void_v<R>) return result.IsNone() ? R() : result.template As<R>();
    }

    template <class F>
    static Any General(F call) {
        if constexpr (std::is_void_v<R>) {
            call();
            return {};
        } else {
            return Any::From<R>(call());
        }
    }

    /// Runs `call` later, and keeps this adapter, which must be held by a shared_ptr, until then.
    template <class F>
    void Schedule(float delay, F call) {
        TaskScheduler::Instance()->Wait(delay, Callback<>::Unowned([held = shared_from_this(), call] { call(); }));
    }

private:
    static std::array<const ValueType*, sizeof...(Args)> ArgumentTypes() {
        return {TypeOrAny<std::remove_cvref_t<Args>>()...};
    }

    Delegate<R(Args...)> callback;
};

template <class... Args>
class ActionAdapter : public TypedAdapter<void, Args...> {
public:
    using TypedAdapter<void, Args...>::TypedAdapter;

    /// A plain adapter, or a delayed one when the delay isn't zero.
    static std::shared_ptr<DelegateAdapter> Create(const Ref<Managed>& obj, const MethodInfo* info, float delay);
};

template <class TResult, class... Args>
class FuncAdapter : public TypedAdapter<TResult, Args...> {
public:
    using TypedAdapter<TResult, Args...>::TypedAdapter;
};

template <class... Args>
class DelayedActionAdapter final : public ActionAdapter<Args...> {
public:
    DelayedActionAdapter(Callback<Args...> del, float delay) : ActionAdapter<Args...>(std::move(del)), delay(delay) {}
    DelayedActionAdapter(const Ref<Managed>& obj, MemberInfo member, float delay)
        : ActionAdapter<Args...>(obj, member), delay(delay) {}

    void Invoke(Args... args) override {
        this->Schedule(delay, [this, args...] { this->Call(args...); });
    }

private:
    float delay;
};

/// Calls with the values it was made with, and ignores those of the call.
template <class... Args>
class CachedActionAdapter : public ActionAdapter<Args...> {
public:
    explicit CachedActionAdapter(Callback<Args...> del, Args... values)
        : ActionAdapter<Args...>(std::move(del)), arguments(values...) {}
    CachedActionAdapter(const Ref<Managed>& obj, MemberInfo member, Args... values)
        : ActionAdapter<Args...>(obj, member), arguments(values...) {}

    virtual void InvokeCached() {
        std::apply([this](const Args&... values) { this->Call(values...); }, arguments);
    }
    void Invoke(Args...) final { InvokeCached(); }
    Any DynamicInvoke(std::span<const Any>) final {
        InvokeCached();
        return {};
    }

private:
    std::tuple<Args...> arguments;
};

template <class... Args>
class DelayedCachedActionAdapter final : public CachedActionAdapter<Args...> {
public:
    DelayedCachedActionAdapter(Callback<Args...> del, float delay, Args... values)
        : CachedActionAdapter<Args...>(std::move(del), values...), delay(delay) {}
    DelayedCachedActionAdapter(const Ref<Managed>& obj, MemberInfo member, float delay, Args... values)
        : CachedActionAdapter<Args...>(obj, member, values...), delay(delay) {}

    void InvokeCached() override {
        this->Schedule(delay, [this] { CachedActionAdapter<Args...>::InvokeCached(); });
    }

private:
    float delay;
};

/// `DynamicInvoke` uses the fixed values; `Invoke` uses those of the call.
template <class TResult, class... Args>
class CachedFuncAdapter final : public FuncAdapter<TResult, Args...> {
public:
    explicit CachedFuncAdapter(Delegate<TResult(Args...)> del, Args... values)
        : FuncAdapter<TResult, Args...>(std::move(del)), arguments(values...) {}
    CachedFuncAdapter(const Ref<Managed>& obj, MemberInfo member, Args... values)
        : FuncAdapter<TResult, Args...>(obj, member), arguments(values...) {}

    TResult InvokeCached() {
        return std::apply([this](const Args&... values) { return this->Call(values...); }, arguments);
    }
    Any DynamicInvoke(std::span<const Any>) override { return Any::From<TResult>(InvokeCached()); }

private:
    std::tuple<Args...> arguments;
};

template <class... Args>
std::shared_ptr<DelegateAdapter> ActionAdapter<Args...>::Create(const Ref<Managed>& obj, const MethodInfo* info,
                                                                float delay) {
    if (Approximately(delay, 0)) return std::shared_ptr<DelegateAdapter>(new ActionAdapter(obj, info));
    return std::shared_ptr<DelegateAdapter>(new DelayedActionAdapter<Args...>(obj, info, delay));
}

// The factories for up to four stored values, whose types are known only at run time.
std::shared_ptr<DelegateAdapter> CreateCachedAction(const Ref<Managed>& obj, const MethodInfo* methodInfo, float delay,
                                                    std::span<const Any> arguments);
std::shared_ptr<DelegateAdapter> CreateCachedFunc(const Ref<Managed>& obj, const MethodInfo* methodInfo,
                                                  std::span<const Any> arguments);

}  // namespace tarnex
