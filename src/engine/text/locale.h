#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnex {

/// A language, with or without a region, and its way of writing numbers.
class Locale {
public:
    /// From a tag such as "de" or "en-US".
    explicit Locale(std::string tag = "en-US") : tag(std::move(tag)) {}

    /// Every locale known, with each language ahead of its regions.
    [[nodiscard]] static const std::vector<Locale>& All();
    /// The one the device is set to; "en-US" when it names none.
    [[nodiscard]] static const Locale& Device();
    static void SetDevice(Locale locale);

    [[nodiscard]] const std::string& Tag() const { return tag; }
    /// "German", or "German (Austria)".
    [[nodiscard]] std::string EnglishName() const;
    /// "German", whatever the region.
    [[nodiscard]] std::string EnglishLanguageName() const;

    /// Formats are a letter with an optional count of decimals, "N0" (grouped), "F2" (plain) and "P1" (percent), "D3"
    /// (padded with zeros), or a pattern such as "0.#". The empty format gives the shortest text that is exact.
    /// Halves round away from zero. Throws on a format that is none of these.
    [[nodiscard]] std::string Format(double number, std::string_view format) const;
    [[nodiscard]] std::string Format(float number, std::string_view format) const;
    [[nodiscard]] std::string Format(std::int64_t number, std::string_view format) const;
    [[nodiscard]] std::string Format(int number, std::string_view format) const;

    auto operator<=>(const Locale&) const = default;

private:
    std::string tag;
};

}  // namespace tarnex
