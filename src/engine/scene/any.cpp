/*
 * Carries values of differing types through one variant and checks them against run-time type
 * descriptions when they are read back. A typed read asks Payload for an untyped pointer, which
 * Payload gives only after Fits has accepted the type, so the two must agree on what each kind
 * stores. Enumerations are kept in one list for the whole program, and enum values point into it
 * for their names.
 */
#include "engine/scene/any.h"

#include <algorithm>
#include <deque>

#include "base/error.h"
#include "base/strings.h"
#include "engine/scene/type.h"

namespace tarnex {
namespace {

std::deque<EnumInfo>& Enumerations() {
    // A deque doesn't move its elements when it grows at the end, so references and pointers to an
    // EnumInfo stay valid. It is made at first use, so registration may run during static
    // initialisation in any order, and is never destroyed, so it can still be read during
    // shutdown.
    static auto& all = *new std::deque<EnumInfo>;
    return all;
}

std::string KindName(ValueKind kind) {
    // Indexed by ValueKind, so the order must match. Enum, Reference and Other have no entry, and
    // callers deal with them first.
    static constexpr const char* kNames[] = {"Null",    "Boolean", "Int32",   "Single", "String",
                                             "Vector2", "Vector3", "Vector4", "Color",  "Quaternion"};
    return At(kNames, static_cast<int>(kind));
}

}  // namespace

std::string EnumInfo::NameOf(std::int64_t value) const {
    const auto found = std::ranges::find(members, value, &Member::value);
    return found == members.end() ? std::to_string(value) : found->name;
}

std::optional<std::int64_t> EnumInfo::ValueOf(std::string_view member) const {
    const auto found = std::ranges::find(members, member, &Member::name);
    return found == members.end() ? std::nullopt : std::optional(found->value);
}

const EnumInfo* EnumInfo::Find(std::string_view name) {
    // The name must match in full as it was registered, such as "Turret::Mode" with its scope.
    const auto found = std::ranges::find(Enumerations(), name, &EnumInfo::name);
    return found == Enumerations().end() ? nullptr : &*found;
}

const EnumInfo& EnumInfo::Register(std::string_view name, std::string_view members,
                                   std::span<const std::int64_t> values) {
    EnumInfo& info = Enumerations().emplace_back(std::string(name));
    // The text "Idle, Firing" splits into "Idle" and " Firing", hence the trim below. Names and
    // values pair up by position, so there must be a name for each value.
    const std::vector<std::string> names = Split(members, ',');
    for (std::size_t i = 0; i < values.size(); ++i) info.members.push_back({Trim(names[i]), values[i]});
    // Stable, so that of two members with the same value NameOf gives the one declared first.
    std::ranges::stable_sort(info.members, {}, &Member::value);
    return info;
}

std::string ValueType::Name() const {
    if (referent) return referent->Name();
    // Relies on Enum, Reference and Other being the last kinds; those before Enum have a name in
    // the table.
    return kind < ValueKind::Enum ? KindName(kind) : ShortTypeName(id);
}

Any::Any() = default;
Any::Any(const Any&) = default;
Any::Any(Any&&) noexcept = default;
Any& Any::operator=(const Any&) = default;
Any& Any::operator=(Any&&) noexcept = default;
Any::~Any() = default;

Any::Any(bool value) : value(value) {}
Any::Any(int value) : value(value) {}
Any::Any(float value) : value(value) {}
Any::Any(std::string value) : value(std::move(value)) {}
// Without this overload a string literal would turn into a bool, as that conversion ranks before
// the one to std::string. The pointer must not be null.
Any::Any(const char* value) : value(std::string(value)) {}
Any::Any(Vec2 value) : value(value) {}
Any::Any(Vec3 value) : value(value) {}
Any::Any(Vec4 value) : value(value) {}
Any::Any(Color value) : value(value) {}
Any::Any(Quat value) : value(value) {}
Any::Any(EnumValue value) : value(value) {}
Any::Any(Ref<Managed> value) : value(std::move(value)) {}
// Takes ownership of the held object. Copies of this value share it, and the last one to go calls
// destroy, which knows the real type.
Any::Any(const std::type_info& type, const void* held, void (*destroy)(const void*))
    : value(Box{&type, std::shared_ptr<const void>(held, destroy)}) {}

// A reference without a target stays of kind Reference and holds null; it doesn't become None.
Any Any::FromReference(const RefBase& reference) { return Ref<Managed>(dynamic_cast<Managed*>(reference.Target())); }

Ref<Managed> Any::Reference() const {
    const auto* reference = std::get_if<Ref<Managed>>(&value);
    return reference ? *reference : nullptr;
}

std::optional<Any::EnumValue> Any::Enum() const {
    const auto* member = std::get_if<EnumValue>(&value);
    return member ? std::optional(*member) : std::nullopt;
}

bool Any::Fits(const ValueType& type) const {
    if (IsNone()) return type.kind == ValueKind::Reference || type.kind == ValueKind::String;
    if (Kind() != type.kind) return false;
    switch (type.kind) {
        // Compared by address, which works because DescribeEnum returns the same EnumInfo each
        // time. The kinds are equal by now, so Enum() has a value here and the Box below is
        // present.
        case ValueKind::Enum: return Enum()->type == type.enumeration;
        // A null reference fits every reference type.
        case ValueKind::Reference: return !Reference() || Reference()->CastTo(*type.referent);
        case ValueKind::Other: return *std::get<Box>(value).type == type.id;
        default: return true;
    }
}

const void* Any::Payload(const ValueType& type) const {
    static const std::string kNoText;
    if (!Fits(type)) Fail("Can't convert " + TypeName() + " to " + type.Name() + ".");
    // Points at the target itself, as the type asked for, whereas the other kinds give the address
    // of the stored value.
    if (type.kind == ValueKind::Reference) return Reference() ? Reference()->CastTo(*type.referent) : nullptr;
    if (type.kind == ValueKind::Other) return std::get<Box>(value).held.get();
    // Of the kinds that None fits, only text gets this far. It reads as an empty string, which is
    // static so that the pointer outlasts the call.
    if (IsNone()) return &kNoText;
    // Points into this value, so it holds only while the value lives unchanged. For an enum it
    // leads to the EnumValue, not to the enum's own type.
    return std::visit([](const auto& held) -> const void* { return &held; }, value);
}

std::string Any::ToString() const {
    // Needs an overload for each alternative of the variant. None and a null reference both give
    // empty text, and a boxed value gives its type's name, not its contents.
    struct Text {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool flag) const { return flag ? "True" : "False"; }
        std::string operator()(int number) const { return std::to_string(number); }
        std::string operator()(float number) const { return NumberToString(number); }
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(Vec2 vector) const { return tarnex::ToString(vector); }
        std::string operator()(Vec3 vector) const { return tarnex::ToString(vector); }
        std::string operator()(Vec4 vector) const { return tarnex::ToString(vector); }
        std::string operator()(Color color) const { return tarnex::ToString(color); }
        std::string operator()(Quat rotation) const { return tarnex::ToString(rotation); }
        std::string operator()(EnumValue member) const { return member.type->NameOf(member.value); }
        std::string operator()(const Ref<Managed>& target) const { return target ? target->ToString() : ""; }
        std::string operator()(const Box& box) const { return ShortTypeName(*box.type); }
    };
    return std::visit(Text(), value);
}

std::string Any::TypeName() const {
    switch (Kind()) {
        case ValueKind::Enum: return Enum()->type->name;
        // Names the target's own type; a null reference reads "Null", just as None does.
        case ValueKind::Reference: return Reference() ? Reference()->GetType().name : KindName(ValueKind::None);
        case ValueKind::Other: return ToString();
        default: return KindName(Kind());
    }
}

}  // namespace tarnex
