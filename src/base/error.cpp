/*
 * Builds the messages of failures and throws them, so the header's templates need only a call.
 */
#include "base/error.h"

namespace tarnex {

void Fail(std::string_view text) { throw Failure(std::string(text)); }

void FailIndex(std::int64_t index, std::size_t size) {
    Fail("Index " + std::to_string(index) + " is out of range for " + std::to_string(size) + " items");
}

}  // namespace tarnex
