#pragma once

#include <charconv>
#include <cstdint>
#include <limits>

#include "engine/scene/scene.h"

namespace tarnex {

/// One fixed argument of a wired callback. Its type selects the method, and its value may be passed to it.
class Variant {
public:
    enum class SerializableType {
        Null,
        Object,
        String,
        Bool,
        Int,
        Float,
        Vector2,
        Vector3,
        Vector4,
        Color,
        Quaternion,
        Enum,
        Unsupported
    };

    Variant() = default;
    template <class T>
        requires(!std::is_same_v<T, Variant> && std::is_constructible_v<Any, T>)
    Variant(T held) : value(std::move(held)) {}

    /// None for an object that has been destroyed.
    [[nodiscard]] Any Value() const;
    void SetValue(Any newValue) { *this = Variant(std::move(newValue)); }
    void Dispose() { *this = {}; }

    [[nodiscard]] SerializableType Kind() const { return ConvertToSerializedType(value.Kind()); }
    [[nodiscard]] static SerializableType ConvertToSerializedType(ValueKind kind);
    [[nodiscard]] static bool IsSupported(const ValueType& type);

    // The typed accessors give the zero value for any other kind.
    [[nodiscard]] Ref<Managed> Object() const { return value.Reference(); }
    [[nodiscard]] std::string String() const { return Or<std::string>({}); }
    [[nodiscard]] bool Bool() const { return Or(false); }
    [[nodiscard]] int Int() const { return Or(0); }
    [[nodiscard]] float Float() const { return Or(0.0F); }
    [[nodiscard]] Vec2 Vector2() const { return Or(Vec2()); }
    [[nodiscard]] Vec3 Vector3() const { return Or(Vec3()); }
    [[nodiscard]] Vec4 Vector4() const { return Or(Vec4()); }
    [[nodiscard]] tarnex::Color Color() const { return Or(tarnex::Color()); }
    [[nodiscard]] Quat Quaternion() const { return Or(Quat(0, 0, 0, 0)); }

    // These convert truth values, numbers, texts and enumeration members, and give zero for anything else. A number
    // that the target can't hold, or a text that is no number, throws; fractions round half to even.
    [[nodiscard]] bool ToBoolean() const;
    [[nodiscard]] double ToDouble() const;
    [[nodiscard]] float ToSingle() const { return static_cast<float>(ToDouble()); }
    [[nodiscard]] std::int8_t ToSByte() const { return ToWhole<std::int8_t>(); }
    [[nodiscard]] std::uint8_t ToByte() const { return ToWhole<std::uint8_t>(); }
    [[nodiscard]] std::int16_t ToInt16() const { return ToWhole<std::int16_t>(); }
    [[nodiscard]] std::uint16_t ToUInt16() const { return ToWhole<std::uint16_t>(); }
    [[nodiscard]] std::int32_t ToInt32() const { return ToWhole<std::int32_t>(); }
    [[nodiscard]] std::uint32_t ToUInt32() const { return ToWhole<std::uint32_t>(); }
    [[nodiscard]] std::int64_t ToInt64() const { return ToWhole<std::int64_t>(); }
    [[nodiscard]] std::uint64_t ToUInt64() const { return ToWhole<std::uint64_t>(); }
    /// A one-letter text gives its letter; a number gives the character of that code.
    [[nodiscard]] char32_t ToChar() const;
    [[nodiscard]] std::string ToString() const { return value.ToString(); }

    /// The name of the held value's type; for an object its declared type if it has one. Empty for Null.
    [[nodiscard]] std::string GetType() const;
    /// Whether a parameter is of exactly this argument's type.
    [[nodiscard]] bool Selects(const ValueType& parameter) const;

    /// Floats, vectors and rotations are compared approximately.
    bool operator==(const Variant& other) const;
    /// Against a plain value, as if it were held by a Variant: nothing equals only a Null.
    [[nodiscard]] bool Equals(const Any& other) const { return *this == Variant(other); }
    [[nodiscard]] std::size_t GetHashCode() const;

    /// The stored form: `{"_serializedType": 4, "_int": 7}`.
    void LoadContent(const Json& json, const LoadContext& context);
    void CopyContent(const Variant& from);

private:
    template <class T>
    [[nodiscard]] T ToWhole() const {
        // A whole number in a text is read exactly: through a double, one above 2^53 would lose its last digits.
        if (value.Kind() == ValueKind::String) {
            const std::string text = String();
            T whole{};
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
            if (!text.empty() && end == text.data() + text.size()) {
                if (error == std::errc()) return whole;
                if (error == std::errc::result_out_of_range) Fail("\"" + text + "\" is out of range.");
            }
        }
        return static_cast<T>(RoundChecked(static_cast<double>(std::numeric_limits<T>::min()),
                                           static_cast<double>(std::numeric_limits<T>::max())));
    }
    [[nodiscard]] double RoundChecked(double least, double most) const;

    template <class T>
    [[nodiscard]] T Or(T zero) const {
        return value.Kind() == KindOf<T>() ? value.As<T>() : zero;
    }

    Any value;
    std::string serializedTypeName;
};

}  // namespace tarnex
