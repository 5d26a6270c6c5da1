#pragma once

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/curve.h"
#include "base/json.h"
#include "engine/scene/any.h"

namespace tarnex {

class Object;
template <class T>
class Type;

/// Where in the content a value is being read, and what its references can reach.
class LoadContext {
public:
    /// The "#label" of each object and component of the tree being loaded that has one.
    using Labels = std::unordered_map<const Managed*, std::string>;

    LoadContext(std::string file, std::string path, Object* owner = nullptr, const Labels* labels = nullptr)
        : file(std::move(file)), path(std::move(path)), owner(owner), labels(labels) {}

    /// The object whose component is being loaded; null for an asset.
    [[nodiscard]] Object* Owner() const { return owner; }
    [[nodiscard]] LoadContext Member(std::string_view name) const;
    [[nodiscard]] LoadContext Item(std::size_t index) const;

    /// Notes a fault with its file and field; loading goes on. Throwing from a loader has the same effect.
    void Report(std::string_view reason) const;
    /// Finds what a reference in content names (see docs/engine.md), and throws when there is no such thing.
    [[nodiscard]] Managed& Resolve(std::string_view reference, const CastTarget& wanted) const;
    /// Reads a value for a parameter or a field that is known only at run time.
    [[nodiscard]] Any Read(const Json& json, const ValueType& type) const;

private:
    std::string file;
    std::string path;
    Object* owner;
    const Labels* labels;
};

/// How values of one type are loaded and copied.
struct Codec {
    const ValueType& (*type)();
    void (*load)(void* value, const Json& json, const LoadContext& context);
    void (*copy)(void* to, const void* from);
    /// These two are null for lists, records and other values of kind Other.
    Any (*get)(const void* value);
    void (*set)(void* value, const Any& from);
};

/// A class with a content form of its own. If it holds references, it also needs
/// `void CopyContent(const T& from)`, which passes each of them through `CopyValue`.
template <class T>
concept SelfLoading =
    requires(T& value, const Json& json, const LoadContext& context) { value.LoadContent(json, context); };

/// A plain class that lists its fields in `Describe`.
template <class T>
concept DescribedRecord = requires(Type<T>& type) { T::Describe(type); };

template <class T>
const TypeInfo& RecordType();

template <class T>
inline constexpr bool kIsList = false;
template <class T>
inline constexpr bool kIsList<std::vector<T>> = true;
template <class T, std::size_t N>
inline constexpr bool kIsList<std::array<T, N>> = true;
template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

void LoadPlain(bool& value, const Json& json);
void LoadPlain(char& value, const Json& json);
void LoadPlain(float& value, const Json& json);
void LoadPlain(double& value, const Json& json);
void LoadPlain(std::string& value, const Json& json);
void LoadPlain(Vec2& value, const Json& json);
void LoadPlain(Vec3& value, const Json& json);
void LoadPlain(Vec4& value, const Json& json);
void LoadPlain(Color& value, const Json& json);
void LoadPlain(Quat& value, const Json& json);
void LoadPlain(Rect& value, const Json& json);
void LoadPlain(Curve& value, const Json& json);
void LoadPlain(Gradient& value, const Json& json);
void LoadPlain(Json& value, const Json& json);
[[nodiscard]] std::int64_t LoadInteger(const Json& json, std::int64_t min, std::uint64_t max);
[[nodiscard]] std::int64_t LoadEnum(const Json& json, const EnumInfo& type);
/// These two fill a `Ref<T>`, where `wanted` is `T`; they do the work of every reference field once, here.
void LoadReference(RefBase& reference, const Json& json, const LoadContext& context, const CastTarget& wanted);
void CopyReference(RefBase& to, const RefBase& from, const CastTarget& wanted);
void LoadFields(void* self, const TypeInfo& type, const Json& json, const LoadContext& context);
void CopyFields(void* to, const void* from, const TypeInfo& type);
[[nodiscard]] std::size_t ListSize(const Json& json);
void LoadItem(void* value, const Json& list, std::size_t index, const LoadContext& context,
              void (*load)(void*, const Json&, const LoadContext&));

template <class T>
void LoadValue(T& value, const Json& json, const LoadContext& context);

template <class T>
void LoadErased(void* value, const Json& json, const LoadContext& context) {
    LoadValue(*static_cast<T*>(value), json, context);
}

template <class T>
void LoadValue(T& value, const Json& json, const LoadContext& context) {
    if constexpr (SelfLoading<T>) {
        value.LoadContent(json, context);
    } else if constexpr (kIsRef<T>) {
        LoadReference(value, json, context, CastTargetOf<typename T::Pointee>());
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(DescribedEnum<T>, "Name the enumeration's members with TARNEX_ENUM.");
        value = static_cast<T>(LoadEnum(json, DescribeEnum(T{})));
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) {
        value = static_cast<T>(LoadInteger(json, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    } else if constexpr (kIsOptional<T>) {
        value.reset();
        if (!json.IsNull()) LoadValue(value.emplace(), json, context);
    } else if constexpr (kIsList<T>) {
        if constexpr (requires { value.clear(); }) value = T(ListSize(json));
        Check(ListSize(json) == value.size(), "the list has the wrong length");
        for (std::size_t i = 0; i < value.size(); ++i) {
            LoadItem(&value[i], json, i, context, &LoadErased<typename T::value_type>);
        }
    } else if constexpr (DescribedRecord<T>) {
        LoadFields(&value, RecordType<T>(), json, context);
    } else {
        LoadPlain(value, json);
    }
}

/// Copies a field's value. A reference into the tree being copied comes out pointing into the copy.
template <class T>
void CopyValue(T& to, const T& from) {
    if constexpr (requires { to.CopyContent(from); }) {
        to.CopyContent(from);
    } else if constexpr (kIsRef<T>) {
        CopyReference(to, from, CastTargetOf<typename T::Pointee>());
    } else if constexpr (kIsOptional<T>) {
        to.reset();
        if (from) CopyValue(to.emplace(), *from);
    } else if constexpr (kIsList<T>) {
        if constexpr (requires { to.clear(); }) to = T(from.size());
        for (std::size_t i = 0; i < to.size(); ++i) CopyValue(to[i], from[i]);
    } else if constexpr (DescribedRecord<T>) {
        CopyFields(&to, &from, RecordType<T>());
    } else {
        to = from;
    }
}

template <class T>
constexpr Codec MakeCodec() {
    Codec codec{&ValueTypeOf<T>, &LoadErased<T>,
                [](void* to, const void* from) { CopyValue(*static_cast<T*>(to), *static_cast<const T*>(from)); },
                nullptr, nullptr};
    if constexpr (KindOf<T>() != ValueKind::Other) {
        codec.get = [](const void* value) { return Any::From(*static_cast<const T*>(value)); };
        codec.set = [](void* value, const Any& from) { *static_cast<T*>(value) = from.As<T>(); };
    }
    return codec;
}

template <class T>
inline constexpr Codec kCodec = MakeCodec<T>();

}  // namespace tarnex
