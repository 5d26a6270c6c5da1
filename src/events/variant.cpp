#include "events/variant.h"

#include <cmath>

#include "base/strings.h"

namespace tarnex {
namespace {

// Compared with a squared distance, so vectors match while they are less than about 1e-5 apart.
constexpr float kVectorTolerance = 1e-10F;
constexpr float kSameRotation = 0.999999F;

// One record serves all kinds, and fields that the current kind doesn't use are ignored. A lone
// float shares x with the first part of a vector, color or rotation.
struct StoredVariant {
    static void Describe(Type<StoredVariant>& type) {
        type.Field<&StoredVariant::object>("_object")
            .Field<&StoredVariant::text>("_string")
            .Field<&StoredVariant::flag>("_bool")
            .Field<&StoredVariant::integer>("_int")
            .Field<&StoredVariant::x>("_x")
            .Field<&StoredVariant::y>("_y")
            .Field<&StoredVariant::z>("_z")
            .Field<&StoredVariant::w>("_w")
            .Field<&StoredVariant::kind>("_serializedType")
            .Field<&StoredVariant::typeName>("_serializedTypeName");
    }

    [[nodiscard]] Any EnumMember() const {
        const EnumInfo* type = EnumInfo::Find(typeName);
        Check(type, "there is no enumeration \"" + typeName + "\"");
        // The stored integer is a position in the member list, not a member's value. With members
        // valued 10 and 20, a 1 gives 20, while 7 or -1 falls back to the first member, 10.
        const bool inRange = integer >= 0 && integer < std::ssize(type->members);
        return Any::EnumValue{type, At(type->members, inRange ? integer : 0).value};
    }

    [[nodiscard]] Any Value() const {
        using enum Variant::SerializableType;
        switch (static_cast<Variant::SerializableType>(kind)) {
            case Null:
            case Unsupported: return {};
            case Object: return object;
            case String: return text;
            case Bool: return flag;
            case Int: return integer;
            case Float: return x;
            case Vector2: return Vec2(x, y);
            case Vector3: return Vec3(x, y, z);
            case Vector4: return Vec4(x, y, z, w);
            case Color: return tarnex::Color(x, y, z, w);
            case Quaternion: return Quat(x, y, z, w);
            case Enum: return EnumMember();
        }
        // Reached only by a number outside the enumeration, such as 13, since the switch handles
        // every listed kind.
        Fail("_serializedType is out of range");
    }

    Ref<Managed> object;
    std::string text;
    bool flag = false;
    int integer = 0;
    float x = 0, y = 0, z = 0, w = 0;
    int kind = 0;
    std::string typeName;
};

template <class Vector>
bool Near(Vector a, Vector b, int axes) {
    float squared = 0;
    for (int axis = 0; axis < axes; ++axis) squared += (a[axis] - b[axis]) * (a[axis] - b[axis]);
    return squared < kVectorTolerance;
}

}  // namespace

// The held kind stays Reference after the object is gone, so the object itself has to be tested
// too.
Any Variant::Value() const { return value.Kind() == ValueKind::Reference && !Object() ? Any() : value; }

Variant::SerializableType Variant::ConvertToSerializedType(ValueKind kind) {
    using enum SerializableType;
    // Indexed by ValueKind, so the order must follow that enumeration and not SerializableType:
    // Int sits at position 2 here but is stored as 4.
    static constexpr SerializableType kKinds[] = {Null,    Bool,  Int,        Float, String, Vector2,    Vector3,
                                                  Vector4, Color, Quaternion, Enum,  Object, Unsupported};
    return At(kKinds, static_cast<int>(kind));
}

bool Variant::IsSupported(const ValueType& type) {
    return type.kind != ValueKind::None && type.kind != ValueKind::Enum && type.kind != ValueKind::Other;
}

bool Variant::ToBoolean() const {
    if (value.Kind() != ValueKind::String) return ToDouble() != 0;
    const std::optional<bool> flag = ParseBool(String());
    Check(flag, "\"" + String() + "\" is no truth value.");
    return *flag;
}

double Variant::ToDouble() const {
    switch (value.Kind()) {
        case ValueKind::Bool: return Bool() ? 1 : 0;
        case ValueKind::Int: return Int();
        case ValueKind::Float: return Float();
        case ValueKind::Enum: return static_cast<double>(value.Enum()->value);
        case ValueKind::String: {
            const std::optional<double> number = ParseDouble(String());
            Check(number, "\"" + String() + "\" is no number.");
            return *number;
        }
        default: return 0;
    }
}

double Variant::RoundChecked(double least, double most) const {
    // Rounding comes before the range test. For a byte, 255.4 passes as 255, while 255.5 becomes
    // 256 and throws.
    const double rounded = std::nearbyint(ToDouble());
    // `most` of a 64-bit type rounds up to a power of two, which the type itself can't hold.
    if (rounded < least || rounded > most || (most >= 0x1p63 && rounded >= most)) {
        Fail("\"" + ToString() + "\" is out of range.");
    }
    return rounded;
}

char32_t Variant::ToChar() const {
    if (value.Kind() == ValueKind::String && IsValidUtf8(String())) {
        const std::u32string letters = DecodeUtf8(String());
        // A single digit counts as a letter: "7" gives the character '7', while "65" has two
        // letters and is read as the code of 'A'.
        if (letters.size() == 1) return letters.front();
    }
    return static_cast<char32_t>(RoundChecked(0, 0x10FFFF));
}

std::string Variant::GetType() const {
    if (value.Kind() != ValueKind::Reference) return value.IsNone() ? "" : value.TypeName();
    if (serializedTypeName.empty()) return Object() ? value.TypeName() : ShortTypeName(typeid(Managed));
    const TypeInfo* declared = TypeInfo::Find(serializedTypeName);
    // A declared name that finds no type gives an empty result, which makes Selects throw.
    return declared ? declared->name : "";
}

bool Variant::Selects(const ValueType& parameter) const {
    Check(!GetType().empty(), "A stored argument has no type.");
    // Objects need the very same type name, so an argument declared as a derived type doesn't
    // select a parameter of its base type.
    return parameter.referent ? value.Kind() == parameter.kind && GetType() == parameter.Name() : value.Fits(parameter);
}

bool Variant::operator==(const Variant& other) const {
    // Kind and type must agree before values are looked at, so an Int 1 never equals a Float 1.
    if (value.Kind() != other.value.Kind() || GetType() != other.GetType()) return false;
    switch (value.Kind()) {
        case ValueKind::Reference: return Object().Get() == other.Object().Get();
        case ValueKind::Float: return Approximately(Float(), other.Float());
        case ValueKind::Vec2: return Near(Vector2(), other.Vector2(), 2);
        case ValueKind::Vec3: return Near(Vector3(), other.Vector3(), 3);
        case ValueKind::Vec4: return Near(Vector4(), other.Vector4(), 4);
        case ValueKind::Color: return Near(Color(), other.Color(), 4);
        case ValueKind::Quat: {
            const Quat a = Quaternion();
            const Quat b = other.Quaternion();
            return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w > kSameRotation;
        }
        case ValueKind::Other: return this == &other;
        default: return ToString() == other.ToString();
    }
}

// Only the text is hashed, so values of different types with the same text share a hash.
std::size_t Variant::GetHashCode() const { return Value().IsNone() ? 0 : std::hash<std::string>()(ToString()); }

void Variant::LoadContent(const Json& json, const LoadContext& context) {
    StoredVariant stored;
    LoadValue(stored, json, context);
    // Value throws on a bad kind or an unknown enumeration, and at that point neither member has
    // been changed.
    value = stored.Value();
    serializedTypeName = stored.typeName;
}

void Variant::CopyContent(const Variant& from) {
    *this = from;
    // Where Remap has a copy of the object, the copy takes its place; otherwise the original
    // reference stays. Only the value is replaced, so the declared type name survives.
    if (Managed* copy = Remap::CopyOf(Object())) value = Ref<Managed>(copy);
}

}  // namespace tarnex
