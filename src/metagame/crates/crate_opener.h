#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

class CrateRevealer;
class MenuButtonReference;
class VersionedCloudScript;

namespace TarnexMetagame {
class EntityItem;
}

struct ExecuteCloudScriptResult;

/// Crates are opened on the backend. Whoever grants one first puts it into the inventory, then comes here.
class CrateOpener : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<CrateOpener>& type);

    static constexpr std::string_view kUnlockSound = "Play_trx_ui_unlocking_chest";

    /// Sends the queued actions, then has every crate in the inventory opened. `show` presents the crate meanwhile.
    void OpenCrates(const std::string& crateId, bool show);
    /// Opens what lies in the inventory, if anything does.
    void OpenAvailableCrates();
    [[nodiscard]] static bool IsCrate(const TarnexMetagame::EntityItem& item);

    /// For a shop, which presents the crate while the purchase is on its way.
    void ShowCrateScreen(const std::string& crateId);
    void HideCrateScreen();

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    void OnQueueSent();
    void OpenCratesNow();
    void OnResult(const ExecuteCloudScriptResult& result);
    void OnFailure(const Json& error);

    bool debug = false;
    bool verbose = false;
    Ref<CrateRevealer> revealer;
    Ref<VersionedCloudScript> versionedCloudScript;

    int waitingOpenings = 0;
};

/// Counts the crates that are ready on its tab's button.
class CratesMenuNotification : public ZBBehaviour {
public:
    static void Describe(Type<CratesMenuNotification>& type);

private:
    void OnFrame() override;

    Ref<MenuButtonReference> buttonRef;

    int lastNumReadyCrates = 0;
};

}  // namespace tarnex
