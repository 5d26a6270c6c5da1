/*
 * Chooses which of four screens the win streak challenge shows, and handles continuing or giving
 * up a run. DecideScreen derives the screen from the player's level, the tournament's status and
 * the clock, and ChangeScreenContext switches to it. Continuing and giving up both go through a
 * confirmation popup before an action is sent. The countdowns share one base that has the screen
 * decided again at zero, and differ only in the time they count to.
 */
#include "metagame_ui/tournaments/win_streak_challenge_manager.h"

#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "metagame/client_player_loader.h"
#include "metagame/funds.h"
#include "metagame/metagame_system.h"
#include "metagame_rules/actions/tournament_actions.h"
#include "metagame_rules/host.h"
#include "metagame_ui/shell/menu_loader.h"
#include "metagame_ui/tournaments/win_streak_progress_ui.h"
#include "ui/popups/popup_manager.h"
#include "ui/widgets/hms_timer.h"

namespace tarnex {
namespace {

using TarnexMetagame::TimeUtil;

// Reads through the player on each call, so the player must be loaded; the same holds for Run.
const TarnexMetagame::TitleData& Title() { return *ClientPlayerLoader::Player()->TitleData; }

const TarnexMetagame::PlayerTournamentState& Run() {
    return ClientPlayerLoader::Player()->UserReadOnlyData.TournamentState.Value;
}

}  // namespace

void WinStreakJoinPanelConfig::Describe(Type<WinStreakJoinPanelConfig>& type) {
    type.Field<&WinStreakJoinPanelConfig::DisplayName>("DisplayName")
        .Field<&WinStreakJoinPanelConfig::HeaderIcon>("HeaderIcon")
        .Field<&WinStreakJoinPanelConfig::HeaderTitleId>("HeaderTitleId")
        .Field<&WinStreakJoinPanelConfig::HeaderTitleColor>("HeaderTitleColor")
        .Field<&WinStreakJoinPanelConfig::RulesId>("RulesId");
}

void WinStreakJoinPanelConfig::SetVisualsFor(UiImage& image, LocalizedTextSetter& text) const {
    image.SetSprite(HeaderIcon);
    text.SetContentId(HeaderTitleId);
    // The label's object must also carry a UiText, which takes the colour.
    text.GetComponent<UiText>()->SetColor(HeaderTitleColor);
}

TARNEX_REGISTER(WinStreakChallengeManager);

void WinStreakChallengeManager::Describe(Type<WinStreakChallengeManager>& type) {
    type.Field<&WinStreakChallengeManager::areYouSureId>("areYouSureId")
        .Field<&WinStreakChallengeManager::giveUpMessageId>("giveUpMessageId")
        .Field<&WinStreakChallengeManager::continueMessageId>("continueMessageId")
        .Field<&WinStreakChallengeManager::notEligibleScreen>("notEligibleScreen")
        .Field<&WinStreakChallengeManager::inactiveChallengeScreen>("inactiveChallengeScreen")
        .Field<&WinStreakChallengeManager::activeChallengeScreen>("activeChallengeScreen")
        .Field<&WinStreakChallengeManager::joinChallengeScreen>("joinChallengeScreen")
        .Field<&WinStreakChallengeManager::notEligibleText>("notEligibleText")
        .Field<&WinStreakChallengeManager::progressScreen>("progressScreen")
        .Field<&WinStreakChallengeManager::configs>("configs")
        .Method<&WinStreakChallengeManager::OnBattleClicked>("OnBattleClicked")
        .Method<&WinStreakChallengeManager::OnContinueClicked>("OnContinueClicked")
        .Method<&WinStreakChallengeManager::OnGiveUpClicked>("OnGiveUpClicked");
}

void WinStreakChallengeManager::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
    // Filled in once, at creation, from the configuration as it is then.
    notEligibleText->SetValue(PlaceholderId::Dynamic, Title().TournamentConfiguration.MinLevelRequired);
}

ScreenContext WinStreakChallengeManager::DecideScreen() {
    const TarnexMetagame::Player& player = *ClientPlayerLoader::Player();
    const auto& config = Title().TournamentConfiguration;
    const auto& status = Title().TournamentStatus;
    // The order of the tests matters. A level that is too low hides even a running challenge, and
    // without an active tournament the player waits even if a run of their own is still recorded.
    if (player.Statistic("Level").Value() < config.MinLevelRequired) return ScreenContext::NotEligible;
    if (!status.Active) return ScreenContext::WaitingForActiveChallenge;
    // Tested before the joining cutoff, so a player who has joined keeps the progress screen until
    // the tournament is no longer active.
    if (player.GetActiveTournament()) return ScreenContext::InProgress;
    // Joining closes TooLateToJoin before the end: with an end of 10,000 and a margin of 600, a
    // player can join at 9,399, but at 9,400 gets the waiting screen.
    return TimeUtil::GetTime() < status.TournamentEnd - config.TooLateToJoin ? ScreenContext::WaitingForPlayerToJoin
                                                                             : ScreenContext::WaitingForActiveChallenge;
}

void WinStreakChallengeManager::ChangeScreenContext(ScreenContext context) {
    LogInfo("change screen context: %", context);
    // The new context is stored either way; if it equals the old one, the screens are left alone
    // and none is switched off and on again.
    if (std::exchange(currentScreenContext, context) == context) return;
    // The order must follow the values of ScreenContext from NotEligible on, because the index
    // below is the distance from it. A new context needs its screen at the matching place.
    const std::array screens = {notEligibleScreen, inactiveChallengeScreen, joinChallengeScreen, activeChallengeScreen};
    for (const Ref<Object>& screen : screens) screen->SetActive(false);
    // NotEligible itself gives index 0, and a context two values after it gives index 2, the join
    // screen. Since all were switched off just before, only this one is on.
    At(screens, static_cast<int>(context) - static_cast<int>(ScreenContext::NotEligible))->SetActive(true);
}

// Needs an exact match with DisplayName and gives null when there is none. The result points into
// configs, so it holds only while that list is unchanged.
const WinStreakJoinPanelConfig* WinStreakChallengeManager::GetConfigFor(std::string_view tournamentName) const {
    const auto found = std::ranges::find(configs, tournamentName, &WinStreakJoinPanelConfig::DisplayName);
    return found == configs.end() ? nullptr : &*found;
}

int WinStreakChallengeManager::GetCurrentCostToRecover() {
    const auto* tournament = ClientPlayerLoader::Player()->GetActiveTournament();
    Assert(tournament, "Player had no active tournament!");
    // The number of wins so far is the index of the tier: a progress of 2 reads the third tier. It
    // must lie within the tiers, and the player must have an active tournament.
    return At(tournament->Tiers, Run().WinStreakProgress.Value()).CostToRecover;
}

void WinStreakChallengeManager::OnBattleClicked() { MenuLoader::BattledFromTournamentScreen = true; }

void WinStreakChallengeManager::OnContinueClicked() {
    const int cost = GetCurrentCostToRecover();
    // Funds are checked before the question is asked, so a player who can't pay never sees it.
    if (!FundsChecker::CheckIfHasEnoughFunds(cost, FundingType::Gems, {}, true, nullptr)) return;
    // The cost is fixed at the click, so the question shows the very amount that was checked.
    PopupManager::Confirm(areYouSureId, continueMessageId, {this, &WinStreakChallengeManager::Recover},
                          {{PlaceholderId::Dynamic, ConstantGetter(cost)}});
}

// Runs once the question is confirmed. The second of the timeout itself still counts as in time.
void WinStreakChallengeManager::Recover() {
    // The time may have run out behind the question, and a refused action would take the rest of its batch along.
    if (TimeUtil::GetTime() <= Run().WinStreakRecoverTimeout.Value()) {
        Singletons().Get<MetagameSystem>()->ExecuteAction(std::make_shared<TarnexMetagame::WinStreakRecoverAction>());
    }
    // Runs even when the time is up and no action was sent, so the progress screen is brought up
    // to date in both cases.
    progressScreen->UpdateScreen();
}

void WinStreakChallengeManager::OnGiveUpClicked() {
    PopupManager::Confirm(areYouSureId, giveUpMessageId, {this, &WinStreakChallengeManager::GiveUp});
}

void WinStreakChallengeManager::GiveUp() {
    Singletons().Get<MetagameSystem>()->ExecuteAction(std::make_shared<TarnexMetagame::TournamentQuitAction>());
    // Comes after the quit action, because DecideScreen goes by whether the player has an active
    // tournament.
    RedecideScreen();
}

TARNEX_REGISTER(WinStreakCountdown);

void WinStreakCountdown::Describe(Type<WinStreakCountdown>& type) {
    type.Field<&WinStreakCountdown::challengeManager>("challengeManager");
}

void WinStreakCountdown::OnEnable() {
    // EndTime is asked at each enable, so a reopened screen counts to the tournament times known
    // at that moment. The object must also carry the HMSTimer.
    GetComponent<HMSTimer>()->StartTimer(EndTime(), {this, &WinStreakCountdown::OnTick});
}

void WinStreakCountdown::OnTick(HoursMinutesSeconds left) {
    // Ticks with time left do nothing; only hours, minutes and seconds all at zero have the screen
    // decided again.
    if (left == HoursMinutesSeconds()) challengeManager->RedecideScreen();
}

TARNEX_REGISTER(CountdownToWinStreak);
TARNEX_REGISTER(CountdownToEndOfWinStreakChallenge);

std::int64_t CountdownToWinStreak::EndTime() const { return Title().TournamentStatus.NextTournamentStart; }

// This is the end itself, not the earlier joining cutoff that DecideScreen works out.
std::int64_t CountdownToEndOfWinStreakChallenge::EndTime() const { return Title().TournamentStatus.TournamentEnd; }

}  // namespace tarnex
