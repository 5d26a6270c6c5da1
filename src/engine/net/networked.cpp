/*
 * Builds the list of remote methods and synchronised variables for each class. `Declare` adds
 * entries to the class's own type information, and `Of` joins them behind those of the base
 * classes on first request. That result is kept for the rest of the process, so a class must have
 * declared everything before its first `Of`.
 */
#include "engine/net/networked.h"

#include <deque>
#include <map>

#include "base/error.h"

namespace tarnex {
namespace {

/// The width of the dirty mask.
constexpr std::size_t kMaxVariables = 32;

/// What one class level declares.
struct Declarations {
    // A deque, since `NetMembers` keeps pointers to the elements and `push_back` leaves them where
    // they are.
    std::deque<RemoteMethod> methods;
    std::deque<SyncedVariable> variables;
};

/// FNV-1a.
std::uint32_t StableHash(std::string_view text) {
    std::uint32_t hash = 2166136261U;
    for (const char byte : text) hash = (hash ^ static_cast<std::uint8_t>(byte)) * 16777619U;
    return hash;
}

void ClaimHash(std::uint32_t hash, const std::string& claimant) {
    static std::map<std::uint32_t, std::string> claimed;
    for (const auto& [other, holder] : claimed) {
        // The unsigned differences wrap, so the smaller one is the distance around the circle: 5
        // and 4294967290 are 11 apart, and their ordinals would overlap.
        if (std::min(hash - other, other - hash) < RemoteMethod::kMaxOrdinals) {
            Fail("The network hashes of " + claimant + " and " + holder + " collide.");
        }
    }
    claimed.emplace(hash, claimant);
}

}  // namespace

const NetMembers& NetMembers::Of(const TypeInfo& type) {
    static std::map<const TypeInfo*, NetMembers> known;
    if (const auto found = known.find(&type); found != known.end()) return found->second;

    NetMembers members = type.Base() ? Of(*type.Base()) : NetMembers{};
    if (const auto* own = type.FindExtension<Declarations>()) {
        for (const RemoteMethod& method : own->methods) members.methods.push_back(&method);
        for (const SyncedVariable& variable : own->variables) members.variables.push_back(&variable);
    }
    Check(members.variables.size() <= kMaxVariables, type.name + " has too many synchronised variables.");
    return known[&type] = std::move(members);
}

Networked& Networked::Declare(SyncedVariable variable) {
    type.Extension<Declarations>().variables.push_back(variable);
    return *this;
}

Networked& Networked::Declare(const void* key, void (*invoke)(Component&, NetReader&), std::string_view name,
                              std::optional<std::uint32_t> hash, bool command, Channel channel) {
    const std::string fullName = type.fullName + "::" + std::string(name);
    const RemoteMethod method{key, std::string(name), hash.value_or(StableHash(fullName)), command, channel, invoke};
    // A given hash is claimed too. Two overloads under one name derive the same hash, so one of
    // them needs its own.
    ClaimHash(method.hash, fullName);
    type.Extension<Declarations>().methods.push_back(method);
    return *this;
}

}  // namespace tarnex
