#pragma once

#include "foundation/zb_behaviour.h"
#include "metagame_rules/model/player.h"

namespace tarnex {

class ContentId;
class LocalizationManager;
class NotificationController;

/// A member's crate, which comes by itself at a fixed interval.
class VIPManager : public ZBBehaviour, public Singleton {
public:
    static constexpr std::string_view LastTimeOpenedCrateKey = "last-time-opened-vip-crate";

    /// Null when the title has none.
    [[nodiscard]] static const TarnexMetagame::RankTier* GetVIPRankTier(const TarnexMetagame::Player& player);
    /// Puts the crate into the inventory when it is due.
    static void TryGetVIPCrate();

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
};

/// Announces a member's next crates when the game goes to the background.
class VIPNotificationScheduler : public ZBBehaviour {
public:
    static void Describe(Type<VIPNotificationScheduler>& type);

    static constexpr const char* NotificationIdPrefix = "VIPCrateNotification";

private:
    void OnCreate() override;
    void OnPause(bool paused) override;

    Ref<ContentId> crateNotificationTitleId;
    Ref<NotificationController> notificationController;
    Ref<LocalizationManager> localization;
};

/// Tells a player who has had all of the day's league crates when there are more.
class PlanetCrateNotification : public ZBBehaviour {
public:
    static void Describe(Type<PlanetCrateNotification>& type);

    static constexpr const char* PlanetCrateNotificationId = "PlanetCrateReadyNotification";

private:
    void OnPause(bool paused) override;

    Ref<ContentId> localNotificationContentId;
    Ref<NotificationController> notificationController;
    Ref<LocalizationManager> localization;
};

}  // namespace tarnex
