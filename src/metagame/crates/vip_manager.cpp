/*
 * Redeems the crate that members of the "vip" rank get at intervals, and schedules local
 * notifications for when the app is paused. TryGetVIPCrate stores the time of each redemption in
 * the preferences, and VIPNotificationScheduler counts its reminders from that time.
 * PlanetCrateNotification works from the player's record instead and cancels its reminder when the
 * app resumes.
 */
#include "metagame/crates/vip_manager.h"

#include "base/preferences.h"
#include "localization/localization_ids.h"
#include "localization/localization_manager.h"
#include "metagame/client_player_loader.h"
#include "metagame/metagame_system.h"
#include "metagame/notifications/notification_controller.h"
#include "metagame_rules/actions/reward_actions.h"
#include "metagame_rules/host.h"
#include "metagame_rules/model/title_data.h"

namespace tarnex {
namespace {

using TarnexMetagame::TimeUtil;

// 604800 seconds, one week, counted from the last crate and not from the pause.
constexpr std::int64_t kVipHorizonSeconds = 7 * 24 * 3600;
// Puts the reminder a little past the reset and not on the very second of it.
constexpr int kPlanetCrateGraceSeconds = 5;

}  // namespace

TARNEX_REGISTER(VIPManager);

void VIPManager::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

// Returns a pointer into the title data, so the caller doesn't own it, or null when no rank has
// exactly this name.
const TarnexMetagame::RankTier* VIPManager::GetVIPRankTier(const TarnexMetagame::Player& player) {
    const auto& ranks = player.TitleData->Config.RankConfiguration.Ranks;
    const auto found = std::ranges::find(ranks, "vip", &TarnexMetagame::RankTier::RankName);
    return found == ranks.end() ? nullptr : &*found;
}

void VIPManager::TryGetVIPCrate() {
    const auto& player = *ClientPlayerLoader::Player();
    const int now = TimeUtil::GetTime();
    // The crate must be strictly overdue: one due at 1000 is still refused at 1000 and goes
    // through at 1001.
    if (player.UserReadOnlyData.RankStatus.Value.NextCrateRedeem.Value() >= now) return;
    // For anyone but a member the action would be refused, and take the rest of its batch with it.
    const TarnexMetagame::RankTier* tier = GetVIPRankTier(player);
    if (!tier || !TarnexMetagame::RankConfiguration::GetPlayerRank(player, tier->MembershipId, false)) return;

    Singletons::MainInstance().Get<MetagameSystem>()->ExecuteAction(
        std::make_shared<TarnexMetagame::RedeemRankCrateAction>(tier->MembershipId));
    // Written only after a redemption was sent, as the reminders are counted from this time.
    Preferences::SetInt(LastTimeOpenedCrateKey, now);
}

TARNEX_REGISTER(VIPNotificationScheduler);

void VIPNotificationScheduler::Describe(Type<VIPNotificationScheduler>& type) {
    type.Field<&VIPNotificationScheduler::crateNotificationTitleId>("crateNotificationTitleId")
        .SingletonRef<&VIPNotificationScheduler::notificationController>("notificationController")
        .SingletonRef<&VIPNotificationScheduler::localization>("localization");
}

void VIPNotificationScheduler::OnCreate() {
    ZBBehaviour::OnCreate();
    // Keeps the scheduler alive when scenes change, so a pause in a later scene still reaches it.
    GetObject().KeepAcrossScenes();
}

void VIPNotificationScheduler::OnPause(bool paused) {
    const auto& player = ClientPlayerLoader::Player();
    if (!paused || !player) return;
    // The default of -1 marks a device on which no crate has been redeemed yet; there is then no
    // time to count from.
    const std::int64_t last = Preferences::GetInt(VIPManager::LastTimeOpenedCrateKey, -1);
    if (last < 0) return LogWarning("lastCrateTimeSeconds was <0.");
    const TarnexMetagame::RankTier* tier = VIPManager::GetVIPRankTier(*player);
    // An interval of 0 would keep k * interval at 0, and the loop below would never end.
    if (!tier || tier->RewardInterval <= 0) return;

    const std::string message = localization->GetLocalizedTextString(crateNotificationTitleId);
    // The limit is inclusive: a daily interval of 86400 seconds runs from k = 0 to k = 7. Two
    // hours after the last crate, k = 1 gives a delay of 86400 - 7200 = 79200 seconds.
    for (std::int64_t k = 0; k * tier->RewardInterval <= kVipHorizonSeconds; ++k) {
        const std::int64_t seconds = last + k * tier->RewardInterval - TimeUtil::GetLocalUTCNow();
        // The number keeps the reminders apart, and a later pause uses the same ids again.
        notificationController->ScheduleLocalNotification(message, seconds, NotificationIdPrefix + std::to_string(k));
    }
}

TARNEX_REGISTER(PlanetCrateNotification);

void PlanetCrateNotification::Describe(Type<PlanetCrateNotification>& type) {
    type.Field<&PlanetCrateNotification::localNotificationContentId>("localNotificationContentId")
        .SingletonRef<&PlanetCrateNotification::notificationController>("notificationController")
        .SingletonRef<&PlanetCrateNotification::localization>("localization");
}

void PlanetCrateNotification::OnPause(bool paused) {
    // Comes before the player test, so the reminder is cancelled on resuming even when no player
    // is loaded.
    if (!paused) return notificationController->CancelLocalNotification(PlanetCrateNotificationId);
    const auto& player = ClientPlayerLoader::Player();
    if (!player) return;

    const auto& status = player->UserReadOnlyData.PlanetCrateStatus.Value;
    const std::int64_t seconds = status.NextResetTime.Value() - TimeUtil::GetTime();
    // A reminder makes sense only while the player is waiting: the reset must lie ahead and the
    // interval's crates must be used up. With a reset at 1000 and a pause at 400, it is scheduled
    // 600 + 5 = 605 seconds ahead.
    if (seconds <= 0 || status.UnlockCount.Value() < player->TitleData->Config.MaximumPlanetCratesPerInterval) return;
    notificationController->ScheduleLocalNotification(localization->GetLocalizedTextString(localNotificationContentId),
                                                      seconds + kPlanetCrateGraceSeconds, PlanetCrateNotificationId);
}

}  // namespace tarnex
