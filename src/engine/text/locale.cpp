/*
 * Names locales and formats numbers through ICU. A locale hands over its tag, and ICU's own
 * objects are built from that as needed. `Format` gets its formatter from a cache, which has
 * `MakeNumberFormat` read each format string the first time a thread uses it with a tag. The
 * device's locale is one shared value, taken from the system on first use unless `SetDevice`
 * replaces it.
 */
#include "engine/text/locale.h"

#include <unicode/decimfmt.h>
#include <unicode/locid.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <span>

#include "base/error.h"

namespace tarnex {
namespace {

icu::Locale IcuLocale(const std::string& tag) {
    UErrorCode status = U_ZERO_ERROR;
    return icu::Locale::forLanguageTag(tag, status);
}

std::string TagOf(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    return locale.toLanguageTag<std::string>(status);
}

std::string FromIcu(const icu::UnicodeString& text) {
    std::string utf8;
    return text.toUTF8String(utf8);
}

// Returns a reference to the one stored value, so `SetDevice` assigns through it and references
// from `Device` see the change.
Locale& DeviceLocale() {
    static Locale device = [] {
        const icu::Locale& system = icu::Locale::getDefault();
        const std::string_view language = system.getLanguage();
        // ICU reports the plain "C" environment as American English with the variant POSIX, which
        // says nothing about the user's language.
        const bool namesNone = language.size() < 2 || std::string_view(system.getVariant()) == "POSIX";
        return namesNone ? Locale() : Locale(TagOf(system));
    }();
    return device;
}

// Accepts a letter of "GNFPD" with optional digits, or an ICU pattern that starts with "0" or "#".
// An empty format means "G".
std::unique_ptr<icu::DecimalFormat> MakeNumberFormat(const std::string& tag, std::string_view format) {
    constexpr int kMostDigits = 20;
    const char letter = format.empty() ? 'G' : format.front();
    const std::string_view rest = format.substr(format.empty() ? 0 : 1);
    const bool isPattern = letter == '0' || letter == '#';
    // Stands when no digits follow the letter: "N" gives two decimals, "D" at least one digit.
    int digits = letter == 'D' ? 1 : 2;
    const bool isStandard =
        std::string_view("GNFPD").find(letter) != std::string_view::npos &&
        std::from_chars(rest.data(), rest.data() + rest.size(), digits).ptr == rest.data() + rest.size();

    UErrorCode status = U_ZERO_ERROR;
    const UNumberFormatStyle style = letter == 'P' ? UNUM_PERCENT : UNUM_DECIMAL;
    std::unique_ptr<icu::DecimalFormat> result(
        static_cast<icu::DecimalFormat*>(icu::NumberFormat::createInstance(IcuLocale(tag), style, status)));
    if (result && isPattern) result->applyPattern(icu::UnicodeString::fromUTF8(format), status);
    if (U_FAILURE(status) || !(isPattern || isStandard)) Fail("Unknown number format '" + std::string(format) + "'");

    // ICU would round halves to the even neighbour. This makes 2.5 without decimals 3, not 2, and
    // it has to come before the return so that patterns get it too.
    result->setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
    if (isPattern) return result;
    // In English, 1234.5 reads "1,234.5" with "N1" but "1234.5" with "F1".
    result->setGroupingUsed(letter == 'N' || letter == 'P');
    if (letter == 'D') result->setMinimumIntegerDigits(digits);
    const int decimals = letter == 'D' ? 0 : digits;
    // "F2" shows 1.5 as "1.50", while "G" shows only the decimals the number has. With "D3" the
    // digits pad the whole part, so 7 reads "007".
    result->setMinimumFractionDigits(letter == 'G' ? 0 : decimals);
    result->setMaximumFractionDigits(letter == 'G' ? kMostDigits : decimals);
    return result;
}

/// Making a formatter takes far longer than using it, and counters format every frame.
const icu::DecimalFormat& NumberFormatFor(const std::string& tag, std::string_view format) {
    // Each thread has its own formatters, so no lock is needed. Entries are never removed, so a
    // returned reference lasts as long as its thread.
    thread_local std::map<std::pair<std::string, std::string>, std::unique_ptr<icu::DecimalFormat>> formats;
    auto& entry = formats[{tag, std::string(format)}];
    // A bad format throws here and leaves the entry null, so the next use tries and throws again.
    if (!entry) entry = MakeNumberFormat(tag, format);
    return *entry;
}

}  // namespace

const std::vector<Locale>& Locale::All() {
    static const std::vector<Locale> all = [] {
        int count = 0;
        const icu::Locale* available = icu::Locale::getAvailableLocales(count);
        std::vector<Locale> locales;
        for (const icu::Locale& locale : std::span(available, count)) locales.emplace_back(TagOf(locale));
        // Sorted once, on first use; the list then stays the same for the rest of the run.
        std::ranges::sort(locales);
        return locales;
    }();
    return all;
}

const Locale& Locale::Device() { return DeviceLocale(); }

void Locale::SetDevice(Locale locale) { DeviceLocale() = std::move(locale); }

std::string Locale::EnglishName() const {
    icu::UnicodeString name;
    return FromIcu(IcuLocale(tag).getDisplayName(icu::Locale::getEnglish(), name));
}

std::string Locale::EnglishLanguageName() const {
    icu::UnicodeString name;
    return FromIcu(IcuLocale(tag).getDisplayLanguage(icu::Locale::getEnglish(), name));
}

std::string Locale::Format(double number, std::string_view format) const {
    const icu::DecimalFormat& formatter = NumberFormatFor(tag, format);
    icu::UnicodeString text;
    formatter.format(number, text);
    // A small negative number that rounds to nothing must not read "-0".
    icu::UnicodeString zero;
    // With "F2", -0.001 gives "-0.00", the same text as negative zero, so it is written again from
    // 0.0 as "0.00". `format` appends, hence the `remove`.
    if (number <= 0 && text == formatter.format(-0.0, zero)) formatter.format(0.0, text.remove());
    return FromIcu(text);
}

std::string Locale::Format(float number, std::string_view format) const {
    // Widening through the shortest text keeps 0.1f from becoming 0.10000000149.
    char text[32];
    double widened = number;
    std::from_chars(text, std::to_chars(text, std::end(text), number).ptr, widened);
    return Format(widened, format);
}

std::string Locale::Format(std::int64_t number, std::string_view format) const {
    icu::UnicodeString text;
    // Whole numbers skip the route through double, which would lose digits beyond 2^53.
    return FromIcu(NumberFormatFor(tag, format).format(number, text));
}

// Without this overload an int would fit the others equally well and the call would be ambiguous.
std::string Locale::Format(int number, std::string_view format) const { return Format(std::int64_t{number}, format); }

}  // namespace tarnex
