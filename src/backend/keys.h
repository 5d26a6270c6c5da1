#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "metagame_rules/protocol/backend_records.h"

namespace tarnex::backend {

/// That many random bytes, in hexadecimal.
[[nodiscard]] std::string NewSecret(std::size_t bytes = 32);
/// What is stored in place of a secret that is too long to guess.
[[nodiscard]] std::string HashSecret(std::string_view secret);

/// What a sound match ticket says.
struct MatchTicketClaim {
    std::string playerId;
    /// By the wall's clock, in microseconds: a later ticket of the player replaces an earlier one.
    std::int64_t issued = 0;
    /// In seconds.
    std::int64_t expires = 0;
};

/// The backend's two keys. They are made at its first start, in files that only their owner can read.
class Keys {
public:
    static constexpr const char* kServerKeyFile = "server.key";
    /// A client renews its ticket only at login and after a match.
    static constexpr std::int64_t kMatchTicketSeconds = 24 * 3600;

    explicit Keys(const std::filesystem::path& dataFolder);

    [[nodiscard]] bool IsServerKey(std::string_view candidate) const;
    /// A hash that only this backend can make, so it also protects a secret that is short.
    [[nodiscard]] std::string Sign(std::string_view text) const;

    [[nodiscard]] ClientRequest IssueMatchTicket(const std::string& playerId, std::int64_t now) const;
    /// None when it is forged or has expired.
    [[nodiscard]] std::optional<MatchTicketClaim> CheckMatchTicket(const ClientRequest& ticket, std::int64_t now) const;

private:
    [[nodiscard]] std::string SignatureOf(const ClientRequest& ticket) const;
    /// Later than any before it.
    [[nodiscard]] std::int64_t NextIssueTime() const;

    std::string serverKey;
    std::string signingKey;
    mutable std::atomic<std::int64_t> lastIssued = 0;
};

}  // namespace tarnex::backend
