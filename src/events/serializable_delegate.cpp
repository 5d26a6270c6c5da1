/*
 * Edits and resolves one wired call. The setters change the stored description and mark it stale,
 * and `Initialize` later turns it into the adapter that `DynamicInvoke` calls. A change to target,
 * name or arguments can select another method, so it also drops `loadedMethod`; a new delay or
 * argument mode only asks for a new adapter.
 */
#include "events/serializable_delegate.h"

namespace tarnex {

// `call.method` must not be null, as its parameters are read here. A method without parameters
// takes the cached path, which ignores what the caller passes. The method is kept because a search
// could miss it: with one parameter and no stored arguments, `GetMethodInfo` would find no match.
SerializableDelegate::SerializableDelegate(const WiredCall& call)
    : enabled(call.enabled),
      delay(call.delay),
      object(call.target),
      memberName(call.member),
      useCachedArguments(call.arguments || call.method->parameters.empty()),
      loadedMethod(call.method) {
    if (call.arguments) arguments.assign(call.arguments->begin(), call.arguments->end());
}

void SerializableDelegate::Describe(Type<SerializableDelegate>& type) {
    type.Field<&SerializableDelegate::typeName>("_typeName")
        .Field<&SerializableDelegate::enabled>("_enabled")
        .Field<&SerializableDelegate::delay>("_delay")
        .Field<&SerializableDelegate::object>("_object")
        .Field<&SerializableDelegate::memberName>("_memberName")
        .Field<&SerializableDelegate::arguments>("_arguments")
        .Field<&SerializableDelegate::useCachedArguments>("_useCachedArguments");
}

void SerializableDelegate::CopyContent(const SerializableDelegate& from) {
    CopyFields(this, &from, RecordType<SerializableDelegate>());
    // `loadedMethod` is not a described field, so it is copied by hand. The old adapter stays
    // until the flag makes `Initialize` replace it.
    loadedMethod = from.loadedMethod;
    needsUpdate = true;
}

void SerializableDelegate::Retarget() {
    loadedMethod = nullptr;
    needsUpdate = true;
}

void SerializableDelegate::SetDelay(float value) {
    // A value of -2 becomes 0. The delay is handed over when an adapter is built, hence the
    // update.
    delay = Clamp(value, 0, kMaxFloat);
    needsUpdate = true;
}

void SerializableDelegate::SetObject(const Ref<Managed>& value) {
    if (value.Get() == object.Get()) return;
    object = value;
    Retarget();
}

void SerializableDelegate::SetMemberName(std::string value) {
    if (value == memberName) return;
    memberName = std::move(value);
    Retarget();
}

void SerializableDelegate::SetArguments(std::vector<Variant> value) {
    arguments = std::move(value);
    Retarget();
}

void SerializableDelegate::SetUseCachedArguments(bool value) {
    // `|=` keeps an update that is already pending when the value doesn't change.
    needsUpdate |= std::exchange(useCachedArguments, value) != value;
}

void SerializableDelegate::Initialize() {
    if (!needsUpdate || !object || IsSwitchedOff()) return;
    adapter = useCachedArguments ? ConstructAdapter() : GetAdapter();
    // Without an adapter the flag stays up, so the next use tries again.
    needsUpdate = !adapter;
}

std::shared_ptr<DelegateAdapter> SerializableDelegate::GetDelegate() {
    Initialize();
    return adapter;
}

Any SerializableDelegate::DynamicInvoke(std::span<const Any> args) {
    if (!enabled) return {};
    const std::shared_ptr<DelegateAdapter> resolved = GetDelegate();
    return needsUpdate ? Any() : resolved->DynamicInvoke(args);
}

const MethodInfo* SerializableDelegate::GetMethodInfo() const {
    if (loadedMethod) return loadedMethod;
    const auto selects = [](const Variant& argument, const ValueType* type) { return argument.Selects(*type); };
    for (const MethodInfo* method : object->GetType().FindMethods(memberName)) {
        // The counts must agree as well: two stored arguments never select a method with one
        // parameter.
        if (std::ranges::equal(arguments, method->parameters, selects)) return method;
    }
    return nullptr;
}

MemberInfo SerializableDelegate::GetMemberInfo() const {
    if (const MethodInfo* method = GetMethodInfo()) return method;
    if (const FieldInfo* field = GetFieldInfo()) return field;
    if (const PropertyInfo* property = GetPropertyInfo()) return property;
    Fail("Could not retrieve MemberInfo.");
}

std::vector<Any> SerializableDelegate::GetArgumentValues() const {
    std::vector<Any> values;
    for (const Variant& argument : arguments) values.push_back(argument.Value());
    return values;
}

std::shared_ptr<DelegateAdapter> SerializableActionBase::ConstructAdapter() const {
    return CreateCachedAction(Object(), GetMethodInfo(), Delay(), GetArgumentValues());
}

std::shared_ptr<DelegateAdapter> SerializableFunctionBase::ConstructAdapter() const {
    // The delay is not passed on, since a function has to return its result from the call itself.
    return CreateCachedFunc(Object(), GetMethodInfo(), GetArgumentValues());
}

}  // namespace tarnex
