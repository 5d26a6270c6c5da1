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

/// The braille pattern without dots, a symbol that is drawn as a space.
constexpr char32_t kBlankBraille = 0x2800;

/// A letter, digit, mark of punctuation or symbol that is drawn: not a space, and not one of the fillers and joiners
/// that are drawn as nothing.
bool IsVisible(char32_t character) {
    const auto category = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(character)));
    const std::uint32_t mask = U_MASK(category);
    const bool drawn = (mask & (U_GC_L_MASK | U_GC_N_MASK | U_GC_P_MASK | U_GC_S_MASK)) != 0;
    return drawn && character != kBlankBraille &&
           !u_hasBinaryProperty(static_cast<UChar32>(character), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

/// Control, format and separator characters change how the rest is laid out; private and unassigned points have no
/// glyph that other players' screens agree on; brackets would be taken for markup.
bool IsRefused(char32_t character) {
    constexpr std::uint32_t kRefused =
        U_GC_CC_MASK | U_GC_CF_MASK | U_GC_ZL_MASK | U_GC_ZP_MASK | U_GC_CO_MASK | U_GC_CN_MASK;
    return (U_MASK(u_charType(static_cast<UChar32>(character))) & kRefused) != 0 ||
           std::u32string_view(U"<>[]{}").find(character) != std::u32string_view::npos;
}

bool IsSpace(char32_t character) {
    return u_isUWhiteSpace(static_cast<UChar32>(character)) || character == kBlankBraille;
}

/// Without the white space at either end, of whatever width, which no player sees as part of a name.
icu::UnicodeString Trimmed(const icu::UnicodeString& text) {
    std::int32_t start = 0;
    std::int32_t end = text.length();
    while (start < end && IsSpace(text.char32At(start))) start = text.moveIndex32(start, 1);
    while (end > start && IsSpace(text.char32At(end - 1))) end = text.moveIndex32(end, -1);
    return {text, start, end - start};
}

}  // namespace

bool IsValidName(std::string_view name) {
    const std::u32string characters = DecodeUtf8(name);
    std::size_t utf16Units = 0;
    bool visible = false;
    for (const char32_t character : characters) {
        if (IsRefused(character)) return false;
        visible = visible || IsVisible(character);
        utf16Units += character > 0xFFFF ? 2 : 1;
    }
    const bool padded = !characters.empty() && (IsSpace(characters.front()) || IsSpace(characters.back()));
    return visible && !padded && utf16Units >= kMinNameUnits && utf16Units <= kMaxNameUnits;
}

std::string NameKey(std::string_view name) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* folding = icu::Normalizer2::getNFKCCasefoldInstance(status);
    Check(U_SUCCESS(status), "The Unicode data of this machine has no case folding");
    const icu::UnicodeString folded = folding->normalize(
        icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int>(name.size()))), status);
    Check(U_SUCCESS(status), "A name can't be normalised");
    std::string key;
    Trimmed(folded).toUTF8String(key);
    return key;
}

}  // namespace tarnex::backend
