/*
 * Hashes text with libsodium's generic hash, keyed when `key` isn't empty, and returns it in
 * hexadecimal.
 */
#include "base/digest.h"

#include <sodium.h>

#include "base/error.h"
#include "base/strings.h"

namespace tarnex {
namespace {

const unsigned char* BytesOf(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

}  // namespace

std::string Digest(std::string_view text, std::string_view key) {
    // Runs once, even with several threads calling; a library that was already started returns 1,
    // which also passes.
    static const bool started = sodium_init() >= 0;
    Check(started, "Can't start the cryptography library");
    std::string hash(crypto_generichash_BYTES, '\0');
    const int state = crypto_generichash(reinterpret_cast<unsigned char*>(hash.data()), hash.size(), BytesOf(text),
                                         text.size(), BytesOf(key), key.size());
    // Keys over 64 bytes are refused.
    Check(state == 0, "Can't hash with a key of this length");
    return ToHex(hash);
}

}  // namespace tarnex
