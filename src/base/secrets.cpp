/*
 * Compares the lengths first, since sodium_memcmp reads equally many bytes from both texts.
 */
#include "base/secrets.h"

#include <sodium.h>

namespace tarnex {

bool SecretsMatch(std::string_view a, std::string_view b) {
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace tarnex
