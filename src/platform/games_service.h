#pragma once

#include <string>
#include <vector>

#include "engine/scene/delegate.h"

namespace tarnex {

/// The sign-in of a phone's games service. A desktop has none, so this one always fails; tests put in their own.
class GamesService {
public:
    struct Configuration {
        std::vector<std::string> oauthScopes;
        bool requestServerAuthCode = false;
        bool forceRefresh = false;
    };

    virtual ~GamesService() = default;

    [[nodiscard]] static GamesService& Active() {
        static GamesService unavailable;
        return Replacement ? *Replacement : unavailable;
    }
    static inline GamesService* Replacement = nullptr;

    enum class Kind { Google, GameCenter };
    [[nodiscard]] virtual Kind GetKind() const { return Kind::Google; }
    /// Whether accounts may be linked to this service and moved between devices.
    [[nodiscard]] virtual bool SupportsLinking() const { return false; }

    virtual void Authenticate(const Configuration& configuration, Callback<bool> onDone) { onDone(false); }
    /// Both are empty unless a sign-in has succeeded.
    [[nodiscard]] virtual std::string LocalUserId() const { return {}; }
    [[nodiscard]] virtual std::string ServerAuthCode() const { return {}; }
};

}  // namespace tarnex
