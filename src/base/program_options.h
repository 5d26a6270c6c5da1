#pragma once

#include <climits>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ordered_map.h"

namespace tarnex {

/// A program's `key=value` arguments.
///
///     int main(int argc, char** argv) {
///         ProgramOptions options("tarnex-backend", "Accounts, economy and matchmaker.");
///         options.Add("port", "7000", "the port to listen on");
///         return options.Run(argc, argv, [&] { return Serve(options.Int("port", 0, 65535)); });
///     }
class ProgramOptions {
public:
    ProgramOptions(std::string program, std::string summary);

    ProgramOptions& Add(std::string_view key, std::string fallback, std::string help);

    /// Reads the arguments and returns what `body` returns. "--help" prints Help() instead. A bad option, or
    /// anything that `body` throws, becomes one line on standard error and the exit code 1.
    int Run(int argc, const char* const* argv, const std::function<int()>& body);
    /// Throws for an unknown option. Values may hold "="; of a repeated option the last holds.
    void Parse(const std::vector<std::string>& arguments);
    std::string Help() const;

    bool WasGiven(std::string_view key) const { return options.At(key).given; }
    const std::string& Text(std::string_view key) const { return options.At(key).value; }
    // These throw, naming the option, when the value is of another kind or out of range.
    int Int(std::string_view key, int min = INT_MIN, int max = INT_MAX) const;
    double Number(std::string_view key) const;
    /// true, false, 1 or 0.
    bool Flag(std::string_view key) const;
    /// For a value that the program finds wrong itself: `Reject("window", "WIDTHxHEIGHT")`.
    [[noreturn]] void Reject(std::string_view key, std::string_view expected) const;

private:
    struct Option {
        std::string value, fallback, help;
        bool given = false;
    };

    std::string program, summary;
    OrderedMap<std::string, Option> options;
};

}  // namespace tarnex
