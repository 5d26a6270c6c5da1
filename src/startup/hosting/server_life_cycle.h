#pragma once

#include <string>

#include "foundation/zb_behaviour.h"

namespace tarnex {

/// The end of a game server. A process hosts one match, so it is never recycled.
class ServerLifeCycle {
public:
    /// Ends the process after this frame. With `error` the clients are told, and the exit code is 1. Does nothing on a
    /// client.
    static void ServerQuit(const std::string& reason, const std::string& reasonCode, bool error);

    /// Seconds by the wall's clock, for waiting on people and other machines: the game's clock may be slowed or sped
    /// up.
    [[nodiscard]] static float WallTime();

    /// Whether players can connect and be announced.
    static inline bool Ready = false;

    /// The match is over and what it loaded can go.
    static inline Signal<> OnCleanup;
    /// After that: what is still buffered must be sent now.
    static inline Signal<> OnRecycle;
};

/// Ends a server that the backend started and that doesn't finish starting.
class FailsafeKill : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<FailsafeKill>& type);

    void Initialized();

private:
    void OnCreate() override;
    void OnFrame() override;

    float timeout = 30;
    float killTime = 0;
};

}  // namespace tarnex
