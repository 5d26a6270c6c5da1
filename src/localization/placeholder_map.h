#pragma once

#include <variant>

#include "base/ordered_map.h"
#include "localization/localization_ids.h"

namespace tarnex {

/// What a placeholder shows: nothing, a number or a text.
class PlaceholderValue {
public:
    using Number = std::variant<std::int64_t, float, double>;

    PlaceholderValue() = default;
    template <std::integral T>
    PlaceholderValue(T value) : number(static_cast<std::int64_t>(value)) {}
    template <std::floating_point T>
    PlaceholderValue(T value) : number(value) {}
    PlaceholderValue(std::string value) : text(std::move(value)) {}
    PlaceholderValue(std::string_view value) : text(value) {}
    PlaceholderValue(const char* value) : text(value) {}

    [[nodiscard]] const std::optional<Number>& AsNumber() const { return number; }
    /// A number is written in the device's locale.
    [[nodiscard]] std::string ToString(std::string_view numberFormat = {}) const;

private:
    std::optional<Number> number;
    std::string text;
};

/// Asked at every render: `{this, [this] { return gold; }}`.
using PlaceholderGetter = Delegate<PlaceholderValue()>;
using PlaceholderMap = OrderedMap<Ref<PlaceholderId>, PlaceholderGetter>;

[[nodiscard]] PlaceholderGetter ConstantGetter(PlaceholderValue value);

}  // namespace tarnex
