#include "backend/keys.h"

#include <sodium.h>

#include "base/digest.h"
#include "base/files.h"
#include "base/random.h"
#include "base/secrets.h"
#include "base/strings.h"

namespace tarnex::backend {
namespace {

constexpr std::size_t kSaltBytes = 16;

std::string LoadKey(const std::filesystem::path& file) {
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
    return Sign(Json::Array({"match ticket", ticket.SecurePacket, ticket.SecurePacketSalt}).Dump());
}

ClientRequest Keys::IssueMatchTicket(const std::string& playerId, std::int64_t now) const {
    const Json claim = Json::Object({{"Player", playerId}, {"Expires", now + kMatchTicketSeconds}});
    ClientRequest ticket{.SecurePacket = ToBase64(claim.Dump()), .SecurePacketSalt = NewSecret(kSaltBytes)};
    ticket.SecurePacketHash = SignatureOf(ticket);
    return ticket;
}

std::optional<std::string> Keys::CheckMatchTicket(const ClientRequest& ticket, std::int64_t now) const {
    if (!SecretsMatch(ticket.SecurePacketHash, SignatureOf(ticket))) return std::nullopt;
    const Json claim = Json::Parse(FromBase64(ticket.SecurePacket).value());
    if (now >= claim.GetInt64("Expires")) return std::nullopt;
    return claim.GetString("Player");
}

}  // namespace tarnex::backend
