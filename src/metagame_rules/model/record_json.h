#pragma once

// Reads and writes plain records from one list of their fields. For the library's own source files.

#include <concepts>
#include <optional>

#include "base/json.h"
#include "base/ordered_map.h"

namespace tarnex::TarnexMetagame {

/// Null passes too: it stands for a record of defaults.
inline void ExpectObject(const Json& json) {
    if (!json.IsNull() && !json.IsObject()) throw JsonError("expected an object");
}

/// Runs `step`, putting `place` in front of the text of a failure.
template <class Step>
void Within(std::string_view place, Step step) {
    try {
        step();
    } catch (const Failure& failure) {
        throw JsonError(std::string(place) + ": " + failure.what());
    }
}

/// Hand-written files are read strictly, so that a misspelt field can't pass for a default.
enum class Unknown { Ignore, Refuse };

/// A record has a function `VisitFields(record, field)` that calls `field(name, member)` for each of its members, and
/// an enumeration a function `NamesOf(value)` that lists pairs of value and name.
template <class T>
concept TextMap = std::derived_from<T, OrderedMap<std::string, typename T::value_type::second_type>>;
template <class T>
concept List = std::same_as<T, std::vector<typename T::value_type>>;

/// Null leaves `value` as it is.
template <class T>
void ReadJson(const Json& json, T& value, Unknown unknown = Unknown::Ignore) {
    if (json.IsNull()) return;
    if constexpr (std::is_same_v<T, Json>) {
        value = json;
    } else if constexpr (std::is_same_v<T, bool>) {
        value = json.AsBool();
    } else if constexpr (std::is_same_v<T, int>) {
        value = json.AsInt();
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        value = json.AsInt64();
    } else if constexpr (std::is_same_v<T, float>) {
        value = json.AsFloat();
    } else if constexpr (std::is_same_v<T, double>) {
        value = json.AsDouble();
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>) {
        value = json.AsString();
    } else if constexpr (std::is_enum_v<T>) {
        for (const auto& [candidate, name] : NamesOf(value)) {
            if (json != Json(name) && json != Json(static_cast<int>(candidate))) continue;
            value = candidate;
            return;
        }
        throw JsonError("unknown value " + json.Dump());
    } else if constexpr (List<T>) {
        value.clear();
        for (const Json& item : json.Items()) {
            Within(std::to_string(value.size()), [&] { ReadJson(item, value.emplace_back(), unknown); });
        }
    } else if constexpr (TextMap<T>) {
        value.Clear();
        for (const auto& [key, item] : json.Members()) Within(key, [&] { ReadJson(item, value[key], unknown); });
    } else {
        ExpectObject(json);
        VisitFields(value, [&](std::string_view name, auto& member) {
            Within(name, [&] { ReadJson(json.Get(name), member, unknown); });
        });
        if (unknown == Unknown::Ignore) return;
        for (const auto& [key, item] : json.Members()) {
            bool known = false;
            VisitFields(value, [&](std::string_view name, auto&) { known |= name == key; });
            if (!known) throw JsonError("unknown field \"" + key + "\"");
        }
    }
}

template <class T>
Json WriteJson(const T& value) {
    if constexpr (std::is_enum_v<T>) {
        for (const auto& [candidate, name] : NamesOf(value)) {
            if (candidate == value) return name;
        }
        return static_cast<int>(value);
    } else if constexpr (List<T>) {
        Json items = Json::Array();
        for (const auto& item : value) items.Push(WriteJson(item));
        return items;
    } else if constexpr (TextMap<T>) {
        Json entries = Json::Object();
        for (const auto& [key, item] : value) entries.Set(key, WriteJson(item));
        return entries;
    } else if constexpr (std::is_constructible_v<Json, T>) {
        return value;
    } else {
        Json record = Json::Object();
        // The one list of fields serves reading too, so it can't be const.
        VisitFields(const_cast<T&>(value),
                    [&](std::string_view name, const auto& member) { record.Set(name, WriteJson(member)); });
        return record;
    }
}

}  // namespace tarnex::TarnexMetagame
