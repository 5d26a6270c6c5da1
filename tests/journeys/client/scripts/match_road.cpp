/*
 * Drives a client from the menu into battle and back along the paths where something goes wrong: a
 * cancelled search, a matchmaker that refuses or names a dead port, a server that gets a signal,
 * and an opponent who quits. The short sequences at the top wait on a log line, a spawner event or
 * a crater, and the journeys chain them with waits for the menu so that the next search starts
 * from a settled screen. Two journeys end by finding an opponent once more, which shows that the
 * failures left the client able to play. The forfeit journey depends on a companion whose two
 * parts are joined by a relaunch.
 */
#include <csignal>

#include "base/files.h"
#include "base/http_listener.h"
#include "base/sockets.h"
#include "battle/entities/players/entity_spawner.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/player_spawner.h"
#include "battle/match/rated_player.h"
#include "battle/match/round_timer.h"
#include "battle/match/terrain/carve_manager.h"
#include "journeys/client/battle_steps.h"
#include "localization/localization_ids.h"
#include "localization/localization_manager.h"
#include "metagame/client_player_loader.h"
#include "metagame/match_rewards.h"
#include "metagame/metagame_system.h"
#include "metagame_rules/actions/card_actions.h"
#include "metagame_rules/model/player.h"
#include "platform/analytics.h"
#include "startup/backend/playfab_data_source.h"
#include "startup/connection/matchmaking.h"

// The road from the battle button to a match, and every way back that isn't a match's end.

namespace tarnex::journey {
namespace {

constexpr const char* kTurret = "basic-turret-building";
// For journeys that a computer opponent would spoil: one needs the search to stay open until it is
// cancelled, the other needs the companion as its opponent.
const Setup kNoComputer{.backendOptions = {"ai_wait=3600"}};
const Setup kQuickComputer{.backendOptions = {"ai_wait=0.5"}};

// The count covers the log so far, not just this search. A second search must therefore ask for 2,
// since asking for 1 would be met at once by the first search's line.
Sequence WaitForSeat(std::size_t times = 1, Where where = Where::current()) {
    return WaitFor(
        "the server's confirmation", [times] { return TimesLogged("message confirmation recieved").size() >= times; },
        kPatienceSeconds, where);
}

Sequence WaitForOpponent(Where where = Where::current()) {
    // Polling begins while the menu may still be up, so the spawner is checked for existence
    // before its event is read.
    const auto spawned = [] {
        return Service<PlayerSpawner>() && Service<PlayerSpawner>()->OnAllPlayersSpawned.Fired();
    };
    return WaitFor("an opponent", spawned, kPatienceSeconds, where);
}

Sequence ShootTheGround() {
    // A stamp left by an earlier crater would end the wait below at once. After a rejoin there is
    // one already, so without this reset the second shot would prove nothing.
    CarveManager::DebugCurrentStamp.reset();
    co_await Fire(FindEntity(kTurret), OnMySide(-1, 0.3f).Normalized(), 0.3f);
    co_await WaitFor("a crater", [] { return CarveManager::DebugCurrentStamp.has_value(); });
}

/// The server is the backend's child, so it is known only by its port.
void SignalServer(int number) {
    const std::string mark = "server_host_port=" + std::to_string(PlayFabMatchmaking::GetPreviousServer()->Port);
    for (const auto& process : std::filesystem::directory_iterator("/proc")) {
        // Entries of /proc that are not processes, or that have just exited, give no command line.
        // They become an empty string, match nothing and never reach the number conversion below.
        const std::string command = ReadFile(process.path() / "cmdline").value_or("");
        // The data directory narrows the match to servers of this run's backend, so another run on
        // the same machine is left alone.
        const bool ours = command.find(Backend().DataDir().string()) != std::string::npos;
        // Arguments in cmdline end with a NUL. Including it makes the port match whole: a mark for
        // port 7001 does not hit a server on 70012.
        if (ours && command.find(mark + '\0') != std::string::npos) kill(std::stoi(process.path().filename()), number);
    }
}

JOURNEY(ASearchCanBeCancelledAndMadeAgain) {
    co_await StartInMenu(kNoComputer);
    for (std::size_t search = 1; search <= 2; ++search) {
        co_await Press("Foreground/BattleButton");
        co_await WaitForSeat(search);
        co_await Screenshot("searching");
        Expect(ShowsText("Support code: "), "the code under the search to say what it is");
        co_await Press("LoadingScreen/Cancel");
        co_await WaitForMenu();
    }
    Expect(!PlayFabMatchmaking::DoReconnect(), "no battle to come back to");
}

JOURNEY(AMatchmakerThatFailsOrNamesADeadPortLeadsBackToTheMenu) {
    co_await StartInMenu(kQuickComputer);
    // The handler reads this by reference while the journey flips it, hence the atomic. It and the
    // reply text are declared before the listener, so they are destroyed after it.
    std::atomic<bool> refuse = true;
    const std::string deadServer = Json::Object({{"IP", "127.0.0.1"}, {"Port", FindFreePort()}}).Dump();
    const HttpListener matchmaker({}, [&](const ServedRequest&) {
        // A busy matchmaker names no server, whatever its status says.
        return refuse ? ServedReply{.status = 503, .body = R"({"error": "busy"})"}
                      : ServedReply{.status = 200, .body = deadServer};
    });
    // The override is static and outlives this block, so the old value is kept and put back before
    // the last search.
    const std::string real = std::exchange(PlayFabDataSource::MatchmakingAddressOverride,
                                           "http://127.0.0.1:" + std::to_string(matchmaker.Port()));

    co_await Press("Foreground/BattleButton");
    co_await WaitForText("No battle found");
    co_await PressText("Back to menu");
    co_await WaitForMenu();

    refuse = false;
    // Announced before the press, because the error is logged during the wait that follows.
    ExpectError("Maximum timeout for connection has been exceeded");
    co_await Press("Foreground/BattleButton");
    // Speeds up the wait for the connection to time out; normal speed returns before the dialog is
    // handled.
    SetSpeed(10);
    co_await WaitForText("No connection");
    SetSpeed(1);
    co_await Screenshot("cant-connect");
    co_await Press("Dialog/Close");
    co_await WaitForMenu();

    PlayFabDataSource::MatchmakingAddressOverride = real;
    co_await Press("Foreground/BattleButton");
    co_await WaitForOpponent();
}

std::string TimerText() {
    return Service<LocalizationManager>()->GetLocalizedTextString(Assets::Load<ContentId>("Match_TimeLeft"));
}

bool Recorded(const std::string& name) {
    return std::ranges::any_of(Analytics::Events(), [&](const AnalyticsEvent& event) { return event.name == name; });
}

JOURNEY(AServerThatIsStoppedOrKilledLeadsBackToTheMenu) {
    co_await StartInMenu(kQuickComputer);
    ExpectError("Disconnected during gameplay");
    // SIGTERM can be handled by the server before it exits, while SIGKILL cannot be caught, so the
    // client is expected to show a different title for each.
    for (const auto& [number, title] : {std::pair{SIGTERM, "Battle ended"}, {SIGKILL, "Connection lost"}}) {
        // Without this, the first round's events would satisfy the second round's checks.
        Analytics::Clear();
        co_await Press("Foreground/BattleButton");
        co_await WaitForOpponent();
        SignalServer(number);
        co_await WaitForText(title);
        Expect(Recorded("OpponentSearch:Success"), "the opponent found, in the analytics");
        if (number == SIGKILL) Expect(Recorded("BattleStatus:Disconnect"), "the lost server, in the analytics");
        co_await Press("Dialog/Close");
        co_await WaitForMenu();
    }
    co_await Press("Foreground/BattleButton");
    co_await WaitForOpponent();
}

// Ada plays on while Bob quits, comes back, and then quits for good.
JOURNEY(TwoPlayersMeetAndOneWhoLeavesMayComeBackOnce) {
    co_await StartInMenu(kNoComputer);
    StartCompanion("BobQuitsMidMatch");
    Service<MetagameSystem>()->ExecuteAction(
        std::make_shared<TarnexMetagame::RosterChangeAction>("Remove", 0, "heal-building", 5));
    co_await EnterBattle();
    co_await WaitFor("the clock", [] { return !TimerText().empty(); });
    Expect(!Service<GameLifeCycle>()->OnShipsPlaced.Fired() && TimerText() == "3:00",
           "the whole round on the clock before the ships are down, not \"" + TimerText() + "\"");
    co_await LandShip(OnMySide(43, 0));
    co_await WaitFor("the clock to run", [] { return TimerText() != "3:00"; });
    const auto& deck = Mine<EntityHandContainer>()->MyTurretCollection;
    // An empty deck would also count zero of the removed card, so it is ruled out first.
    Expect(!deck.empty() && std::ranges::count(deck, "heal-building") == 0, "the deck as it was changed just before");

    // The reward comes only after the companion has quit, rejoined and quit again, so this wait
    // gets three times the usual patience.
    co_await WaitFor(
        "the reward", [] { return Service<MatchRewardComponent>()->OnRewarded.Fired(); }, 3 * kPatienceSeconds);
    Expect(Recorded("BattleStatus:Start"), "the match start, in the analytics");
    const MatchEndEvent& end = Service<GameLifeCycle>()->OnMatchEndDetailed.SavedValue();
    Expect(end.EndReason.starts_with("disconnect-"), "a win by forfeit, not " + end.EndReason);
    Expect(!PlayFabMatchmaking::DoReconnect(), "no battle to come back to");
    co_await WaitForEndScreen();
    co_await Screenshot("forfeit");

    const TarnexMetagame::Player& shown = *ClientPlayerLoader::Player();
    // The total equals this match's change only because the account's rating started at zero.
    Expect(shown.Statistic("Skill Rating").Value() == Mine<RatedPlayer>()->RatingChange(), "the announced rating");
    Expect(!shown.UserReadOnlyData.CrateSlots.Value.Slots.Get(0).IsEmpty(), "a crate");
    const auto rewardsOf = [](const TarnexMetagame::Player& player) {
        const auto form = TarnexMetagame::Form::Stored;
        return std::tuple(player.Statistic("Skill Rating").Value(), player.Statistic("Wins").Value(),
                          player.UserReadOnlyData.CrateSlots.Value.Write(form),
                          player.UserReadOnlyData.PlanetCrateStatus.Value.Write(form));
    };
    // Polled, since the backend may store the rewards later than the client shows them. Both sides
    // are written in the same form, so the crate data can be compared directly.
    co_await WaitFor("the backend to have the same rewards", [&] {
        const Json stored = CallAsPlayer("ExecuteCloudScript", Json::Object({{"FunctionName", "getPlayerData"}}));
        return rewardsOf(*TarnexMetagame::Player::FromWire(stored["FunctionResult"])) == rewardsOf(shown);
    });
    co_await LeaveBattle();
}

JOURNEY_PART(BobQuitsMidMatch) {
    co_await StartInMenu({.name = "Bob"});
    co_await EnterBattle();
    co_await LandShip(OnMySide(43, 0));
    co_await DrawCard(kTurret);
    co_await BuildTower(kTurret, OnMySide(25, -5));
    co_await ShootTheGround();
    RelaunchInto("BobIsBack");
}

JOURNEY_PART(BobIsBack) {
    Launch();
    co_await WaitForOpponent();
    co_await WaitFor("the hand", [] { return FindCard("lantern-building") != nullptr; });
    // This client has not fired since its relaunch, so the stamp must come from a crater made
    // earlier in the match.
    co_await WaitFor("the crater", [] { return CarveManager::DebugCurrentStamp.has_value(); });
    co_await WaitForText("Ada");
    co_await Screenshot("rejoined", 4);
    Expect(FindEntity("ship-building") && FindEntity("ship-building", false) && FindEntity(kTurret), "all that stood");
    Expect(!Mine<EntityHandContainer>()->EnemyTurretCollection.empty(), "the deck lists");
    const int seconds = Service<RoundTimer>()->TimeToShow();
    // A full round is 180 seconds, so more than 3 of them must be gone; a clock still showing 3:00
    // fails, and so does one at zero.
    Expect(seconds > 0 && seconds < 177, "the time that is left");
    co_await WaitFor("the clock to go on", [seconds] { return Service<RoundTimer>()->TimeToShow() < seconds; });
    // Shows that the rejoined player can still act. The part then ends without leaving the battle,
    // which is the second departure that the other player's forfeit win waits for.
    co_await ShootTheGround();
}

}  // namespace
}  // namespace tarnex::journey
