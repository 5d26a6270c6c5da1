/*
 * Carries changes up the tree of nodes and turns nodes into JSON and back. A setter stores its
 * value and calls `Change1`; the parent, which `Init` made a listener, then runs `ChildModified`
 * and so passes the change on. `Read` writes the fields directly and wakes no listener. Leaves get
 * their two JSON shapes from `Unwrap` and `Wrap`, while records hand the form on to their members.
 */
#include "metagame_rules/model/dirty_value.h"

#include "base/json_record.h"
#include "metagame_rules/host.h"
#include "metagame_rules/model/dirty_collections.h"

namespace tarnex::TarnexMetagame {
namespace {

/// Null passes too: it stands for the defaults.
void ExpectObject(const Json& json) {
    if (!json.IsNull() && !json.IsObject()) throw JsonError("expected an object");
}

// Integers are checked: 2147483647 + 1 throws as an `int`. Floats are added as they are.
template <class T>
T Sum(T a, T b) {
    if constexpr (std::is_integral_v<T>) {
        T result;
        Check(!__builtin_add_overflow(a, b, &result), "The sum is out of range");
        return result;
    }
    return a + b;
}

// For an `int`, 0 - (-2147483648) throws, because the result is one too large.
template <class T>
T Difference(T a, T b) {
    if constexpr (std::is_integral_v<T>) {
        T result;
        Check(!__builtin_sub_overflow(a, b, &result), "The difference is out of range");
        return result;
    }
    return a - b;
}

/// Stores keep some numbers as decimal texts.
template <class T>
T ReadNumber(const Json& json) {
    T number{};
    if (!json.IsString()) {
        json_record::ReadInto(json, number);
        return number;
    }
    // Reading the text as JSON gives it the same checks of kind and range as a number.
    std::string_view text = json.AsString();
    // JSON knows no leading plus, so "+5" becomes "5" first.
    if (text.starts_with('+')) text.remove_prefix(1);
    json_record::ReadInto(Json::Parse(text), number);
    return number;
}

}  // namespace

// Goes by `Children`, so what that leaves out, such as a silent member of a record, gets no wiring
// below it either.
void DirtyValue::Init() {
    for (DirtyValue* child : Children()) {
        Listen(*child);
        child->Init();
    }
}

void DirtyValue::Change() {
    Dirty = true;
    OnChanged.Invoke();
}

void DirtyValue::Listen(DirtyValue& child) {
    // The second argument is the owner by which `StopListening` finds the listener again. The
    // lambda holds a bare pointer, so a parent that a child can outlive must stop listening before
    // it dies.
    child.OnChanged.Add([this] { ChildModified(); }, this);
}

void DirtyValue::StopListening(DirtyValue& child) { child.OnChanged.RemoveAll(this); }

const Json& DirtyValue::Unwrap(const Json& json, Form form, std::string_view name) {
    if (form == Form::Stored) return json;
    ExpectObject(json);
    return json.Get(name);
}

Json DirtyValue::Wrap(Json bare, Form form, std::string_view name) {
    if (form == Form::Stored) return bare;
    Json wrapped;
    wrapped.Set(name, std::move(bare));
    return wrapped;
}

template <class T>
T DNumber<T>::Delta() const {
    return Difference(value, originalValue);
}

template <class T>
void DNumber<T>::Set(T newValue) {
    // Worked out before the old value is lost and before anything is stored: going from -2 to
    // 2147483647 throws and leaves -2.
    const T difference = Difference(newValue, value);
    value = newValue;
    // Fires before `Change1`, so its listeners see the new value, but the node may not be `Dirty`
    // yet.
    OnChangedDelta.Invoke(newValue, difference);
    this->Change1(newValue);
}

template <class T>
void DNumber<T>::Add(T amount) {
    // `Set` works the difference out again, so for floats rounding can make it differ from
    // `amount`.
    Set(Sum(value, amount));
}

template <class T>
void DNumber<T>::Subtract(T amount) {
    Set(Difference(value, amount));
}

template <class T>
void DNumber<T>::Read(const Json& json, Form form) {
    if (const Json& bare = DirtyValue::Unwrap(json, form, "value"); !bare.IsNull()) value = ReadNumber<T>(bare);
    // After reading 5, `Delta` is 0 in the stored form and 5 from the wire.
    originalValue = form == Form::Stored ? value : 0;
}

template <class T>
Json DNumber<T>::Write(Form form) const {
    return DirtyValue::Wrap(value, form, "value");
}

// The bodies are in this file alone, so another number type needs a line here and an `extern
// template` in the header.
template class DNumber<int>;
template class DNumber<std::int64_t>;
template class DNumber<float>;

void DInt::Set(int newValue, std::string_view reason, Json data) {
    // Only a tracked value under `Platform::CloudScript` takes this branch. A missing reason
    // throws before anything changes. The event goes out while `Value()` is still the old one:
    // from 100 to 70 gives a "Change" of -30.
    if (trackingName && Host::Platform == Platform::CloudScript) {
        Check(!reason.empty(), *trackingName + " is a tracked value, but no change reason was given!");
        data.Set("ChangeReason", reason).Set("Change", Difference(newValue, Value()));
        Host::PostEvent(*trackingName, data);
    }
    DNumber::Set(newValue);
}

// Hides `DNumber::Add`, which calls the plain `DNumber::Set` and would pass the tracking by, as
// `Set` isn't virtual.
void DInt::Add(int amount, std::string_view reason, Json data) { Set(Sum(Value(), amount), reason, std::move(data)); }

void DInt::Subtract(int amount, std::string_view reason, Json data) {
    Set(Difference(Value(), amount), reason, std::move(data));
}

void DString::Set(const std::optional<std::string>& newValue) {
    const std::string text = newValue.value_or("");
    // The event carries an empty text for null, so a listener can tell the two apart only by
    // `IsNull`, which is already up to date then.
    null = !newValue;
    value = text;
    Change1(text);
}

void DString::Read(const Json& json, Form form) {
    const Json& bare = Unwrap(json, form, "value");
    if (bare.IsNull()) return;
    value = bare.AsString();
    null = false;
}

Json DString::Write(Form form) const { return Wrap(null ? Json() : Json(value), form, "value"); }

void DBool::Set(bool newValue) {
    value = newValue;
    Change1(newValue);
}

void DBool::Read(const Json& json, Form form) { json_record::ReadInto(Unwrap(json, form, "value"), value); }

Json DBool::Write(Form form) const { return Wrap(value, form, "value"); }

void DirtyRecord::Read(const Json& json, Form form) {
    ExpectObject(json);
    // Driven by the record's own list, so names in `json` that no member has are passed over.
    for (const Member& member : Members()) {
        const auto read = [&]<class T>(T* target) {
            if constexpr (std::is_same_v<T, DirtyValue>) {
                target->Read(json.Get(member.name), form);
            } else {
                json_record::ReadInto(json.Get(member.name), *target);
            }
        };
        json_record::Within(member.name, [&] { std::visit(read, member.target); });
    }
}

Json DirtyRecord::Write(Form form) const {
    const auto write = [form]<class T>(const T* target) -> Json {
        if constexpr (std::is_same_v<T, DirtyValue>) {
            return target->Write(form);
        } else {
            return *target;
        }
    };
    Json json = Json::Object();
    // The one list of members serves reading too, so it can't be const.
    for (const Member& member : const_cast<DirtyRecord*>(this)->Members()) {
        json.Set(member.name, std::visit(write, member.target));
    }
    return json;
}

std::vector<DirtyRecord::Node> DirtyRecord::Nodes() {
    std::vector<Node> nodes;
    for (const Member& member : Members()) {
        if (auto* const* value = std::get_if<DirtyValue*>(&member.target)) {
            nodes.push_back({member.name, *value, member.wiring == Wiring::Silent});
        }
    }
    return nodes;
}

std::vector<DirtyValue*> DirtyRecord::Children() {
    std::vector<DirtyValue*> children;
    for (const Member& member : Members()) {
        const auto* child = std::get_if<DirtyValue*>(&member.target);
        if (child && member.wiring == Wiring::Wired) children.push_back(*child);
    }
    return children;
}

void UserDataEntry::Read(const Json& json, Form form) {
    ExpectObject(json);
    const Json& value = json.Get("Value");
    // A null "Value" skips the parsing, and the content keeps its defaults. Otherwise the stored
    // `{"Value": "5"}` is parsed to 5, where the wire has `{"Value": {"value": 5}}`.
    if (form == Form::Wire || value.IsNull()) {
        Content().Read(value, form);
    } else {
        Content().Read(Json::Parse(value.AsString()), form);
    }
    LastUpdated = json.GetString("LastUpdated");
    Permission = json.GetString("Permission");
}

Json UserDataEntry::Write(Form form) const {
    Json value = const_cast<UserDataEntry*>(this)->Content().Write(form);
    Json json;
    json.Set("Value", form == Form::Stored ? Json(value.Dump()) : std::move(value));
    json.Set("LastUpdated", LastUpdated).Set("Permission", Permission);
    return json;
}

}  // namespace tarnex::TarnexMetagame
