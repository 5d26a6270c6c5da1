/*
 * Makes or loads the two keys of the data folder, and issues and checks match tickets with them. A
 * ticket is a Base64 packet of JSON, a random salt and a keyed digest of both. Issuing and
 * checking both go through SignatureOf, so that they agree on what is signed. After construction
 * only the last issue time changes; it is atomic, so that concurrent calls get different times.
 */
#include "backend/keys.h"

#include <sodium.h>

#include <chrono>

#include "base/digest.h"
#include "base/files.h"
#include "base/random.h"
#include "base/secrets.h"
#include "base/strings.h"

namespace tarnex::backend {
namespace {

constexpr std::size_t kSaltBytes = 16;

std::string LoadKey(const std::filesystem::path& file) {
    // A new key is read back and checked like an old one. Its 32 random bytes become 64
    // hexadecimal characters, just the most that libsodium takes as a key.
    if (!std::filesystem::exists(file)) WriteFileAtomically(file, NewSecret(), FileKind::Private);
    std::string key = Trim(ReadFileOrFail(file));
    Check(key.size() >= crypto_generichash_KEYBYTES_MIN && key.size() <= crypto_generichash_KEYBYTES_MAX,
          file.string() + " is damaged. Delete it to have a new key made");
    return key;
}

}  // namespace

std::string NewSecret(std::size_t bytes) { return ToHex(SecureRandomBytes(bytes)); }

std::string HashSecret(std::string_view secret) { return Digest(secret); }

Keys::Keys(const std::filesystem::path& dataFolder)
    : serverKey(LoadKey(dataFolder / kServerKeyFile)), signingKey(LoadKey(dataFolder / "signing.key")) {}

bool Keys::IsServerKey(std::string_view candidate) const { return SecretsMatch(candidate, serverKey); }

std::string Keys::Sign(std::string_view text) const { return Digest(text, signingKey); }

std::string Keys::SignatureOf(const ClientRequest& ticket) const {
    // The array keeps the fields apart, so moving characters from packet to salt changes the text.
    // The label sets tickets apart from other signed texts.
    return Sign(Json::Array({"match ticket", ticket.SecurePacket, ticket.SecurePacketSalt}).Dump());
}

std::int64_t Keys::NextIssueTime() const {
    using namespace std::chrono;
    const std::int64_t clock = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // Two tickets of a player are never of the same moment, however quickly they are asked for.
    std::int64_t last = lastIssued.load();
    // A failed exchange reloads last and a successful one leaves it, so the return repeats the
    // value just stored: with the clock at 1000 and last at 1005, that is 1006.
    while (!lastIssued.compare_exchange_weak(last, std::max(clock, last + 1))) {
    }
    return std::max(clock, last + 1);
}

ClientRequest Keys::IssueMatchTicket(const std::string& playerId, std::int64_t now) const {
    const Json claim =
        Json::Object({{"Player", playerId}, {"Expires", now + kMatchTicketSeconds}, {"Issued", NextIssueTime()}});
    ClientRequest ticket{.SecurePacket = ToBase64(claim.Dump()), .SecurePacketSalt = NewSecret(kSaltBytes)};
    ticket.SecurePacketHash = SignatureOf(ticket);
    return ticket;
}

std::optional<MatchTicketClaim> Keys::CheckMatchTicket(const ClientRequest& ticket, std::int64_t now) const {
    // Nothing in the packet is decoded before its signature matches, so value() below only meets
    // packets signed with this key.
    if (!SecretsMatch(ticket.SecurePacketHash, SignatureOf(ticket))) return std::nullopt;
    const Json claim = Json::Parse(FromBase64(ticket.SecurePacket).value());
    const std::int64_t expires = claim.GetInt64("Expires");
    if (now >= expires) return std::nullopt;
    // One from before this was noted counts as the oldest.
    return MatchTicketClaim{claim.GetString("Player"), claim.GetInt64("Issued"), expires};
}

}  // namespace tarnex::backend
