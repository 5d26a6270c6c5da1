/*
 * Turns placeholder values into text: numbers are formatted by the device's locale, while a value
 * without a number gives its text and ignores the format.
 */
#include "localization/placeholder_map.h"

#include "engine/text/locale.h"

namespace tarnex {

std::string PlaceholderValue::ToString(std::string_view numberFormat) const {
    if (!number) return text;
    return std::visit([&](auto value) { return Locale::Device().Format(value, numberFormat); }, *number);
}

PlaceholderGetter ConstantGetter(PlaceholderValue value) {
    return PlaceholderGetter::Unowned([value = std::move(value)] { return value; });
}

}  // namespace tarnex
