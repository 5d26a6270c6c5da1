/*
 * Keeps wired calls as data and turns them into adapters that can run. The base class holds the
 * record and decides when to resolve it; the action and function bases build adapters for stored
 * arguments, and the typed templates build those that take the caller's. A typed `Invoke` boxes
 * its arguments and goes through `DynamicInvoke`, which checks the enabled flag, resolves if
 * needed and calls the adapter.
 */
#pragma once

#include "events/delegate_adapter.h"
#include "events/variant.h"

namespace tarnex {

/// One call that content wires: a target, a member's name, fixed arguments and a delay. It is resolved on first use.
class SerializableDelegate {
public:
    SerializableDelegate() = default;
    /// From the short form of docs/engine.md, which was resolved when it was loaded.
    explicit SerializableDelegate(const WiredCall& call);
    // A copy shares the resolved adapter with its source until a change makes one of them build
    // its own.
    SerializableDelegate(const SerializableDelegate&) = default;
    SerializableDelegate& operator=(const SerializableDelegate&) = default;
    virtual ~SerializableDelegate() = default;

    static void Describe(Type<SerializableDelegate>& type);
    void CopyContent(const SerializableDelegate& from);

    [[nodiscard]] bool Enabled() const { return enabled; }
    // This needs no update, because `DynamicInvoke` reads the flag at each call. `GetDelegate`
    // doesn't look at it, so code that takes the adapter from there has to check for itself.
    void SetEnabled(bool value) { enabled = value; }
    // The described field can be filled without `SetDelay`, so a negative value is raised to 0
    // here as well.
    [[nodiscard]] float Delay() const { return std::max(delay, 0.0F); }
    void SetDelay(float value);
    [[nodiscard]] const Ref<Managed>& Object() const { return object; }
    void SetObject(const Ref<Managed>& value);
    /// Empty, or beginning with "!", switches the call off.
    [[nodiscard]] const std::string& MemberName() const { return memberName; }
    void SetMemberName(std::string value);
    [[nodiscard]] const std::vector<Variant>& Arguments() const { return arguments; }
    void SetArguments(std::vector<Variant> value);
    [[nodiscard]] bool UseCachedArguments() const { return useCachedArguments; }
    void SetUseCachedArguments(bool value);

    void Initialize();
    [[nodiscard]] std::shared_ptr<DelegateAdapter> GetDelegate();
    /// None, and no call, when disabled or unresolved.
    Any DynamicInvoke(std::span<const Any> args);

    /// The method whose parameters are exactly of the stored arguments' types.
    [[nodiscard]] const MethodInfo* GetMethodInfo() const;
    // `object` must be set. The stored arguments play no part in this lookup.
    [[nodiscard]] const FieldInfo* GetFieldInfo() const { return object->GetType().FindField(memberName); }
    [[nodiscard]] const PropertyInfo* GetPropertyInfo() const { return object->GetType().FindProperty(memberName); }
    [[nodiscard]] MemberInfo GetMemberInfo() const;
    [[nodiscard]] std::vector<Any> GetArgumentValues() const;
    [[nodiscard]] bool IsSwitchedOff() const { return memberName.empty() || memberName.starts_with('!'); }

protected:
    /// Calls with the stored arguments.
    [[nodiscard]] virtual std::shared_ptr<DelegateAdapter> ConstructAdapter() const { return nullptr; }
    /// Calls with the caller's arguments.
    [[nodiscard]] virtual std::shared_ptr<DelegateAdapter> GetAdapter() const { return nullptr; }

private:
    void Retarget();

    std::string typeName;
    bool enabled = true;
    float delay = 0;
    Ref<Managed> object;
    std::string memberName;
    std::vector<Variant> arguments;
    bool useCachedArguments = false;
    // When set, it is used in place of a search; null makes `GetMethodInfo` search by name and
    // argument types.
    const MethodInfo* loadedMethod = nullptr;
    std::shared_ptr<DelegateAdapter> adapter;
    // Starts true so that the first use resolves, and falls only once an adapter exists.
    bool needsUpdate = true;
};

class SerializableActionBase : public SerializableDelegate {
public:
    SerializableActionBase() = default;
    // Gives an untyped record a signature; the resolved method comes along with the copy.
    explicit SerializableActionBase(const SerializableDelegate& record) : SerializableDelegate(record) {}

protected:
    [[nodiscard]] std::shared_ptr<DelegateAdapter> ConstructAdapter() const override;
};

template <class... Args>
class SerializableAction final : public SerializableActionBase {
public:
    using SerializableActionBase::SerializableActionBase;

    void Invoke(Args... args) { DynamicInvoke(std::array<Any, sizeof...(Args)>{Any::From(args)...}); }
    void LoadContent(const Json& json, const LoadContext& context) {
        // Naming the base here means that the record is read alike for every signature.
        LoadValue<SerializableDelegate>(*this, json, context);
    }

private:
    [[nodiscard]] std::shared_ptr<DelegateAdapter> GetAdapter() const override {
        return ActionAdapter<Args...>::Create(Object(), GetMethodInfo(), Delay());
    }
};

class SerializableFunctionBase : public SerializableDelegate {
protected:
    [[nodiscard]] std::shared_ptr<DelegateAdapter> ConstructAdapter() const override;
};

template <class TResult, class... Args>
class SerializableFunction final : public SerializableFunctionBase {
public:
    TResult Invoke(Args... args) {
        const Any result = DynamicInvoke(std::array<Any, sizeof...(Args)>{Any::From(args)...});
        // None, as from a disabled call, becomes a default value, such as 0 for an int.
        return result.IsNone() ? TResult() : result.As<TResult>();
    }
    void LoadContent(const Json& json, const LoadContext& context) {
        LoadValue<SerializableDelegate>(*this, json, context);
    }

private:
    [[nodiscard]] std::shared_ptr<DelegateAdapter> GetAdapter() const override {
        // A field or property can supply a value only when there are no parameters.
        // `GetMemberInfo` fails if nothing matches, while a null from `GetMethodInfo` gives an
        // empty member.
        const MemberInfo member = sizeof...(Args) == 0 ? GetMemberInfo() : GetMethodInfo();
        return std::make_shared<FuncAdapter<TResult, Args...>>(Object(), member);
    }
};

}  // namespace tarnex
