#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

class URLOpener;

/// Uploads the two preferences that support needs.
class PlayerPrefsSender final : public ZBBehaviour {
public:
    static void Describe(Type<PlayerPrefsSender>& type);

    /// The player must be loaded. The outcome is only logged.
    void SendPlayerPrefs();
};

/// Hides its object when there is no help page to open.
class HelpButton final : public ZBBehaviour {
public:
    static void Describe(Type<HelpButton>& type);

    void OnClick();

private:
    void OnStart() override;

    Ref<URLOpener> urlOpener;
    Ref<PlayerPrefsSender> sender;
};

}  // namespace tarnex
