#include "backend/display_names.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "base/error.h"
#include "base/strings.h"

namespace tarnex::backend {
namespace {

constexpr std::size_t kMinNameUnits = 3;
constexpr std::size_t kMaxNameUnits = 16;

/// A letter, digit, mark of punctuation or symbol that is drawn: not a space, and not one of the fillers and joiners
/// that are drawn as nothing.
bool IsVisible(char32_t character) {
    const auto category = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(character)));
    const std::uint32_t mask = U_MASK(category);
    const bool drawn = (mask & (U_GC_L_MASK | U_GC_N_MASK | U_GC_P_MASK | U_GC_S_MASK)) != 0;
    return drawn && !u_hasBinaryProperty(static_cast<UChar32>(character), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

bool IsRefused(char32_t character) {
    const auto category = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(character)));
    return category == U_CONTROL_CHAR || category == U_FORMAT_CHAR ||
           std::u32string_view(U"<>[]{}").find(character) != std::u32string_view::npos;
}

}  // namespace

bool IsValidName(std::string_view name) {
    std::size_t utf16Units = 0;
    bool visible = false;
    for (const char32_t character : DecodeUtf8(name)) {
        if (IsRefused(character)) return false;
        visible = visible || IsVisible(character);
        utf16Units += character > 0xFFFF ? 2 : 1;
    }
    return visible && name == Trim(name) && utf16Units >= kMinNameUnits && utf16Units <= kMaxNameUnits;
}

std::string NameKey(std::string_view name) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* folding = icu::Normalizer2::getNFKCCasefoldInstance(status);
    Check(U_SUCCESS(status), "The Unicode data of this machine has no case folding");
    const icu::UnicodeString folded = folding->normalize(
        icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int>(name.size()))), status);
    Check(U_SUCCESS(status), "A name can't be normalised");
    std::string key;
    folded.toUTF8String(key);
    return key;
}

}  // namespace tarnex::backend
