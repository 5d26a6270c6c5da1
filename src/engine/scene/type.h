#pragma once

#include <list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/codec.h"
#include "engine/scene/delegate.h"

namespace tarnex {

/// How a reference field gets its value when the component is created; None for a field that content sets.
enum class RefMarker { None, ComponentRef, OptionalRef, SingletonRef };

/// In all of these, `self` is the `Managed*` of an object, component or asset, or the address of a record.
struct FieldInfo {
    std::string_view name;
    const Codec* codec;
    void* (*address)(void* self);
    RefMarker marker;

    [[nodiscard]] const ValueType& GetValueType() const { return codec->type(); }
    /// None for a list or a record.
    [[nodiscard]] Any Get(Managed& target) const;
    void Set(Managed& target, const Any& value) const;
};

struct MethodInfo {
    std::string_view name;
    FunctionKey key;
    bool isStatic;
    const ValueType* result;
    std::vector<const ValueType*> parameters;
    Any (*call)(Managed* self, const Any* arguments);

    /// Ignores surplus arguments, and throws when one is missing or doesn't fit.
    Any Invoke(Managed* target, std::span<const Any> arguments) const;
    [[nodiscard]] bool Accepts(std::span<const Any> arguments) const;
};

struct PropertyInfo {
    std::string_view name;
    std::optional<MethodInfo> getter;
    std::optional<MethodInfo> setter;
};

/// What one class has said about itself. The member lists hold its own level; the Find functions also search its bases.
class TypeInfo {
public:
    explicit TypeInfo(const std::type_info& id);

    const std::type_info& id;
    std::string name;      ///< Without namespaces.
    std::string fullName;  ///< With every namespace but `tarnex`.
    // Lists, since members are kept by address and most classes declare none of one kind or another.
    std::list<FieldInfo> fields;
    std::list<MethodInfo> methods;
    std::list<PropertyInfo> properties;
    Managed* (*create)() = nullptr;                      ///< Null for an abstract class.
    Ref<Managed> (*source)(std::string_view) = nullptr;  ///< See Type::Source.

    /// The nearest base class that is registered.
    [[nodiscard]] const TypeInfo* Base() const;
    [[nodiscard]] bool IsA(const std::type_info& baseOrInterface) const;
    /// Every base class, near or far, that isn't itself an object, component or asset.
    [[nodiscard]] std::vector<const std::type_info*> Interfaces() const;

    [[nodiscard]] const FieldInfo* FindField(std::string_view fieldName) const;
    [[nodiscard]] const PropertyInfo* FindProperty(std::string_view propertyName) const;
    [[nodiscard]] const MethodInfo* FindMethod(std::string_view methodName,
                                               std::span<const ValueType* const> parameters) const;
    /// Every overload, the most derived class's first.
    [[nodiscard]] std::vector<const MethodInfo*> FindMethods(std::string_view methodName) const;
    [[nodiscard]] const MethodInfo* FindMethod(const FunctionKey& key) const;

    /// Room for another engine module's notes on this class level, such as its remote calls.
    template <class Data>
    Data& Extension() {
        if (!FindExtension<Data>()) extensions.emplace_back(&typeid(Data), std::make_shared<Data>());
        return *FindExtension<Data>();
    }
    template <class Data>
    [[nodiscard]] Data* FindExtension() const {
        return static_cast<Data*>(FindExtension(typeid(Data)));
    }

    /// By full name, or by short name when only one class has it.
    [[nodiscard]] static const TypeInfo* Find(std::string_view typeName);
    [[nodiscard]] static const TypeInfo* Find(const std::type_info& id);
    [[nodiscard]] static std::vector<const TypeInfo*> All();
    /// The entry for a class, made empty when there is none yet.
    static TypeInfo& Obtain(const std::type_info& id);

    void AddField(std::string_view fieldName, const Codec& codec, void* (*address)(void*), RefMarker marker);

private:
    friend class Managed;
    friend class Component;
    friend class SceneState;

    [[nodiscard]] void* FindExtension(const std::type_info& data) const;

    std::vector<std::pair<const std::type_info*, std::shared_ptr<void>>> extensions;
    mutable const TypeInfo* base = nullptr;
    mutable std::uint64_t baseGeneration = 0;  ///< The registry's generation `base` was found in; 0 for never.
    mutable std::vector<std::int32_t> castOffsets;
    mutable unsigned absentHooks = 0;
};

/// Whether one class is, or derives from, another.
[[nodiscard]] bool DerivesFrom(const std::type_info& derived, const std::type_info& base);

template <class F>
struct CallTraits;

template <class R, class... Params>
struct CallTraits<R (*)(Params...)> {
    using Result = std::remove_cvref_t<R>;

    static std::vector<const ValueType*> Parameters() { return {&ValueTypeOf<std::remove_cvref_t<Params>>()...}; }

    template <class T, auto Function>
    static Any Call(Managed* self, const Any* arguments) {
        return Unpack<T, Function>(self, arguments, std::index_sequence_for<Params...>());
    }

private:
    template <class T, auto Function, std::size_t... I>
    static Any Unpack([[maybe_unused]] Managed* self, [[maybe_unused]] const Any* arguments,
                      std::index_sequence<I...>) {
        static_assert(!std::is_same_v<Result, Sequence>, "Describe a method that starts the sequence instead.");
        const auto call = [&]() -> R {
            if constexpr (std::is_member_function_pointer_v<decltype(Function)>) {
                return (static_cast<T*>(self)->*Function)(arguments[I].template As<std::remove_cvref_t<Params>>()...);
            } else {
                return Function(arguments[I].template As<std::remove_cvref_t<Params>>()...);
            }
        };
        if constexpr (std::is_void_v<R>) {
            call();
            return {};
        } else {
            return Any::From<Result>(call());
        }
    }
};

template <class R, class C, class... Params>
struct CallTraits<R (C::*)(Params...)> : CallTraits<R (*)(Params...)> {};
template <class R, class C, class... Params>
struct CallTraits<R (C::*)(Params...) const> : CallTraits<R (*)(Params...)> {};

template <class... Params>
struct OverloadPicker {
    template <class R, class C>
    constexpr auto operator()(R (C::*method)(Params...)) const {
        return method;
    }
};

/// Picks one overload for Type::Method: `Overload<int>(&Shop::Buy)`.
template <class... Params>
inline constexpr OverloadPicker<Params...> Overload;

/// What a class's `static void Describe(Type<T>& type)` fills in. Names must be literals.
template <class T>
class Type {
public:
    explicit Type(TypeInfo& info) : info(info) {}

    [[nodiscard]] TypeInfo& Info() const { return info; }

    /// A value that content sets and that copies carry over.
    template <auto Member>
    Type& Field(std::string_view name, RefMarker marker = RefMarker::None) {
        using Value = std::remove_reference_t<decltype(std::declval<T&>().*Member)>;
        info.AddField(name, kCodec<Value>, &Address<Member>, marker);
        return *this;
    }
    /// A component that the same object must carry.
    template <auto Member>
    Type& ComponentRef(std::string_view name) {
        return Field<Member>(name, RefMarker::ComponentRef);
    }
    /// A component that the same object may carry.
    template <auto Member>
    Type& OptionalRef(std::string_view name) {
        return Field<Member>(name, RefMarker::OptionalRef);
    }
    /// A service, filled in whenever it registers.
    template <auto Member>
    Type& SingletonRef(std::string_view name) {
        return Field<Member>(name, RefMarker::SingletonRef);
    }

    /// A method, private or static too, that content can wire and the console can call.
    template <auto Function>
    Type& Method(std::string_view name) {
        info.methods.push_back(MakeMethod<Function>(name));
        return *this;
    }

    /// A value behind accessors, for wiring and animation. Either accessor may be nullptr.
    template <auto Getter, auto Setter = nullptr>
    Type& Property(std::string_view name) {
        PropertyInfo& property = info.properties.emplace_back(name);
        if constexpr (!std::is_null_pointer_v<decltype(Getter)>) property.getter = MakeMethod<Getter>(name);
        if constexpr (!std::is_null_pointer_v<decltype(Setter)>) property.setter = MakeMethod<Setter>(name);
        return *this;
    }

    /// For assets that don't come from content/assets: `Ref<T> Load(std::string_view name)` makes the one of that name
    /// with `Assets::Create`, or gives none. It is asked once per name that it knows.
    template <auto Load>
    Type& Source() {
        info.source = [](std::string_view name) -> Ref<Managed> { return Load(name); };
        return *this;
    }

private:
    using Root = std::conditional_t<std::is_base_of_v<Managed, T>, Managed, T>;

    template <auto Member>
    static void* Address(void* self) {
        return &(static_cast<T*>(static_cast<Root*>(self))->*Member);
    }

    template <auto Function>
    static MethodInfo MakeMethod(std::string_view name) {
        using Traits = CallTraits<decltype(Function)>;
        return {name,
                FunctionKey::Of(Function),
                !std::is_member_function_pointer_v<decltype(Function)>,
                &ValueTypeOf<typename Traits::Result>(),
                Traits::Parameters(),
                &Traits::template Call<T, Function>};
    }

    TypeInfo& info;
};

template <class T>
const TypeInfo& RegisterType() {
    TypeInfo& info = TypeInfo::Obtain(typeid(T));
    if constexpr (std::is_base_of_v<Managed, T> && std::is_default_constructible_v<T>) {
        info.create = []() -> Managed* { return new T(); };
    }
    if constexpr (DescribedRecord<T>) {
        Type<T> type(info);
        T::Describe(type);
    }
    return info;
}

template <class T>
const TypeInfo& RecordType() {
    static const TypeInfo& info = RegisterType<T>();
    return info;
}

#define TARNEX_JOIN_EXPANDED(a, b) a##b
#define TARNEX_JOIN(a, b) TARNEX_JOIN_EXPANDED(a, b)

/// Makes a component or asset class known to content, and runs its `Describe` if it has one. Write it once, in the
/// class's source file; abstract bases with fields need it too. Records don't.
#define TARNEX_REGISTER(...)                                                                     \
    [[maybe_unused]] static const ::tarnex::TypeInfo& TARNEX_JOIN(registeredType, __COUNTER__) = \
        ::tarnex::RegisterType<__VA_ARGS__>()

}  // namespace tarnex
