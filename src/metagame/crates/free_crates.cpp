/*
 * Runs three crates that cost no gems: one earned by progress, one for watching a video and one a
 * day from the shop. Each component reads the player's record to choose its look, and a claim
 * executes an action on MetagameSystem, hands over to CrateOpener and then redraws from the
 * record. The first two depend on the clock and redraw at most once a second through
 * SecondHasChanged, while the daily tile compares day numbers and redraws only on creation and
 * after a click. All of them need a loaded player.
 */
#include "metagame/crates/free_crates.h"

#include "engine/animation/ui_skeleton.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/ui_image.h"
#include "engine/graphics/texture.h"
#include "localization/localization_ids.h"
#include "localization/localized_text_setter.h"
#include "metagame/analytics/bi_manager.h"
#include "metagame/client_player_loader.h"
#include "metagame/crates/countdown.h"
#include "metagame/crates/crate_opener.h"
#include "metagame/metagame_system.h"
#include "metagame/notifications/notification_controller.h"
#include "metagame/playfab_item.h"
#include "metagame_rules/actions/reward_actions.h"
#include "metagame_rules/host.h"
#include "metagame_rules/model/player.h"
#include "services/audio/audio_manager.h"
#include "ui/overlays/toaster.h"
#include "ui/themes/themed_controls.h"
#include "utilities/timers.h"

namespace tarnex {
namespace {

using TarnexMetagame::TimeUtil;

// The stored count belongs to the interval that ends at NextResetTime, so once that time has
// passed it counts as 0 without the record being changed. With a limit of 3, a count of 3 and a
// reset at 1000, the crates are used up at 1000 and available again at 1001.
bool PlanetCratesAreUsedUp() {
    const auto& player = *ClientPlayerLoader::Player();
    const auto& status = player.UserReadOnlyData.PlanetCrateStatus.Value;
    const int claimed = status.NextResetTime.Value() < TimeUtil::GetTime() ? 0 : status.UnlockCount.Value();
    return claimed >= player.TitleData->Config.MaximumPlanetCratesPerInterval;
}

std::int64_t NextSupplyCrateTime() {
    return ClientPlayerLoader::Player()->UserReadOnlyData.NextSupplyCrateTimeSeconds.Value.Value();
}

// Clamped at 0, so a time already past shows as zero and not as a negative countdown.
HoursMinutesSeconds TimeUntil(std::int64_t time) {
    return ZBTimeUtil::GetHMSFromSeconds(std::max<std::int64_t>(0, time - TimeUtil::GetTime()));
}

// Stores the new second and compares the old one in a single step, so a second call within the
// same second returns false. The callers start from 0, which makes their first check succeed.
bool SecondHasChanged(int& lastSecond) {
    const int now = TimeUtil::GetTime();
    return std::exchange(lastSecond, now) != now;
}

}  // namespace

TARNEX_REGISTER(PlanetCrate);

void PlanetCrate::Describe(Type<PlanetCrate>& type) {
    type.Method<&PlanetCrate::OnClaimButtonClicked>("OnClaimButtonClicked")
        .Field<&PlanetCrate::claimButtonRoot>("claimButtonRoot")
        .Field<&PlanetCrate::winCounterRoot>("winCounterRoot")
        .Field<&PlanetCrate::timerRoot>("timerRoot")
        .Field<&PlanetCrate::highlightBar>("highlightBar")
        .Field<&PlanetCrate::highlightShadow>("highlightShadow")
        .Field<&PlanetCrate::themedButton>("themedButton")
        .Field<&PlanetCrate::progressBarImage>("progressBarImage")
        .Field<&PlanetCrate::backing>("backing")
        .Field<&PlanetCrate::crateImage>("crateImage")
        .Field<&PlanetCrate::winCounterText>("winCounterText")
        .Field<&PlanetCrate::timerText>("timerText")
        .Field<&PlanetCrate::planetCurrentWinsId>("planetCurrentWinsId")
        .Field<&PlanetCrate::planetRequiredWinsId>("planetRequiredWinsId")
        .Field<&PlanetCrate::hoursMinutes>("hoursMinutes")
        .Field<&PlanetCrate::minutesSeconds>("minutesSeconds")
        .Field<&PlanetCrate::normalCrate>("normalCrate")
        .Field<&PlanetCrate::highlightCrate>("highlightCrate")
        .Field<&PlanetCrate::normalBackingSprite>("normalBackingSprite")
        .Field<&PlanetCrate::highlightBackingSprite>("highlightBackingSprite")
        .Field<&PlanetCrate::crateId>("crateId");
}

// Enough progress alone doesn't do: when the interval's crates are used up, the player waits for
// the reset even with the requirement met.
bool PlanetCrate::IsPlanetCrateReady() {
    const auto& player = *ClientPlayerLoader::Player();
    const int progress = player.UserReadOnlyData.PlanetCrateStatus.Value.PlanetProgress.Value();
    return progress >= player.TitleData->Config.PlanetCrateWinRequirement && !PlanetCratesAreUsedUp();
}

// The first draw also decides whether the timer is shown, and OnFrame depends on that.
void PlanetCrate::OnStart() {
    UpdateUI();
    Instance = this;
}

void PlanetCrate::OnFrame() {
    // The clock matters only during the wait for a reset. When the wait ends, UpdateUI hides the
    // timer and so stops this polling; from then on a change in progress shows only if something
    // calls UpdateUI.
    if (timerRoot->ActiveSelf() && SecondHasChanged(currentSeconds)) UpdateUI();
}

void PlanetCrate::UpdateUI() {
    const auto& player = *ClientPlayerLoader::Player();
    const auto& status = player.UserReadOnlyData.PlanetCrateStatus.Value;
    const bool waiting = PlanetCratesAreUsedUp();
    // Being ready includes not being used up, so for one reading of the clock just one of timer,
    // win counter and claim button is shown.
    const bool ready = IsPlanetCrateReady();

    timerRoot->SetActive(waiting);
    winCounterRoot->SetActive(!waiting && !ready);
    for (const auto& part : {claimButtonRoot, highlightBar, highlightShadow}) part->SetActive(ready);
    themedButton->SetInteractable(ready);
    backing->SetSprite(ready ? highlightBackingSprite : normalBackingSprite);
    crateImage->SetSprite(ready ? highlightCrate : normalCrate);
    // Leaves the win counter and the progress bar as they were, since the counter is hidden during
    // the wait.
    if (waiting) return ShowCountdown(timerText, TimeUntil(status.NextResetTime.Value()), hoursMinutes, minutesSeconds);

    const int progress = status.PlanetProgress.Value();
    const int required = player.TitleData->Config.PlanetCrateWinRequirement;
    winCounterText->SetValue(planetCurrentWinsId, progress);
    winCounterText->SetValue(planetRequiredWinsId, required);
    // The casts keep the fraction: 3 wins of 10 fill 0.3, where whole numbers would give 0.
    // Progress below 1 skips the division, so 0 of 0 is an empty bar.
    progressBarImage->SetFillAmount(progress < 1 ? 0 : static_cast<float>(progress) / static_cast<float>(required));
}

void PlanetCrate::OnClaimButtonClicked() {
    // Asked again at the click, because the button shows the state of the last redraw, and nothing
    // redraws it by the clock while the timer is hidden.
    if (!IsPlanetCrateReady()) return;
    Singletons().Get<MetagameSystem>()->ExecuteAction(std::make_shared<TarnexMetagame::PlanetCrateAction>());
    Singletons().Get<BIManager>()->RecordCrateEarned(crateId);
    Singletons().Get<CrateOpener>()->OpenCrates(crateId, true);
    AudioManager::PostEvent(CrateOpener::kUnlockSound, &GetObject());
    // Comes last so that it draws from the record after the action was executed.
    UpdateUI();
}

TARNEX_REGISTER(VideoCrate);

void VideoCrate::Describe(Type<VideoCrate>& type) {
    type.Method<&VideoCrate::OnClaimButtonClicked>("OnClaimButtonClicked")
        .Method<&VideoCrate::AttemptClick>("AttemptClick")
        .Field<&VideoCrate::videoCrateNotificationId>("videoCrateNotificationId")
        .Field<&VideoCrate::placementId>("placementId")
        .Field<&VideoCrate::crateId>("crateId")
        .Field<&VideoCrate::timerRoot>("timerRoot")
        .Field<&VideoCrate::claimButtonRoot>("claimButtonRoot")
        .Field<&VideoCrate::timerText>("timerText")
        .Field<&VideoCrate::crateNotReadyText>("crateNotReadyText")
        .Field<&VideoCrate::hoursMinutes>("hoursMinutes")
        .Field<&VideoCrate::minutesSeconds>("minutesSeconds")
        .Field<&VideoCrate::adFailedId>("adFailedId")
        .Field<&VideoCrate::backing>("backing")
        .Field<&VideoCrate::normalBackingSprite>("normalBackingSprite")
        .Field<&VideoCrate::highlightBackingSprite>("highlightBackingSprite")
        .Field<&VideoCrate::videoButton>("videoButton");
}

// The comparison is strict: with the next crate due at 1000, the countdown reads zero at 1000 and
// the crate can be claimed from 1001.
bool VideoCrate::IsSupplyCrateReady() { return NextSupplyCrateTime() < TimeUtil::GetTime(); }

void VideoCrate::OnFrame() {
    // Runs whether or not the timer is visible, so the claim button appears by itself when the
    // wait is over.
    if (SecondHasChanged(currentSeconds)) UpdateUI();
}

void VideoCrate::UpdateUI() {
    const bool ready = IsSupplyCrateReady();
    timerRoot->SetActive(!ready);
    claimButtonRoot->SetActive(ready);
    // The highlight also needs a video button that can be pressed, so a crate that is due keeps
    // the normal backing while the button is disabled.
    backing->SetSprite(ready && videoButton->Interactable() ? highlightBackingSprite : normalBackingSprite);
    ShowCountdown(timerText, TimeUntil(NextSupplyCrateTime()), hoursMinutes, minutesSeconds);
}

// Being ready only starts the video; the crate itself comes through HandleShowResult.
void VideoCrate::AttemptClick() { IsSupplyCrateReady() ? WatchAd() : Toaster::Toast(crateNotReadyText); }

// Only a video watched to its end leads to Claim. A failed one tells the player, a skipped one is
// just logged, and neither touches the record, so the crate stays due.
void VideoCrate::HandleShowResult(ZBShowResult result) {
    LogInfo("show result: %", result);
    switch (result) {
        case ZBShowResult::Failed: return Toaster::Toast(adFailedId);
        case ZBShowResult::Skipped: return Print("Player Skipped Video");
        case ZBShowResult::Finished: return Claim();
    }
}

void VideoCrate::Claim() {
    // The reminder for this crate is dropped at the claim, as the player no longer needs to be
    // told about it.
    Singletons().Get<NotificationController>()->CancelLocalNotification(videoCrateNotificationId->Name());
    Singletons().Get<MetagameSystem>()->ExecuteAction(std::make_shared<TarnexMetagame::SupplyCrateAction>());
    Singletons().Get<BIManager>()->RecordCrateEarned(crateId);
    Singletons().Get<CrateOpener>()->OpenCrates(crateId, true);
    timerText->SetContentId(hoursMinutes);
    UpdateUI();
}

void DailyCrateStateVisuals::Describe(Type<DailyCrateStateVisuals>& type) {
    type.Field<&DailyCrateStateVisuals::TextContent>("TextContent")
        .Field<&DailyCrateStateVisuals::BackgroundColor>("BackgroundColor")
        .Field<&DailyCrateStateVisuals::CrateColor>("CrateColor")
        .Field<&DailyCrateStateVisuals::StarburstEnabled>("StarburstEnabled")
        .Field<&DailyCrateStateVisuals::ButtonEnabled>("ButtonEnabled");
}

TARNEX_REGISTER(DailyCrateShopTile);

void DailyCrateShopTile::Describe(Type<DailyCrateShopTile>& type) {
    type.Method<&DailyCrateShopTile::OnClicked>("OnClicked")
        .Field<&DailyCrateShopTile::playFabItems>("playFabItems")
        .Field<&DailyCrateShopTile::unclaimedVisuals>("unclaimedVisuals")
        .Field<&DailyCrateShopTile::claimedVisuals>("claimedVisuals")
        .Field<&DailyCrateShopTile::crate>("crate")
        .Field<&DailyCrateShopTile::textSetter>("textSetter")
        .Field<&DailyCrateShopTile::background>("background")
        .Field<&DailyCrateShopTile::starburst>("starburst")
        .Field<&DailyCrateShopTile::button>("button");
}

void DailyCrateShopTile::OnCreate() {
    ZBBehaviour::OnCreate();
    // The title's configuration names the crate type, so the art on the tile follows the
    // configuration. UpdateVisuals comes afterwards and sets the color on the crate.
    playFabItems->FindByName(ClientPlayerLoader::Player()->TitleData->Config.DailyFreeCrateType)->ApplyTo(*crate);
    UpdateVisuals();
}

void DailyCrateShopTile::UpdateVisuals() {
    const auto& player = *ClientPlayerLoader::Player();
    const int lastDay = player.UserReadOnlyData.DailyDealHistory.Value.LastFreeCrateRedeem.Value();
    // Days are compared by number, not by hours passed. A last claim on day 41 with the counter at
    // 42 shows the unclaimed look; after a claim on day 42 the test 42 < 42 fails and the claimed
    // look appears.
    const DailyCrateStateVisuals& visuals = lastDay < player.TitleData->DayCounter ? unclaimedVisuals : claimedVisuals;
    textSetter->SetContentId(visuals.TextContent);
    crate->SetColor(visuals.CrateColor);
    background->SetColor(visuals.BackgroundColor);
    starburst->SetEnabled(visuals.StarburstEnabled);
    button->SetInteractable(visuals.ButtonEnabled);
}

void DailyCrateShopTile::OnClicked() {
    Singletons().Get<MetagameSystem>()->ExecuteAction(std::make_shared<TarnexMetagame::ConsumeDailyCrateAction>());
    // Names no crate, unlike the other two claims: it opens what is available once the action has
    // been executed.
    Singletons().Get<CrateOpener>()->OpenAvailableCrates();
    AudioManager::PostEvent(CrateOpener::kUnlockSound, &GetObject());
    UpdateVisuals();
}

}  // namespace tarnex
