#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarnex {

/// A broken assumption. Thrown in release builds too; the engine catches it around each callback.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(std::string_view text);

/// Throws a Failure unless `condition` holds. Takes anything that can be tested, such as a reference or an optional.
template <class Condition>
void Check(const Condition& condition, std::string_view text) {
    if (!condition) Fail(text);
}

[[noreturn]] void FailIndex(std::int64_t index, std::size_t size);

/// `items[index]`, throwing when the index is out of range.
template <class Container>
decltype(auto) At(Container&& items, std::int64_t index) {
    if (index < 0 || index >= std::ssize(items)) FailIndex(index, std::size(items));
    return items[static_cast<std::size_t>(index)];
}

}  // namespace tarnex
