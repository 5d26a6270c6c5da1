#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

/// Process-wide facts that battle code consults. As a component it remembers its scene's main camera.
class App : public ZBBehaviour {
public:
    /// True in the dedicated server from its first instruction, and in any process while it runs a server.
    [[nodiscard]] static bool IsServer();
    static void MarkAsDedicatedServer();

    [[nodiscard]] static bool IsEditor() { return Engine::Flags().editor; }
    /// While this holds, destruction hooks leave other services alone: they may be gone already.
    [[nodiscard]] static bool Closing() { return Engine::IsQuitting(); }
    [[nodiscard]] static float PixelsPerUnit();

private:
    void OnCreate() override;
};

}  // namespace tarnex
