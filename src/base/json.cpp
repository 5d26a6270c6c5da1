/*
 * Implements Json values in memory: building, typed reading, lookup, change and comparison. One
 * variant holds the value, and its active alternative is the kind that typed accessors check
 * before reading, failing through FailKind. Lookups by name rest on Find: At turns a miss into a
 * failure, Get into a null value, and the getters with a fallback read through Get and ReadMember.
 * Growing a container may move its entries, so references and pointers obtained earlier must not
 * be kept across it.
 */
#include "base/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

namespace tarnex {
namespace {

// Arrays and objects are only named, so a failure on a large tree never dumps it. The limit
// applies to the dumped text, quotes and escapes included: 58 plain ASCII characters are quoted,
// 59 become "a long text".
[[noreturn]] void FailKind(const Json& found, std::string_view expected) {
    constexpr std::size_t kLongestQuote = 60;
    std::string text = found.IsArray() ? "an array" : found.IsObject() ? "an object" : found.Dump();
    if (text.size() > kLongestQuote) text = "a long text";
    throw JsonError("expected " + std::string(expected) + " but found " + text);
}

// Get makes an absent member look null, so both yield the fallback. A failing accessor is rethrown
// with the key in front, as in "level": expected a whole number but found "x".
template <class Result, class Read>
Result ReadMember(const Json& object, std::string_view key, Result fallback, Read read) {
    const Json& member = object.Get(key);
    if (member.IsNull()) return fallback;
    try {
        return (member.*read)();
    } catch (const JsonError& error) {
        throw JsonError("\"" + std::string(key) + "\": " + error.what());
    }
}

double Widen(float number) {
    char digits[32];
    double wide = number;
    std::from_chars(digits, std::to_chars(digits, std::end(digits), number).ptr, wide);
    return wide;
}

}  // namespace

Json::Json() = default;
Json::Json(std::nullptr_t) {}
Json::Json(Tag, bool flag) : value(flag) {}
Json::Json(Tag, std::int64_t number) : value(number) {}
Json::Json(double number) : value(number) {}
Json::Json(float number) : value(Widen(number)) {}
Json::Json(const char* text) : value(std::string(text)) {}
Json::Json(std::string_view text) : value(std::string(text)) {}
Json::Json(std::string text) : value(std::move(text)) {}
Json::Json(std::vector<Json> items) : value(std::move(items)) {}
Json::Json(const Json& other) = default;
Json::Json(Json&& other) noexcept = default;
Json::~Json() = default;

Json& Json::operator=(Json other) noexcept {
    value = std::move(other.value);
    return *this;
}

Json Json::Object(std::initializer_list<Member> members) {
    Json object;
    // Makes the value an object even when the list is empty. Set then handles a repeated key: a=1,
    // b=2, a=3 ends as a=3, b=2.
    object.value.emplace<std::vector<Member>>().reserve(members.size());
    for (const auto& [key, member] : members) object.Set(key, member);
    return object;
}

Json Json::Array(std::initializer_list<Json> items) { return Json(std::vector<Json>(items)); }

bool Json::AsBool() const {
    if (!IsBool()) FailKind(*this, "true or false");
    return std::get<bool>(value);
}

int Json::AsInt() const {
    const std::int64_t number = AsInt64();
    // AsInt64 has already accepted whole doubles such as 3.0; 2147483648 passes there and fails
    // here.
    if (!std::in_range<int>(number)) FailKind(*this, "a 32-bit number");
    return static_cast<int>(number);
}

std::int64_t Json::AsInt64() const {
    if (IsInt()) return std::get<std::int64_t>(value);
    const double* number = std::get_if<double>(&value);
    // NaN fails the comparison with its own truncation, while infinity passes that and is stopped
    // by the magnitude test. 2^63 is the first positive double beyond the integer range, where the
    // cast would be undefined.
    if (!number || *number != std::trunc(*number) || std::abs(*number) >= 0x1p63) FailKind(*this, "a whole number");
    return static_cast<std::int64_t>(*number);
}

float Json::AsFloat() const { return static_cast<float>(AsDouble()); }

double Json::AsDouble() const {
    if (!IsNumber()) FailKind(*this, "a number");
    return IsInt() ? static_cast<double>(std::get<std::int64_t>(value)) : std::get<double>(value);
}

const std::string& Json::AsString() const {
    if (!IsString()) FailKind(*this, "a text");
    return std::get<std::string>(value);
}

const std::vector<Json>& Json::Items() const {
    if (!IsArray()) FailKind(*this, "an array");
    return std::get<std::vector<Json>>(value);
}

const std::vector<Json::Member>& Json::Members() const {
    if (!IsObject()) FailKind(*this, "an object");
    return std::get<std::vector<Member>>(value);
}

// as_const picks the const overload; without it this would call itself forever. Casting const away
// is valid because this object was reached as mutable.
std::vector<Json>& Json::Items() { return const_cast<std::vector<Json>&>(std::as_const(*this).Items()); }
std::vector<Json::Member>& Json::Members() { return const_cast<std::vector<Member>&>(std::as_const(*this).Members()); }
std::size_t Json::Size() const { return IsArray() ? Items().size() : IsObject() ? Members().size() : 0; }

const Json* Json::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    for (const auto& [name, member] : Members()) {
        if (name == key) return &member;
    }
    return nullptr;
}

Json* Json::Find(std::string_view key) { return const_cast<Json*>(std::as_const(*this).Find(key)); }

const Json& Json::At(std::string_view key) const {
    if (const Json* member = Find(key)) return *member;
    // Find returns null both for a missing member and for a value that is no object; this
    // separates the two messages.
    if (!IsObject()) FailKind(*this, "an object with \"" + std::string(key) + "\"");
    throw JsonError("\"" + std::string(key) + "\" is missing");
}

Json& Json::At(std::string_view key) { return const_cast<Json&>(std::as_const(*this).At(key)); }

const Json& Json::Get(std::string_view key) const {
    // One null value serves every miss and outlives the call, so the returned reference stays
    // valid. In Get("a").Get("b") with no "a", the second call searches this null and returns it
    // again.
    static const Json null;
    const Json* member = Find(key);
    return member ? *member : null;
}

bool Json::GetBool(std::string_view key, bool fallback) const {
    return ReadMember(*this, key, fallback, &Json::AsBool);
}
int Json::GetInt(std::string_view key, int fallback) const { return ReadMember(*this, key, fallback, &Json::AsInt); }

std::int64_t Json::GetInt64(std::string_view key, std::int64_t fallback) const {
    return ReadMember(*this, key, fallback, &Json::AsInt64);
}

float Json::GetFloat(std::string_view key, float fallback) const {
    return ReadMember(*this, key, fallback, &Json::AsFloat);
}

double Json::GetDouble(std::string_view key, double fallback) const {
    return ReadMember(*this, key, fallback, &Json::AsDouble);
}

std::string Json::GetString(std::string_view key, std::string_view fallback) const {
    return ReadMember(*this, key, std::string(fallback), &Json::AsString);
}

Json& Json::operator[](std::string_view key) {
    if (Json* member = Find(key)) return *member;
    // Only null is converted; for any other kind that is no object, Members throws below.
    if (IsNull()) *this = Object();
    return Members().emplace_back(std::string(key), Json()).second;
}

const Json& Json::operator[](std::int64_t index) const {
    if (index < 0 || index >= std::ssize(Items())) {
        throw JsonError("no item " + std::to_string(index) + " in an array of " + std::to_string(Size()));
    }
    return Items()[index];
}

Json& Json::operator[](std::int64_t index) { return const_cast<Json&>(std::as_const(*this)[index]); }

// The member is taken by value, so one of this object's own members can be passed: it is copied
// before operator[] may reallocate the list.
Json& Json::Set(std::string_view key, Json member) {
    (*this)[key] = std::move(member);
    return *this;
}

bool Json::Remove(std::string_view key) {
    if (!IsObject()) return false;
    const auto found = std::ranges::find(Members(), key, &Member::first);
    if (found == Members().end()) return false;
    Members().erase(found);
    return true;
}

Json& Json::Push(Json item) {
    if (IsNull()) *this = Array();
    Items().push_back(std::move(item));
    return *this;
}

bool Json::Equals(const Json& other) const {
    // Among different kinds only an integer and a double can match. They are compared as doubles,
    // so integers beyond 2^53 may be rounded first.
    if (GetKind() != other.GetKind()) return IsNumber() && other.IsNumber() && AsDouble() == other.AsDouble();
    if (!IsObject()) return value == other.value;
    // With equal sizes, finding each of our names on the other side suffices as long as names
    // don't repeat, which Set and operator[] ensure.
    return Size() == other.Size() && std::ranges::all_of(Members(), [&](const Member& member) {
               const Json* theirs = other.Find(member.first);
               return theirs && *theirs == member.second;
           });
}

std::ostream& Json::Print(std::ostream& out) const { return out << Dump(); }

}  // namespace tarnex
