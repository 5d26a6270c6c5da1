/*
 * Holds a program's options as text and converts them when a typed getter asks. Add declares each
 * option with its default, Run parses the arguments over those defaults and then calls the body,
 * which reads the values. Bad arguments and bad values both surface as exceptions, so a getter
 * called inside the body reports through Run as well.
 */
#include "base/program_options.h"

#include <cstdio>

#include "base/strings.h"

namespace tarnex {

ProgramOptions::ProgramOptions(std::string program, std::string summary)
    : program(std::move(program)), summary(std::move(summary)) {}

ProgramOptions& ProgramOptions::Add(std::string_view key, std::string fallback, std::string help) {
    // The default is stored twice: Parse may overwrite the value, while Help still shows the
    // default.
    options.Add(key, {fallback, fallback, std::move(help)});
    return *this;
}

int ProgramOptions::Run(int argc, const char* const* argv, const std::function<int()>& body) {
    // The min keeps the range empty when argc is 0 and there is no program name to skip.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    // Checked before parsing, so help is shown even beside a bad option.
    if (std::ranges::count(arguments, "--help") + std::ranges::count(arguments, "-h") > 0) {
        std::fputs(Help().c_str(), stdout);
        return 0;
    }
    try {
        Parse(arguments);
        return body();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.what());
        return 1;
    }
}

void ProgramOptions::Parse(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        const std::size_t equals = argument.find('=');
        // Without "=" the whole argument becomes the key, so an unknown name is reported before a
        // missing value. "size=a=b" gives size the value "a=b".
        const std::string key = argument.substr(0, equals);
        Option* option = options.Find(key);
        if (!option) Fail("unknown option \"" + key + "\" (--help lists them)");
        if (equals == std::string::npos) Fail("the option \"" + key + "\" needs a value: " + key + "=...");
        option->value = argument.substr(equals + 1);
        option->given = true;
    }
}

std::string ProgramOptions::Help() const {
    std::string text = "Usage: " + program + " [option=value ...]\n" + summary + "\n\n";
    int width = 0;
    for (const auto& [key, option] : options) width = std::max(width, static_cast<int>(key.size()));
    for (const auto& [key, option] : options) {
        text += Printf("  %-*s  %s", width, key.c_str(), option.help.c_str());
        text += option.fallback.empty() ? "\n" : " (default: " + option.fallback + ")\n";
    }
    return text;
}

int ProgramOptions::Int(std::string_view key, int min, int max) const {
    const std::optional<int> value = ParseInt(Text(key));
    if (value && *value >= min && *value <= max) return *value;
    // Reject never returns, so no value is needed after it. With limits 0 and 65535, 70000 ends up
    // here.
    Reject(key, min == INT_MIN && max == INT_MAX ? "a whole number" : Printf("a whole number from %d to %d", min, max));
}

double ProgramOptions::Number(std::string_view key) const {
    if (const std::optional<double> value = ParseDouble(Text(key))) return *value;
    Reject(key, "a number");
}

bool ProgramOptions::Flag(std::string_view key) const {
    if (Text(key) == "1" || Text(key) == "0") return Text(key) == "1";
    if (const std::optional<bool> value = ParseBool(Text(key))) return *value;
    Reject(key, "true or false");
}

void ProgramOptions::Reject(std::string_view key, std::string_view expected) const {
    Fail("the option \"" + std::string(key) + "\" must be " + std::string(expected) + ", not \"" + Text(key) + "\"");
}

}  // namespace tarnex
