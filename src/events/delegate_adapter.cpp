/*
 * Lets a callback or a reflected member be called through one adapter with loosely typed
 * arguments. `Bind` settles what is called: a callback, a method, a property's accessor or a
 * field. For members it also checks the signature, so `CallMember` can tell a field's read from
 * its write by the argument count alone. The two functions at the end build adapters that carry
 * their arguments with them.
 */
#include "events/delegate_adapter.h"

namespace tarnex {
namespace {

constexpr std::size_t kMaxArguments = 4;

// An unknown type on either side passes. Otherwise the kinds must agree: a reference may be of a
// derived type, strings always match, and anything else needs the very same type, with no
// conversion between numbers.
bool Passes(const ValueType* given, const ValueType* wanted) {
    if (!given || !wanted) return true;
    if (given->kind != wanted->kind) return false;
    if (wanted->referent) return DerivesFrom(given->referent->id, wanted->referent->id);
    return wanted->kind == ValueKind::String || given->id == wanted->id;
}

/// Calls `make` with the values as separate arguments.
template <class Make, class... Taken>
std::shared_ptr<DelegateAdapter> Spread(std::span<const Any> values, Make make, const Taken&... taken) {
    // Each step moves one value into the pack: two values recurse twice and end in
    // `make(values[0], values[1])`. The constant ends the recursion at compile time. Values beyond
    // it would be dropped, so callers check the count first.
    if constexpr (sizeof...(Taken) < kMaxArguments) {
        if (values.size() > sizeof...(Taken)) return Spread(values, make, taken..., values[sizeof...(Taken)]);
    }
    return make(taken...);
}

}  // namespace

std::string_view DelegateAdapter::MethodName() const {
    if (binding.field) return binding.field->name;
    const auto* target = dynamic_cast<const Managed*>(Target().Target());
    // A bound method is used directly; otherwise the target's type is searched by key, which needs
    // a target that is `Managed`.
    const MethodInfo* method = binding.method || !target ? binding.method : target->GetType().FindMethod(Method());
    return method ? method->name : "(unnamed)";
}

bool DelegateAdapter::operator==(const DelegateAdapter& other) const {
    // A field binding never gets a method key, so comparing targets and keys would make two fields
    // of one object look equal.
    if (binding.field || other.binding.field) return this == &other;
    if (binding.callback && other.binding.callback) return binding.callback->SameAs(*other.binding.callback);
    return Target() == other.Target() && Method() == other.Method();
}

// Uses only the first word of the key, so different methods may share a hash and `operator==` has
// to tell them apart.
std::size_t DelegateAdapter::GetHashCode() const { return Target().Id() * 31 + Method().words[0]; }

void DelegateAdapter::Bind(const DelegateBase& callback) {
    Check(!callback.IsEmpty(), "An adapter needs a callback.");
    // Only the callback's address is kept, so it has to outlive the binding and stay where it is.
    binding = {.target = callback.Target(), .key = callback.Key(), .callback = &callback};
}

void DelegateAdapter::Bind(const Ref<Managed>& obj, MemberInfo member, std::span<const ValueType* const> arguments,
                           const ValueType* result, bool isFunction) {
    binding = {.target = obj, .object = obj, .method = member.method, .field = member.field};
    if (member.field) {
        const ValueType* held = &member.field->GetValueType();
        // The direction turns with the use: a function reads the field, so the field must pass as
        // the result, while an action writes it, so its one argument must pass as the field.
        Check(isFunction ? arguments.empty() && Passes(held, result)
                         : arguments.size() == 1 && Passes(arguments[0], held),
              "Cannot create a delegate for MemberInfo provided.");
        return;
    }
    if (member.property) {
        const std::optional<MethodInfo>& accessor = isFunction ? member.property->getter : member.property->setter;
        // Points into the property's own description, which therefore has to outlive the binding.
        binding.method = accessor ? &*accessor : nullptr;
    }
    Check(binding.method, "There is no such method to bind.");
    // An action ignores whatever the method returns. The parameters must match in number as well
    // as type.
    const bool resultFits = !isFunction || Passes(binding.method->result, result);
    Check(resultFits && std::ranges::equal(arguments, binding.method->parameters, Passes),
          "The method " + std::string(binding.method->name) + " doesn't fit the callback's signature.");
    binding.key = binding.method->key;
}

Any DelegateAdapter::CallMember(std::span<const Any> args) const {
    // A binding that can't be invoked gives an empty value instead of failing.
    if (!IsInvokable()) return {};
    if (binding.method) return binding.method->Invoke(binding.object.Get(), args);
    if (args.empty()) return binding.field->Get(*binding.object);
    binding.field->Set(*binding.object, args.front());
    return {};
}

// Surplus arguments are accepted. Only the first is compared with its type, and a misfit is logged
// without stopping the call. With `logMisfit` set, `types` must not be empty.
void DelegateAdapter::RequireArguments(std::span<const Any> args, std::span<const ValueType* const> types,
                                       bool logMisfit) {
    Check(args.size() >= types.size(), "Too few arguments for a callback.");
    if (logMisfit && types[0] && !args[0].Fits(*types[0])) {
        ZBLog::LogError("Unable to cast % to %", args[0], types[0]->Name());
    }
}

std::shared_ptr<DelegateAdapter> CreateCachedAction(const Ref<Managed>& obj, const MethodInfo* methodInfo, float delay,
                                                    std::span<const Any> arguments) {
    Check(arguments.size() <= kMaxArguments, "Out of range: Arguments.Length");
    // Runs before the check so that the log names the object and method for each null argument.
    for (const Any& argument : arguments) {
        if (argument.IsNone()) ZBLog::LogWarning("Argument null in %, %", obj, methodInfo ? methodInfo->name : "");
    }
    Check(std::ranges::none_of(arguments, &Any::IsNone), "A stored argument is null.");
    return Spread(arguments, [&]<class... Values>(const Values&... values) -> std::shared_ptr<DelegateAdapter> {
        // A delay of about zero gets the plain adapter. The values are all `Any`, so only their
        // number decides the template's arguments.
        if (Approximately(delay, 0))
            return std::make_shared<CachedActionAdapter<Values...>>(obj, methodInfo, values...);
        return std::make_shared<DelayedCachedActionAdapter<Values...>>(obj, methodInfo, delay, values...);
    });
}

std::shared_ptr<DelegateAdapter> CreateCachedFunc(const Ref<Managed>& obj, const MethodInfo* methodInfo,
                                                  std::span<const Any> arguments) {
    Check(arguments.size() <= kMaxArguments, "Out of range: argumentTypes.Length");
    return Spread(arguments, [&]<class... Values>(const Values&... values) -> std::shared_ptr<DelegateAdapter> {
        // The result type is `Any` because the method's real one is known only at run time. Null
        // arguments are passed on here, unlike in `CreateCachedAction`.
        return std::make_shared<CachedFuncAdapter<Any, Values...>>(obj, methodInfo, values...);
    });
}

}  // namespace tarnex
