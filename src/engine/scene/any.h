#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/math.h"
#include "engine/scene/managed.h"

namespace tarnex {

/// The members of an enumeration, in ascending order of value.
struct EnumInfo {
    struct Member {
        std::string name;
        std::int64_t value;
    };

    std::string name;
    std::vector<Member> members;

    /// The member's name, or the number as text when no member has this value.
    [[nodiscard]] std::string NameOf(std::int64_t value) const;
    [[nodiscard]] std::optional<std::int64_t> ValueOf(std::string_view member) const;

    [[nodiscard]] static const EnumInfo* Find(std::string_view name);
    static const EnumInfo& Register(std::string_view name, std::string_view members,
                                    std::span<const std::int64_t> values);
};

template <class E>
concept DescribedEnum = requires(E value) { DescribeEnum(value); };

/// Makes an enumeration findable by name from the program's start.
template <class E>
inline const EnumInfo* const kEnumInfo = &DescribeEnum(E{});

// The values are template arguments, so that each file that names the enumeration holds them as constants and no
// code to collect them.
template <class E, E... kValues>
const EnumInfo& RegisterEnum(std::string_view name, std::string_view members) {
    (void)kEnumInfo<E>;
    static constexpr std::array<std::int64_t, sizeof...(kValues)> kNumbers{static_cast<std::int64_t>(kValues)...};
    return EnumInfo::Register(name, members, kNumbers);
}

/// Names an enumeration's members for content, logs and wiring. Write it after the enumeration, at namespace scope:
/// `TARNEX_ENUM(Turret::Mode, Idle, Firing);`
#define TARNEX_ENUM(Enum, ...)                                                                                      \
    [[maybe_unused]] inline const ::tarnex::EnumInfo& DescribeEnum(Enum) {                                          \
        using enum Enum;                                                                                            \
        static const ::tarnex::EnumInfo& enumInfo = ::tarnex::RegisterEnum<Enum, __VA_ARGS__>(#Enum, #__VA_ARGS__); \
        return enumInfo;                                                                                            \
    }                                                                                                               \
    static_assert(true)

template <DescribedEnum E>
[[nodiscard]] std::string EnumName(E value) {
    return DescribeEnum(value).NameOf(static_cast<std::int64_t>(value));
}

template <DescribedEnum E>
[[nodiscard]] std::optional<E> ParseEnum(std::string_view name) {
    const std::optional<std::int64_t> value = DescribeEnum(E{}).ValueOf(name);
    return value ? std::optional(static_cast<E>(*value)) : std::nullopt;
}

/// In the order of Any's alternatives.
enum class ValueKind { None, Bool, Int, Float, String, Vec2, Vec3, Vec4, Color, Quat, Enum, Reference, Other };

/// The type of a field, a parameter or a result.
struct ValueType {
    ValueKind kind;
    const std::type_info& id;
    const EnumInfo* enumeration = nullptr;
    const CastTarget* referent = nullptr;

    [[nodiscard]] std::string Name() const;
};

template <class T>
consteval ValueKind KindOf() {
    if (std::is_void_v<T>) return ValueKind::None;
    if (std::is_same_v<T, bool>) return ValueKind::Bool;
    if (std::is_same_v<T, int>) return ValueKind::Int;
    if (std::is_same_v<T, float>) return ValueKind::Float;
    if (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) return ValueKind::String;
    if (std::is_same_v<T, Vec2>) return ValueKind::Vec2;
    if (std::is_same_v<T, Vec3>) return ValueKind::Vec3;
    if (std::is_same_v<T, Vec4>) return ValueKind::Vec4;
    if (std::is_same_v<T, Color>) return ValueKind::Color;
    if (std::is_same_v<T, Quat>) return ValueKind::Quat;
    if (std::is_enum_v<T> && DescribedEnum<T>) return ValueKind::Enum;
    return kIsRef<T> ? ValueKind::Reference : ValueKind::Other;
}

template <class T>
const ValueType& ValueTypeOf() {
    if constexpr (KindOf<T>() == ValueKind::Enum) {
        static const ValueType type{ValueKind::Enum, typeid(T), &DescribeEnum(T{})};
        return type;
    } else if constexpr (kIsRef<T>) {
        static const ValueType type{ValueKind::Reference, typeid(T), nullptr, &CastTargetOf<typename T::Pointee>()};
        return type;
    } else {
        static constexpr ValueType type{KindOf<T>(), typeid(T)};
        return type;
    }
}

/// A value of any type, as it crosses a call by name. Only values of kind Other, and long texts, allocate.
class Any {
public:
    struct EnumValue {
        const EnumInfo* type;
        std::int64_t value;
    };

    Any();
    Any(const Any&);
    Any(Any&&) noexcept;
    Any& operator=(const Any&);
    Any& operator=(Any&&) noexcept;
    ~Any();

    Any(bool value);
    Any(int value);
    Any(float value);
    Any(std::string value);
    Any(const char* value);
    Any(Vec2 value);
    Any(Vec3 value);
    Any(Vec4 value);
    Any(Color value);
    Any(Quat value);
    Any(EnumValue value);
    Any(Ref<Managed> value);

    template <class T>
    [[nodiscard]] static Any From(const T& value) {
        constexpr ValueKind kind = KindOf<T>();
        if constexpr (std::is_same_v<T, Any>) {
            return value;
        } else if constexpr (kind == ValueKind::String) {
            return std::string(value);
        } else if constexpr (kind == ValueKind::Enum) {
            return EnumValue{&DescribeEnum(value), static_cast<std::int64_t>(value)};
        } else if constexpr (kind == ValueKind::Reference) {
            return FromReference(value);
        } else if constexpr (kind == ValueKind::Other) {
            return Any(typeid(T), new T(value), [](const void* held) { delete static_cast<const T*>(held); });
        } else {
            return Any(value);
        }
    }

    [[nodiscard]] ValueKind Kind() const { return static_cast<ValueKind>(value.index()); }
    [[nodiscard]] bool IsNone() const { return Kind() == ValueKind::None; }
    /// The kind must match exactly. None passes as a reference or a text, and a reference as any of its bases.
    [[nodiscard]] bool Fits(const ValueType& type) const;

    /// Throws unless the value fits `T`.
    template <class T>
    [[nodiscard]] T As() const {
        if constexpr (std::is_same_v<T, Any>) {
            return *this;
        } else {
            const void* held = Payload(ValueTypeOf<T>());
            if constexpr (KindOf<T>() == ValueKind::String) {
                return *static_cast<const std::string*>(held);
            } else if constexpr (KindOf<T>() == ValueKind::Enum) {
                return static_cast<T>(static_cast<const EnumValue*>(held)->value);
            } else if constexpr (kIsRef<T>) {
                return static_cast<typename T::Pointee*>(const_cast<void*>(held));
            } else {
                return *static_cast<const T*>(held);
            }
        }
    }

    /// For the kinds Reference and Enum; empty otherwise.
    [[nodiscard]] Ref<Managed> Reference() const;
    [[nodiscard]] std::optional<EnumValue> Enum() const;

    [[nodiscard]] std::string ToString() const;
    [[nodiscard]] std::string TypeName() const;

private:
    struct Box {
        const std::type_info* type;
        std::shared_ptr<const void> held;
    };

    Any(const std::type_info& type, const void* held, void (*destroy)(const void*));
    static Any FromReference(const RefBase& reference);
    [[nodiscard]] const void* Payload(const ValueType& type) const;

    std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Vec4, Color, Quat, EnumValue, Ref<Managed>,
                 Box>
        value;
};

}  // namespace tarnex
