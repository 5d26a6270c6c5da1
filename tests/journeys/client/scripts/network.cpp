#include <iostream>

#include "base/files.h"
#include "base/http_client.h"
#include "base/json_record.h"
#include "battle/match/end_state.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/terrain/carve_manager.h"
#include "journeys/client/battle_steps.h"
#include "startup/backend/version_manager.h"
#include "startup/backend/version_matrix.h"
#include "startup/connection/matchmaking.h"

// Matches over a bad network, and beside a hostile player.

namespace tarnex::journey {
namespace {

constexpr const char* kTurret = "basic-turret-building";
constexpr const char* kShip = "ship-building";
constexpr double kWholeMatchSeconds = 400;
constexpr const char* kServerEnd = "The match ends with ";

bool Ended() { return Service<GameLifeCycle>()->OnMatchEnd.Fired(); }

/// The line that the match's server logged as it ended, once it has.
std::string ServerEndState() {
    for (const auto& file : ListFiles(BackendDir() / "matches")) {
        if (file.extension() != ".log") continue;
        const std::string log = ReadFile(file).value_or("");
        const std::size_t start = log.rfind(kServerEnd);
        if (start == std::string::npos) continue;
        const std::size_t end = log.find('\n', start);
        if (end != std::string::npos)
            return log.substr(start + std::strlen(kServerEnd), end - start - std::strlen(kServerEnd));
    }
    return {};
}

/// At the end screen: the match as this client has it, once every change of the ground has been made, must be what
/// the server had as it ended.
Sequence ExpectTheServersEnd(std::string who) {
    co_await WaitForEndScreen(kWholeMatchSeconds);
    co_await WaitFor("the ground to settle", [] { return !Service<CarveManager>()->IsBusy(); });
    const std::string mine = DescribeMatchState();
    std::cout << who << "'s end: " << mine << "\n";
    co_await LeaveBattle();
    std::string servers;
    co_await WaitFor("the server's end", [&] { return !(servers = ServerEndState()).empty(); });
    Expect(mine == servers, who + "'s end (" + mine + ") to be the server's (" + servers + ")");
}

/// Lands the ship, builds a turret and hits the other ship until it is gone.
Sequence ShootTheOtherShipDown() {
    co_await LandShip(OnMySide(43, -6));
    co_await DrawCard(kTurret);
    co_await BuildTower(kTurret, OnMySide(25, -5));
    const Ref<Object> turret = FindEntity(kTurret);
    const Ref<Object> enemy = FindEntity(kShip, false);
    while (!Ended()) co_await Fire(turret, DirectionToHit(*turret, enemy->Position().XY()));
    co_await WaitForText("Victory!");
}

/// The road of a whole match, in which Ada's turret hits Grace's ship until it is gone.
Sequence ShootUntilTheEnd() {
    co_await EnterBattle();
    co_await ShootTheOtherShipDown();
}

JOURNEY(ALossyNetworkEndsTheMatchAlikeEverywhere) {
    co_await StartInMenu({.backendOptions = {"ai_wait=3600", "server_options=clock_speed=2"},
                          .faults = {"relay", "loss=0.05", "delay=75", "jitter=25"}});
    SetSpeed(2);
    StartCompanion("StandStillAndCompare");
    co_await ShootUntilTheEnd();
    co_await Screenshot("lossy-victory");
    co_await ExpectTheServersEnd("Ada");
    Expect(ContainsText(Faults().Output(), "Relaying"), "the match to go through the relay");
    std::cout << Faults().Output();
}

/// The same on two machines, with scripts/two-hosts: this on the one whose backend the other joins.
JOURNEY_PART(ShootAndCompare) {
    co_await StartInMenu();
    SetSpeed(2);
    co_await ShootUntilTheEnd();
    co_await ExpectTheServersEnd("Ada");
}

JOURNEY_PART(StandStillAndCompare) {
    co_await StartInMenu({.name = "Grace"});
    SetSpeed(2);
    co_await EnterBattle();
    co_await LandShip(OnMySide(40, -6));
    co_await ExpectTheServersEnd("Grace");
}

/// What the game asks the matchmaker for, so that another player is seated with it.
std::string MatchCategory() {
    return Json::Object({{"BuildVersion", Service<VersionManager>()->GameVersion.Current->version},
                         {"GameMode", "versus"},
                         {"Platform", VersionMatrix::MyPlatform()}})
        .Dump();
}

JOURNEY(AHostilePlayerDoesNotDisturbTheMatch) {
    co_await StartInMenu({.backendOptions = {"ai_wait=3600", "server_options=clock_speed=2"}});
    SetSpeed(2);
    // Mallory is seated first, in the match's other seat. As the server starts, she knocks 320 times from 8 other
    // addresses; then half of her messages come before she asks to be let in, half after.
    Program mallory("net-faults",
                    {"client", "backend=" + Backend().Url(), "category=" + MatchCategory(), "messages=20000",
                     "rate=800", "connects=320", "seconds=" + std::to_string(kWholeMatchSeconds)});
    co_await WaitFor("Mallory to be seated", [&] { return ContainsText(mallory.Output(), "Seated at"); });
    co_await Press("Content/BattleButton");
    co_await WaitForScene("Battle");
    co_await WaitFor("Mallory's name", [] { return ShowsText("Mallory"); });
    co_await ShootTheOtherShipDown();
    co_await WaitForEndScreen();
    Expect(TextAt("EndScreen/Score").starts_with("0 : 3"), "three stars, all won by shooting");
    co_await WaitFor("Mallory to finish", [&] { return mallory.Process().ExitCode().has_value(); });
    Expect(mallory.Process().ExitCode() == 0, "Mallory to send every message: " + mallory.Output());
    std::cout << mallory.Output();
    co_await LeaveBattle();
}

/// Mallory, with a ticket of Ada's, from another address.
std::unique_ptr<Program> Impostor(const ServerConnectionData& server, const ClientRequest& ticket) {
    return std::make_unique<Program>(
        "net-faults",
        std::vector<std::string>{"impostor", "server=" + server.ServerHost() + ":" + std::to_string(server.Port)},
        std::vector<std::string>{"TARNEX_TICKET=" + json_record::Write(ticket).Dump()});
}

/// Mallory's search with the ticket, which the matchmaker must refuse for `why`.
void ExpectNoSearch(const ClientRequest& ticket, const std::string& why) {
    const HttpReply search =
        SendAndWait({.url = Backend().Url() + "/match",
                     .body = json_record::Write(ticket).Set("Category", Json::Parse(MatchCategory())).Dump()});
    Expect(search.status == 401 && search.body == why, "the matchmaker to refuse the ticket: " + search.body);
    std::cout << "Mallory's search: " << search.status << " " << search.body << "\n";
}

JOURNEY(AReplayedTicketTakesNoSeatInThisMatchOrTheNext) {
    constexpr const char* kSpent = "The match of this ticket has begun or is over";
    co_await StartInMenu({.backendOptions = {"ai_wait=0.5", "server_options=clock_speed=8"}});
    co_await EnterBattle();
    const ServerConnectionData first = PlayFabMatchmaking::GetPreviousServer().value();
    auto mallory = Impostor(first, first.Secret.value());
    co_await WaitFor("Mallory to be answered", [&] { return mallory->Process().ExitCode().has_value(); });
    Expect(ContainsText(mallory->Output(), "Refused"), "Mallory to be refused while Ada plays: " + mallory->Output());
    ExpectNoSearch(first.Secret.value(), kSpent);
    Expect(NetClient::Connected(), "Ada to play on");
    co_await WaitForEndScreen(3 * kPatienceSeconds);
    co_await LeaveBattle();
    co_await WaitFor("the next match's ticket", [&] {
        const auto& ticket = Service<MatchmakingLogin>()->Ticket();
        return ticket && ticket->SecurePacketSalt != first.Secret->SecurePacketSalt;
    });
    // Before Ada searches with her new ticket, as after.
    ExpectNoSearch(first.Secret.value(), kSpent);

    co_await EnterBattle();
    const ServerConnectionData next = PlayFabMatchmaking::GetPreviousServer().value();
    Expect(next.Port != first.Port, "a new match");
    ExpectNoSearch(first.Secret.value(), "This player has searched with a newer match ticket since");
    mallory = Impostor(next, first.Secret.value());
    co_await WaitFor("Mallory to give up", [&] { return mallory->Process().ExitCode().has_value(); });
    Expect(ContainsText(mallory->Output(), "Unanswered"), "no answer to the old ticket: " + mallory->Output());
    std::cout << "Mallory in the next match: " << mallory->Output();

    // No match server has its control token on its command line, which every user can read.
    for (const auto& process : std::filesystem::directory_iterator("/proc")) {
        const std::string command = ReadFile(process.path() / "cmdline").value_or("");
        if (ContainsText(command, "tarnex-server") && ContainsText(command, Backend().DataDir().string())) {
            Expect(!ContainsText(command, "mms_auth"), "no token in " + command);
        }
    }
}

/// By hand, TARNEX_HOSTILE_MESSAGES=1000000 sends more, and TARNEX_HOSTILE_SEED=2 others.
std::vector<std::string> HostileServer() {
    const auto given = [](const char* variable, const char* fallback) {
        const char* value = std::getenv(variable);
        return std::string(value ? value : fallback);
    };
    return {"server", "messages=" + given("TARNEX_HOSTILE_MESSAGES", "20000"),
            "seed=" + given("TARNEX_HOSTILE_SEED", "1"), "rate=4000"};
}

JOURNEY(AHostileServerDoesNotBreakTheGame) {
    // What such a server makes of the game may be logged as any kind of error, but the game must stand.
    AllowError("");
    co_await StartInMenu({.faults = HostileServer()});
    co_await Press("Content/BattleButton");
    co_await WaitFor(
        "the hostile server to finish", [] { return Faults().Process().ExitCode().has_value(); }, kWholeMatchSeconds);
    Expect(Faults().Process().ExitCode() == 0, "the server to send every message: " + Faults().Output());
    std::cout << Faults().Output();
    co_await WaitForMenu();
    co_await Screenshot("after-a-hostile-server");
    Expect(IsShown("Content/BattleButton"), "the menu to be usable again");
}

}  // namespace
}  // namespace tarnex::journey
