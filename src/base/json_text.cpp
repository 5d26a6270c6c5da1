// Reading and writing Json as text. The only file that sees the JSON library.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "base/json.h"
#include "base/strings.h"

namespace tarnex {
namespace {

/// Builds a Json from the parser's events, whose names the library dictates.
class JsonBuilder {
public:
    // A builder serves one parse, since Parse moves the root out. `authored` switches on both
    // comments and the refusal of repeated keys.
    JsonBuilder(int maxDepth, bool authored) : maxDepth(maxDepth), authored(authored) {}

    Json Parse(std::string_view text) {
        // The library takes a NUL for the end of the text and would ignore what follows.
        if (text.find('\0') != std::string_view::npos) throw JsonError("the text holds a NUL character");
        // The parser calls the event methods below in text order. `true` demands that nothing
        // follows the first value, and `authored` lets comments be skipped. The result needs no
        // check, because malformed text throws from parse_error.
        nlohmann::json::sax_parse(text, this, nlohmann::json::input_format_t::json, true, authored);
        return std::move(root);
    }

    bool null() { return Add({}); }
    bool boolean(bool flag) { return Add(flag); }
    bool number_integer(std::int64_t number) { return Add(number); }
    bool number_unsigned(std::uint64_t number) {
        // 9223372036854775807 stays an integer; 9223372036854775808 no longer fits and becomes a
        // double.
        return std::in_range<std::int64_t>(number) ? Add(number) : Add(static_cast<double>(number));
    }
    bool number_float(double number, const std::string&) { return Add(number); }
    bool string(std::string& text) { return Add(std::move(text)); }
    // JSON text has no binary values; the library's interface merely requires the method.
    bool binary(nlohmann::json::binary_t&) { return false; }
    bool start_object(std::size_t) { return Open(Json::Object()); }
    bool start_array(std::size_t) { return Open(Json::Array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    // Reserves a null member for the value that comes next and notes its place in `current`. A
    // repeated key reuses the first place, so the later value overwrites the earlier one without
    // changing the order.
    bool key(std::string& name) {
        Level& level = open.back();
        auto& members = level.container.Members();
        const std::size_t found = level.Find(name);
        if (found < members.size()) {
            if (authored) throw JsonError("\"" + name + "\" is given twice");
        } else {
            // The index must learn the name before the move below empties it. While it is empty
            // nothing is added, as Find later builds it from all members at once.
            if (!level.places.empty()) level.places.emplace(name, found);
            members.emplace_back(std::move(name), Json());
        }
        level.current = found;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error) {
        // Drop the library's error number, and its quote of the input, which may be huge or secret.
        std::string_view text = error.what();
        text.remove_prefix(text.find("] ") + 2);
        // Cuts at each marker that occurs; when one is absent, find gives npos and substr keeps
        // everything. "number overflow parsing '1e999'" becomes "number overflow".
        for (const std::string_view quote : {"; last read", " parsing '"}) text = text.substr(0, text.find(quote));
        throw JsonError(std::string(text));
    }

private:
    // A container whose end hasn't been read yet.
    struct Level {
        /// Up to this many members a search is quicker than an index.
        static constexpr std::size_t kSearched = 16;

        /// The place of the member of that name, or the number of members when there is none.
        std::size_t Find(const std::string& name) {
            const auto& members = container.Members();
            if (members.size() < kSearched) {
                return static_cast<std::size_t>(std::ranges::find(members, name, &Json::Member::first) -
                                                members.begin());
            }
            // Built on the first search among 16 or more members, so when the 17th key arrives.
            // From then on key() adds each new name, and places stay right because members are
            // only appended.
            if (places.empty()) {
                for (std::size_t i = 0; i < members.size(); ++i) places.emplace(members[i].first, i);
            }
            const auto place = places.find(name);
            return place == places.end() ? members.size() : place->second;
        }

        Json container;
        /// Keeps an object of very many members from taking quadratic time.
        std::unordered_map<std::string, std::size_t> places;
        // Used for objects only: the place of the member awaiting its value.
        std::size_t current = 0;
    };

    // Takes every finished value, whether scalar or closed container. With nothing open it is the
    // root; otherwise it goes to the innermost container, where key() has already made room if
    // that is an object.
    bool Add(Json value) {
        if (open.empty()) {
            root = std::move(value);
        } else if (Level& level = open.back(); level.container.IsArray()) {
            level.container.Push(std::move(value));
        } else {
            level.container.Members()[level.current].second = std::move(value);
        }
        return true;
    }

    bool Open(Json container) {
        // Counts open containers: a limit of 1 accepts [1] and refuses [[1]], while a lone scalar
        // needs no depth. This also bounds the recursion of JsonWriter over parsed values.
        if (std::ssize(open) >= maxDepth) throw JsonError("nested more than " + std::to_string(maxDepth) + " deep");
        open.push_back({std::move(container)});
        return true;
    }

    bool Close() {
        // The container must leave the stack before Add runs, so that Add sees its parent, or an
        // empty stack for the root. The parent's own `current` still points at the right member.
        Json container = std::move(open.back().container);
        open.pop_back();
        return Add(std::move(container));
    }

    int maxDepth;
    bool authored;
    // Outermost container first, innermost last.
    std::vector<Level> open;
    Json root;
};

// Appends to `text` recursively, so one writer serves one value. `depth` is the number of
// enclosing containers and affects only indentation.
class JsonWriter {
public:
    explicit JsonWriter(int indent) : indent(indent) {}

    void Write(const Json& json, int depth) {
        switch (json.GetKind()) {
            case Json::Kind::Null: text += "null"; break;
            case Json::Kind::Bool: text += json.AsBool() ? "true" : "false"; break;
            case Json::Kind::Int: WriteInt(json.AsInt64()); break;
            case Json::Kind::Double: WriteDouble(json.AsDouble()); break;
            case Json::Kind::String: WriteString(json.AsString()); break;
            case Json::Kind::Array: WriteAll('[', json.Items(), ']', depth); break;
            case Json::Kind::Object: WriteAll('{', json.Members(), '}', depth); break;
        }
    }

    std::string text;
    /// Whether the text reads back as the very value written.
    bool exact = true;

private:
    void Write(const Json::Member& member, int depth) {
        WriteString(member.first);
        text += indent > 0 ? ": " : ":";
        Write(member.second, depth);
    }

    // Overloads of Write let one loop serve arrays and objects. With an indent of 2, [1,2] puts
    // each item on its own line after two spaces and the closing bracket on a line of its own; an
    // empty container stays "[]" or "{}".
    template <class Entry>
    void WriteAll(char opening, const std::vector<Entry>& entries, char closing, int depth) {
        text += opening;
        for (const Entry& entry : entries) {
            if (&entry != &entries.front()) text += ',';
            NewLine(depth + 1);
            Write(entry, depth + 1);
        }
        if (!entries.empty()) NewLine(depth);
        text += closing;
    }

    void NewLine(int depth) {
        if (indent > 0) text.append("\n").append(static_cast<std::size_t>(depth) * indent, ' ');
    }

    void WriteDouble(double number) {
        if (!std::isfinite(number)) {
            exact = false;
            return Write(Json(), 0);
        }
        // Digits such as "3" get ".0" appended, or Parse would return an integer; "1e+20" already
        // reads as a double.
        const std::string digits = NumberToString(number);
        text += digits;
        // It must read back as the same kind.
        if (digits.find_first_of(".e") == std::string::npos) text += ".0";
    }

    void WriteInt(std::int64_t number) {
        // The longest value, -9223372036854775808, takes 20 characters.
        char digits[24];
        text.append(digits, std::to_chars(digits, std::end(digits), number).ptr);
    }

    void WriteString(std::string_view rest) {
        // The two strings pair up by position: a newline is at index 4 of the first, and index 4
        // of the second is 'n'.
        constexpr std::string_view kSpecial = "\"\\\b\f\n\r\t", kEscaped = "\"\\bfnrt";
        text += '"';
        while (!rest.empty()) {
            // Most texts are plain ASCII: copy each run of it at once.
            const auto plain = std::ranges::find_if(rest, [](char c) {
                const auto byte = static_cast<unsigned char>(c);
                return byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\';
            });
            const auto length = static_cast<std::size_t>(plain - rest.begin());
            text.append(rest.substr(0, length));
            rest.remove_prefix(length);
            if (rest.empty()) break;

            const char first = rest.front();
            // TakeUtf8 advances `rest`, so the earlier view is kept to work out which bytes it
            // consumed.
            const std::string_view whole = rest;
            const char32_t character = TakeUtf8(rest);
            if (static_cast<unsigned char>(first) >= 0x80) {
                // A valid sequence is kept as it is; the decoder refuses every other encoding of its character.
                const std::string_view taken = whole.substr(0, whole.size() - rest.size());
                // The replacement character may stand for bad bytes or be in the text itself. Only
                // its own encoding, EF BF BD, shows the latter, which is copied and leaves the
                // result exact.
                if (character == kReplacementCharacter && taken != "\xEF\xBF\xBD") {
                    exact = false;
                    AppendUtf8(text, character);
                } else {
                    text.append(taken);
                }
            } else if (const auto special = kSpecial.find(first); special != std::string_view::npos) {
                text += {'\\', kEscaped[special]};
            } else {
                text += Printf("\\u%04x", first);
            }
        }
        text += '"';
    }

    int indent;
};

}  // namespace

Json Json::Parse(std::string_view text, int maxDepth) { return JsonBuilder(maxDepth, false).Parse(text); }
Json Json::ParseAuthored(std::string_view text) { return JsonBuilder(kMaxDepth, true).Parse(text); }

// Only a JsonError becomes an empty result; other exceptions, such as running out of memory, pass
// through.
std::optional<Json> Json::TryParse(std::string_view text, int maxDepth) {
    try {
        return Parse(text, maxDepth);
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

std::string Json::Dump(int indent) const {
    JsonWriter writer(indent);
    writer.Write(*this, 0);
    return std::move(writer.text);
}

std::optional<std::string> Json::DumpExactly() const {
    JsonWriter writer(0);
    writer.Write(*this, 0);
    // `exact` is known only after the whole value is written, so an inexact text is built in full
    // and then dropped.
    return writer.exact ? std::optional(std::move(writer.text)) : std::nullopt;
}

}  // namespace tarnex
