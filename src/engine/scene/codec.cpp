/*
 * Reads JSON into typed values and copies described fields between objects. The templates in the
 * header choose a loader for each type and end in the plain functions here. LoadFields walks a
 * JSON object and calls the codec of each field it names, which may come back to LoadFields or
 * LoadItem for nested records and lists. A LoadContext goes along and grows a path such as
 * "points[2].x". Loaders throw on bad input, and the nearest field or item catches it and reports
 * that path, so the rest still loads.
 */
#include "engine/scene/codec.h"

#include "base/strings.h"
#include "engine/scene/content.h"
#include "engine/scene/type.h"

namespace tarnex {
namespace {

/// Fills the first axes from a list; one number stands for all of them.
template <class Vector>
void LoadAxes(Vector& value, const Json& json, int fewest, int most) {
    // With most = 3 the number 2 gives (2, 2, 2).
    if (json.IsNumber()) {
        for (int axis = 0; axis < most; ++axis) value[axis] = json.AsFloat();
        return;
    }
    const int count = static_cast<int>(json.Items().size());
    if (count < fewest || count > most) Fail(Printf("expected %d numbers", most));
    // Axes beyond the list keep what they held: [1, 2] read into a Vec3 leaves z as it was.
    for (int axis = 0; axis < count; ++axis) value[axis] = json[axis].AsFloat();
}

template <class T>
Any ReadPlain(const Json& json) {
    T value{};
    LoadPlain(value, json);
    return value;
}

}  // namespace

LoadContext LoadContext::Member(std::string_view name) const {
    // At the top the path is empty and "speed" stays "speed"; under "body" it becomes
    // "body.speed".
    return {file, path.empty() ? std::string(name) : path + "." + std::string(name), owner, labels};
}

LoadContext LoadContext::Item(std::size_t index) const {
    return {file, path + "[" + std::to_string(index) + "]", owner, labels};
}

void LoadContext::Report(std::string_view reason) const { Content::Report(file, path, reason); }

// The run-time counterpart of LoadValue, for a type known only by its ValueType. Lists and records
// have no kind of their own here and end in the default case, which throws.
Any LoadContext::Read(const Json& json, const ValueType& type) const {
    switch (type.kind) {
        case ValueKind::Bool: return json.AsBool();
        case ValueKind::Int: return json.AsInt();
        case ValueKind::Float: return json.AsFloat();
        case ValueKind::String: return json.AsString();
        case ValueKind::Vec2: return ReadPlain<Vec2>(json);
        case ValueKind::Vec3: return ReadPlain<Vec3>(json);
        case ValueKind::Vec4: return ReadPlain<Vec4>(json);
        case ValueKind::Color: return ReadPlain<Color>(json);
        case ValueKind::Quat: return ReadPlain<Quat>(json);
        case ValueKind::Enum: return Any::EnumValue{type.enumeration, LoadEnum(json, *type.enumeration)};
        case ValueKind::Reference:
            return Ref<Managed>(json.IsNull() ? nullptr : &Resolve(json.AsString(), *type.referent));
        default: Fail("content can't give a " + type.Name());
    }
}

void LoadPlain(bool& value, const Json& json) { value = json.AsBool(); }
void LoadPlain(float& value, const Json& json) { value = json.AsFloat(); }
void LoadPlain(double& value, const Json& json) { value = json.AsDouble(); }
void LoadPlain(std::string& value, const Json& json) { value = json.AsString(); }
void LoadPlain(Vec2& value, const Json& json) { LoadAxes(value, json, 2, 2); }
void LoadPlain(Vec3& value, const Json& json) { LoadAxes(value, json, 2, 3); }
void LoadPlain(Vec4& value, const Json& json) { LoadAxes(value, json, 4, 4); }
void LoadPlain(Color& value, const Json& json) { value = ColorFromJson(json); }
void LoadPlain(Curve& value, const Json& json) { value = Curve::FromJson(json); }
void LoadPlain(Gradient& value, const Json& json) { value = Gradient::FromJson(json); }
void LoadPlain(Json& value, const Json& json) { value = json; }

void LoadPlain(char& value, const Json& json) {
    // Counts bytes, so a character that takes several in UTF-8 is refused.
    Check(json.AsString().size() == 1, "expected one character");
    value = json.AsString().front();
}

void LoadPlain(Quat& value, const Json& json) {
    Vec3 degrees;
    // A single number turns about z only, so it must not go through LoadAxes, which would put it
    // on all three axes: 90 sets just z to 90.
    if (json.IsNumber()) {
        degrees.z = json.AsFloat();
    } else {
        LoadAxes(degrees, json, 3, 3);
    }
    value = Quat::Euler(degrees);
}

void LoadPlain(Rect& value, const Json& json) {
    Vec4 numbers;
    LoadAxes(numbers, json, 4, 4);
    value = {numbers.x, numbers.y, numbers.z, numbers.w};
}

std::int64_t LoadInteger(const Json& json, std::int64_t min, std::uint64_t max) {
    const std::int64_t number = json.AsInt64();
    // The upper bound is unsigned so that it can hold the limit of any integer type. Negative
    // numbers skip that comparison, as the cast would make them huge: for a signed byte, -5 passes
    // min = -128 and stops there. For an unsigned byte, 300 fails against 255 and -1 already fails
    // against min = 0.
    Check(number >= min && (number < 0 || static_cast<std::uint64_t>(number) <= max), "the number is out of range");
    return number;
}

std::int64_t LoadEnum(const Json& json, const EnumInfo& type) {
    // A list combines flags: members worth 1 and 4 give 5, and an empty list gives 0.
    if (json.IsArray()) {
        std::int64_t flags = 0;
        for (const Json& flag : json.Items()) flags |= LoadEnum(flag, type);
        return flags;
    }
    if (const std::optional<std::int64_t> value = type.ValueOf(json.AsString())) return *value;
    std::vector<std::string_view> names;
    for (const EnumInfo::Member& member : type.members) names.push_back(member.name);
    Fail("\"" + json.AsString() + "\" is none of " + Join(names, ", "));
}

// Throws through Resolve when the target isn't found, and the reference then keeps its old value.
// A target that can't be cast to the wanted type leaves it empty.
void LoadReference(RefBase& reference, const Json& json, const LoadContext& context, const CastTarget& wanted) {
    if (json.IsNull()) {
        reference = RefBase();
        return;
    }
    Managed& target = context.Resolve(json.AsString(), wanted);
    void* typed = target.CastTo(wanted);
    // Both pointers are kept because the wanted type's part of the object may lie at another
    // address than its Managed part.
    reference = typed ? RefBase(&target, typed) : RefBase();
}

void CopyReference(RefBase& to, const RefBase& from, const CastTarget& wanted) {
    Managed* copy = Remap::CopyOf(from);
    // No copy means that the target lies outside what is being copied, so both sides share it.
    if (!copy) {
        to = from;
        return;
    }
    void* typed = copy->CastTo(wanted);
    to = typed ? RefBase(copy, typed) : RefBase();
}

// Only fields named in the JSON are touched; the others keep their values. `self` must point to
// the object in the form that the type's field addresses expect, which is why callers with an
// asset cast it to Managed first.
void LoadFields(void* self, const TypeInfo& type, const Json& json, const LoadContext& context) {
    for (const auto& [name, value] : json.Members()) {
        if (name == "note") continue;
        const LoadContext member = context.Member(name);
        // The try is inside the loop, so one bad field costs only itself.
        try {
            const FieldInfo* field = type.FindField(name);
            if (!field) Fail(type.name + " has no such field");
            if (field->marker != RefMarker::None) Fail("this reference is filled on creation, not by content");
            field->codec->load(field->address(self), value, member);
        } catch (const std::exception& failure) {
            member.Report(failure.what());
        }
    }
}

void CopyFields(void* to, const void* from, const TypeInfo& type) {
    // Each level lists only its own fields, so the bases are walked as well.
    for (const TypeInfo* level = &type; level; level = level->Base()) {
        for (const FieldInfo& field : level->fields) {
            // Marked references are filled on creation. Copying them would tie the copy to what
            // belongs to the source.
            if (field.marker != RefMarker::None) continue;
            // The address function takes a mutable pointer, but the codec only reads through this
            // one.
            field.codec->copy(field.address(to), field.address(const_cast<void*>(from)));
        }
    }
}

std::size_t ListSize(const Json& json) { return json.Items().size(); }

// Keeps a fault to its own item: loading [1, 300, 3] into a vector of unsigned bytes reports item
// 1, leaves it 0 and still loads the 3.
void LoadItem(void* value, const Json& list, std::size_t index, const LoadContext& context,
              void (*load)(void*, const Json&, const LoadContext&)) {
    const LoadContext item = context.Item(index);
    try {
        load(value, list.Items()[index], item);
    } catch (const std::exception& failure) {
        item.Report(failure.what());
    }
}

}  // namespace tarnex
