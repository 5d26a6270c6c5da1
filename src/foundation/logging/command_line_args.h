#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"

namespace tarnex {

/// The process's `key=value` options. Dashes vanish from keys, and text after a second "=" is dropped.
class CommandLineArgs {
public:
    using Map = OrderedMap<std::string, std::string>;

    /// For `main`, and for tests. Until then there are no options.
    static void Set(int argc, const char* const* argv) { Set({argv, argv + argc}); }
    static void Set(const std::vector<std::string>& arguments);

    /// Warns about a missing option unless `silent`.
    [[nodiscard]] static std::optional<std::string> Get(std::string_view key, bool silent = false);
    /// Leaves `value` alone when the option is missing.
    static bool TryGet(std::string_view key, std::string& value);

    /// Lines of `key=value`, with optional quotes. A line without "=" is an error and ends the reading.
    [[nodiscard]] static Map ParseSettings(std::string_view text);

    /// Writes all options to the log, the secret ones without their values.
    static void LogFinalArgs();
};

}  // namespace tarnex
