/*
 * Turns values of many types into text and builds log messages from them. TextOf picks the
 * conversion at compile time, by the first branch that fits the type. LogValue hides the type
 * behind a pointer and a conversion function, so that the list functions can take mixed arguments
 * and convert them late. Log is the exception: it calls TextOf on its arguments directly and joins
 * the results at once.
 */
#pragma once

#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/strings.h"
#include "engine/scene/scene.h"

namespace tarnex {

[[nodiscard]] std::string ReferenceText(const RefBase& reference);

/// The text form of a value: nothing for a null one, an enumeration's member by name, otherwise its `ToString`.
template <class T>
[[nodiscard]] std::string TextOf(const T& value) {
    if constexpr (std::is_null_pointer_v<T>) {
        return {};
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        // Character pointers come before the string_view branch, because building a view from a
        // null pointer is undefined.
        return value ? value : "";
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        // bool and char are integral types too, so both must be handled before the integer branch.
        // Otherwise true would become "1" and 'a' would become "97".
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return NumberToString(value);
    } else if constexpr (DescribedEnum<T>) {
        return EnumName(value);
    } else if constexpr (std::is_base_of_v<RefBase, T>) {
        return ReferenceText(value);
    } else if constexpr (std::is_base_of_v<std::exception, T>) {
        return value.what();
    } else if constexpr (std::is_same_v<T, Json>) {
        return value.Dump();
    } else if constexpr (requires { value.ToString(); }) {
        return std::string(value.ToString());
    } else if constexpr (requires { value ? &*value : nullptr; }) {
        // Covers pointers and optionals: an empty one gives no text, and a full one is converted
        // by the type it holds.
        return value ? TextOf(*value) : std::string();
    } else if constexpr (requires { ToString(value); }) {
        return std::string(ToString(value));
    } else if constexpr (std::is_enum_v<T>) {
        // An enumeration gets here only if it is not described and has no ToString, so its number
        // is all there is to show.
        return std::to_string(static_cast<std::int64_t>(value));
    } else {
        return ShortTypeName(typeid(value));
    }
}

/// A borrowed value that is turned into text only if the message is really written.
class LogValue {
public:
    // Stores only the address, so the argument must outlive this object. Convert<T> remembers the
    // type that the void pointer loses.
    template <class T>
    LogValue(const T& value)
        : value(&value), toText(&Convert<T>), isText(std::is_convertible_v<const T&, std::string_view>) {}
    // A null pointer is allowed here: it gives empty text and doesn't count as text.
    LogValue(const char* text) : value(text), toText(&ConvertLiteral), isText(text != nullptr) {}

    [[nodiscard]] std::string Text() const { return toText(value); }
    [[nodiscard]] bool IsText() const { return isText; }

private:
    template <class T>
    static std::string Convert(const void* value) {
        return TextOf(*static_cast<const T*>(value));
    }
    static std::string ConvertLiteral(const void* text) { return text ? static_cast<const char*>(text) : ""; }

    const void* value;
    std::string (*toText)(const void*);
    bool isText;
};

using LogValues = std::initializer_list<LogValue>;

class LogFormatter {
public:
    /// Fills each % with the next argument; "!%" is a percent sign.
    template <class... Values>
    [[nodiscard]] static std::string Format(LogValue format, const Values&... arguments) {
        // The wrapped arguments live until the end of this call expression, so FormatList must not
        // keep them.
        return FormatList(format, {LogValue(arguments)...});
    }
    /// "<a> <b>"
    template <class... Values>
    [[nodiscard]] static std::string LogAll(const Values&... values) {
        return AllList({LogValue(values)...});
    }
    /// "(a, b) (c)"
    template <class... Values>
    [[nodiscard]] static std::string LogPairs(const Values&... values) {
        return PairsList({LogValue(values)...});
    }
    /// "ab"
    template <class... Values>
    [[nodiscard]] static std::string Log(const Values&... values) {
        // The fold starts from an empty string, so a call without arguments is valid. Log("a", 1,
        // true) gives "a1True".
        return (std::string() + ... + TextOf(values));
    }

    [[nodiscard]] static std::string FormatList(LogValue format, LogValues arguments);
    [[nodiscard]] static std::string AllList(LogValues values);
    [[nodiscard]] static std::string PairsList(LogValues values);
};

}  // namespace tarnex
