#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/ordered_map.h"

// JSON for plain records, which list their members once:
//
//     struct Price {
//         std::string Currency;
//         int Amount = 0;
//         void Fields(auto&& field) { field("Currency", Currency)("Amount", Amount); }
//     };
//
// Members may be bools, numbers, enumerations, texts, Json, other records, and optionals, vectors and text-keyed
// OrderedMaps of those. An enumeration travels as a number, unless a function `NamesOf(value)` beside it lists pairs
// of value and name. With `ReadNamesOf(value)` in its place, it is read by number or name and written as a number.

namespace tarnex::json_record {

enum class UnknownMembers { Ignore, Refuse };

template <class T>
Json Write(const T& value);
template <class T>
void ReadInto(const Json& json, T& value, UnknownMembers unknown = UnknownMembers::Ignore);

/// Absent and null members keep their defaults. Throws a JsonError, naming the member, for a value of the wrong kind.
template <class T>
[[nodiscard]] T Read(const Json& json, UnknownMembers unknown = UnknownMembers::Ignore) {
    T value{};
    ReadInto(json, value, unknown);
    return value;
}

/// A member's name as a failure may quote it: a name that a caller sent may be huge.
inline std::string QuotedName(std::string_view name) {
    constexpr std::size_t kLongestName = 60;
    return name.size() <= kLongestName ? std::string(name) : "a long name";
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

struct FieldWriter {
    template <class T>
    FieldWriter& operator()(std::string_view name, const T& value) {
        if (Json member = Write(value); !member.IsNull()) object.Set(name, std::move(member));
        return *this;
    }

    Json object = Json::Object();
};

struct FieldReader {
    template <class T>
    FieldReader& operator()(std::string_view name, T& value) {
        names.push_back(name);
        Within(name, [&] { ReadInto(object.Get(name), value, unknown); });
        return *this;
    }

    void CheckMembers() const {
        for (const Json::Member& member : object.Members()) {
            if (unknown == UnknownMembers::Refuse && std::ranges::find(names, member.first) == names.end()) {
                throw JsonError(QuotedName(member.first) + ": there is no such field");
            }
        }
    }

    const Json& object;
    UnknownMembers unknown;
    std::vector<std::string_view> names{};
};

template <class T, template <class...> class Family>
constexpr bool kIs = false;
template <template <class...> class Family, class... Args>
constexpr bool kIs<Family<Args...>, Family> = true;

template <class T>
concept TextMap = std::derived_from<T, OrderedMap<std::string, typename T::value_type::second_type>>;
template <class T>
concept NamedEnum = std::is_enum_v<T> && requires(T value) { NamesOf(value); };
template <class T>
concept ReadByName = std::is_enum_v<T> && requires(T value) { ReadNamesOf(value); };

template <class T>
Json Write(const T& value) {
    if constexpr (kIs<T, std::optional>) {
        return value ? Write(*value) : Json();
    } else if constexpr (kIs<T, std::vector>) {
        Json array = Json::Array();
        for (const auto& item : value) array.Push(Write(item));
        return array;
    } else if constexpr (TextMap<T>) {
        Json object = Json::Object();
        for (const auto& [key, item] : value) object.Set(key, Write(item));
        return object;
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (NamedEnum<T>) {
            for (const auto& [candidate, name] : NamesOf(value)) {
                if (candidate == value) return name;
            }
        }
        return static_cast<int>(value);
    } else if constexpr (std::is_convertible_v<T, Json>) {
        return value;
    } else {
        FieldWriter writer;
        const_cast<T&>(value).Fields(writer);  // one list serves both directions; the writer only reads
        return std::move(writer.object);
    }
}

template <class T>
void ReadInto(const Json& json, T& value, UnknownMembers unknown) {
    if (json.IsNull()) return;
    if constexpr (kIs<T, std::optional>) {
        ReadInto(json, value.emplace(), unknown);
    } else if constexpr (kIs<T, std::vector>) {
        value.clear();
        for (const Json& item : json.Items()) {
            Within(std::to_string(value.size()), [&] { ReadInto(item, value.emplace_back(), unknown); });
        }
    } else if constexpr (TextMap<T>) {
        value.Clear();
        for (const auto& [key, item] : json.Members()) {
            Within(QuotedName(key), [&] { ReadInto(item, value[key], unknown); });
        }
    } else if constexpr (std::is_same_v<T, Json>) {
        value = json;
    } else if constexpr (std::is_same_v<T, std::string>) {
        value = json.AsString();
    } else if constexpr (std::is_same_v<T, bool>) {
        value = json.AsBool();
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        value = json.AsInt64();
    } else if constexpr (std::is_same_v<T, float>) {
        value = json.AsFloat();
    } else if constexpr (std::is_same_v<T, double>) {
        value = json.AsDouble();
    } else if constexpr (NamedEnum<T>) {
        for (const auto& [candidate, name] : NamesOf(value)) {
            if (json != Json(name) && json != Json(static_cast<int>(candidate))) continue;
            value = candidate;
            return;
        }
        throw JsonError("there is no value " + json.Dump());
    } else if constexpr (ReadByName<T>) {
        if (!json.IsString()) {
            value = static_cast<T>(json.AsInt());
            return;
        }
        for (const auto& [candidate, name] : ReadNamesOf(value)) {
            if (json.AsString() != name) continue;
            value = candidate;
            return;
        }
        throw JsonError("there is no value of that name");
    } else if constexpr (std::is_same_v<T, int> || std::is_enum_v<T>) {
        value = static_cast<T>(json.AsInt());
    } else {
        FieldReader reader{json, unknown};
        value.Fields(reader);
        reader.CheckMembers();
    }
}

}  // namespace tarnex::json_record
