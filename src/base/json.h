#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/error.h"

namespace tarnex {

/// Malformed text, or a value that is missing or of another kind than asked for.
class JsonError : public Failure {
public:
    using Failure::Failure;
};

/// A JSON value. Objects keep their members in the order they were added.
///
///     Json card = Json::Object({{"id", "laser"}, {"level", 3}, {"tags", Json::Array({"a", "b"})}});
///     card["count"] = 10;
///     for (const auto& [key, value] : card.Members()) ...
///
/// As with a vector, adding a member or an item invalidates references to its siblings.
class Json {
public:
    enum class Kind { Null, Bool, Int, Double, String, Array, Object };
    using Member = std::pair<std::string, Json>;
    static constexpr int kMaxDepth = 128;

    Json();
    Json(std::nullptr_t);
    template <std::same_as<bool> T>
    Json(T flag) : Json(Tag{}, flag) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Json(T number) : Json(Tag{}, static_cast<std::int64_t>(number)) {}
    Json(double number);
    /// Kept as the shortest decimal that gives this float back, so 0.1f is written "0.1".
    Json(float number);
    Json(const char* text);
    Json(std::string_view text);
    Json(std::string text);
    Json(std::vector<Json> items);
    /// Null when absent.
    template <class T>
    Json(const std::optional<T>& maybe) : Json(maybe ? Json(*maybe) : Json()) {}

    Json(const Json& other);
    Json(Json&& other) noexcept;
    /// By value, so that a value can be replaced by one of its own children.
    Json& operator=(Json other) noexcept;
    ~Json();

    static Json Object(std::initializer_list<Member> members = {});
    static Json Array(std::initializer_list<Json> items = {});
    template <class Range>
    static Json ArrayOf(const Range& range) {
        Json array = Array();
        for (const auto& item : range) array.Push(item);
        return array;
    }
    template <class Map>
    static Json ObjectOf(const Map& map) {
        Json object = Object();
        for (const auto& [key, item] : map) object.Set(key, item);
        return object;
    }

    /// Throws on malformed text, bad UTF-8 or nesting beyond `maxDepth`. Of a repeated key the last value holds.
    static Json Parse(std::string_view text, int maxDepth = kMaxDepth);
    static std::optional<Json> TryParse(std::string_view text, int maxDepth = kMaxDepth);
    /// For hand-written files: also allows // comments, and refuses a repeated key.
    static Json ParseAuthored(std::string_view text);
    /// On one line when `indent` is 0. Always valid JSON: bad UTF-8 becomes U+FFFD, and NaN or infinity null.
    std::string Dump(int indent = 0) const;
    /// As Dump on one line, but empty when the text would not read back as this very value, that is when it holds bad
    /// UTF-8, NaN or infinity. Numbers keep their kind, and doubles their exact value.
    std::optional<std::string> DumpExactly() const;

    Kind GetKind() const { return static_cast<Kind>(value.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsBool() const { return GetKind() == Kind::Bool; }
    bool IsInt() const { return GetKind() == Kind::Int; }
    bool IsDouble() const { return GetKind() == Kind::Double; }
    bool IsNumber() const { return IsInt() || IsDouble(); }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsArray() const { return GetKind() == Kind::Array; }
    bool IsObject() const { return GetKind() == Kind::Object; }

    // These throw for another kind. The integer ones accept 3.0, but not 3.5 or a number that doesn't fit.
    bool AsBool() const;
    int AsInt() const;
    std::int64_t AsInt64() const;
    float AsFloat() const;
    double AsDouble() const;
    const std::string& AsString() const;
    const std::vector<Json>& Items() const;
    std::vector<Json>& Items();
    const std::vector<Member>& Members() const;
    std::vector<Member>& Members();

    /// The number of items or members; 0 for anything else.
    std::size_t Size() const;
    bool Empty() const { return Size() == 0; }

    /// Null when there is no such member, or this is no object.
    const Json* Find(std::string_view key) const;
    Json* Find(std::string_view key);
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    /// Throws when there is no such member.
    const Json& At(std::string_view key) const;
    Json& At(std::string_view key);
    /// The member, or a null value when there is none, so lookups can be chained.
    const Json& Get(std::string_view key) const;
    // The member, or `fallback` when it is absent or null. A member of another kind throws, naming the key.
    bool GetBool(std::string_view key, bool fallback = false) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    std::int64_t GetInt64(std::string_view key, std::int64_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    double GetDouble(std::string_view key, double fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    /// The same as At.
    const Json& operator[](std::string_view key) const { return At(key); }
    /// Adds a null member when there is none. Null becomes an object first.
    Json& operator[](std::string_view key);
    /// Throws when out of range.
    const Json& operator[](std::int64_t index) const;
    Json& operator[](std::int64_t index);

    /// A member that exists keeps its place. Returns this object.
    Json& Set(std::string_view key, Json member);
    bool Remove(std::string_view key);
    /// Null becomes an array first. Returns this array.
    Json& Push(Json item);

    /// Member order doesn't count, and 1 equals 1.0.
    friend bool operator==(const Json& a, const Json& b) { return a.Equals(b); }
    friend std::ostream& operator<<(std::ostream& out, const Json& json) { return json.Print(out); }

private:
    struct Tag {};
    Json(Tag, bool flag);
    Json(Tag, std::int64_t number);
    bool Equals(const Json& other) const;
    std::ostream& Print(std::ostream& out) const;

    std::variant<std::monostate, bool, std::int64_t, double, std::string, std::vector<Json>, std::vector<Member>> value;
};

}  // namespace tarnex
