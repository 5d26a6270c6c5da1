#include <iomanip>
#include <iostream>
#include <memory>

#include "base/clock.h"
#include "base/files.h"
#include "base/program_options.h"
#include "battle/entities/entity.h"
#include "battle/entities/health.h"
#include "battle/entities/players/entity_spawner.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/map/map_selector.h"
#include "battle/presentation/display_names.h"
#include "battle/presentation/hotbar.h"
#include "battle/presentation/local_side.h"
#include "battle/towers/abilities/ability_manager.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_text.h"
#include "journeys/client/battle_steps.h"
#include "journeys/client/reveal.h"
#include "localization/localization_ids.h"
#include "metagame/client_player_loader.h"
#include "metagame_rules/model/player.h"
#include "metagame_ui/rewards/rank_up_screen.h"
#include "tutorial/battle/tutorial_dialog.h"
#include "tutorial/menu/meta_game_hand.h"
#include "tutorial/menu/meta_game_tutorial_controller.h"
#include "tutorial/scene/pointer_manager.h"
#include "tutorial/scene/tutorial_manager.h"

// What scripts/measure plays and counts: the campaign and the first matches against the computer, as a newcomer plays
// them with a human's aim and pace (the options `aim_error`, `power_error`, `think` and `seed`).

namespace tarnex::journey {
namespace {

const std::vector<std::string> kFastServer = {"ai_wait=0.5", "server_options=clock_speed=2"};
/// Of the wall's, for one battle: a match lasts at most five minutes of the game's.
constexpr double kLongestBattle = 600;

Vec2 WorldPointOf(const PointerTarget& target) {
    if (const auto* point = std::get_if<Vec2>(&target)) return *point;
    const Ref<Object>& object = std::get<Ref<Object>>(target);
    return object ? object->Position().XY() : Vec2();
}

/// What the hand shows, done once by the newcomer: a card dragged to a place, or a tower pulled. `followed` is false
/// when the hand shows nothing that can be done.
Sequence FollowTheHand(const std::vector<PointerTarget>& shown, bool& followed, Ref<Object>& pulled, Vec2& pull) {
    followed = false;
    const auto* from = std::get_if<Ref<Object>>(&shown.front());
    if (!from || !*from) co_return;
    const Vec2 to = WorldPointOf(shown.back());
    if (const Ref<HotbarEntry> card = (*from)->GetComponent<HotbarEntry>(Reach::Children)) {
        if (!card->Data() || !FindCard(card->Data()->ID())) co_return;
        followed = true;
        co_await PlayCard(card->Data()->ID(), to);
        co_return;
    }
    const Ref<Object> tower = *from;
    if (!tower->GetComponent<AbilityManager>() || !Newcomer::Get().Aims()) co_return;
    followed = true;
    pulled = tower;
    pull = to - tower->Position().XY();
    co_await WaitFor("the tower to be ready",
                     [&] { return MatchOver() || !tower || tower->GetComponent<AbilityManager>()->Ready(); });
    if (MatchOver() || !tower) co_return;
    co_await HoldAim(tower, -pull, std::min(pull.Length() / FullPull(*tower, pull), 1.0f));
    co_await LetGo();
}

/// The id of the guide's line on show in the dialog box, or -1.
int ShownLine() {
    const Ref<TutorialDialog>& dialog = TutorialDialog::Instance;
    if (!dialog || !dialog->ShowingDialog()) return -1;
    const auto& lines = dialog->CurrentMappings();
    const int index = dialog->CurrentIndex();
    return index >= 0 && index < std::ssize(lines) ? lines[index].Id : -1;
}

/// Plays a campaign battle to its end: does what the hand shows while it shows something, and otherwise, where a
/// computer plays the other side, plays for itself; in a battle that a script plays, it repeats the hand's last pull.
Sequence PlayTheCampaignBattle(bool againstTheComputer) {
    // With a screenshot_dir, each thing that the guide says is shot as it shows.
    std::string said;
    int lines = 0;
    int lesson = -1;
    std::vector<PointerTarget> done;
    int clicked = -1;
    std::vector<Ref<Object>> mine;
    Ref<Object> pulled;
    Vec2 pull;
    const double deadline = Clock::Monotonic() + kLongestBattle;
    while (!MatchOver()) {
        Expect(Clock::Monotonic() < deadline, "the battle to end");
        const Ref<PointerManager> hand = Service<PointerManager>();
        if (const auto& dialog = TutorialDialog::Instance; Draws() && dialog && dialog->ShowingDialog()) {
            const auto& shown = dialog->CurrentMappings();
            const int index = dialog->CurrentIndex();
            if (index >= 0 && index < std::ssize(shown) && shown[index].ContentId &&
                shown[index].ContentId->Name() != said) {
                said = shown[index].ContentId->Name();
                // Once the line has been written out.
                co_await Screenshot("guide-" + std::to_string(++lines) + "-" + said, 2.5f);
            }
        }
        if (const auto lessons = Service<TutorialManager>(); Draws() && lessons && lessons->CurrentTutorial()) {
            if (const int state = lessons->CurrentState(); state != lesson) {
                lesson = state;
                co_await Screenshot("lesson-" + std::to_string(state), 2.5f);
            }
        }
        if (hand && !hand->IsShowing()) done.clear();
        bool followed = false;
        // The hand taps on the same spot for every line that waits for a click, and may hide and show again there
        // while this looks away (a screenshot, a think), so a line not yet clicked asks anew.
        const bool newLine = hand && hand->CurrentPointerType() == PointerType::Tap && ShownLine() != clicked;
        if (hand && hand->IsShowing() && hand->Alpha() > 0.9f && (hand->Targets() != done || newLine)) {
            done = hand->Targets();
            if (hand->CurrentPointerType() == PointerType::Tap) {
                clicked = ShownLine();
                co_await Newcomer::Get().Think();
                co_await Tap(ScreenPointOf(Vec3(WorldPointOf(done.front()), 0)));
                followed = true;
            } else {
                co_await FollowTheHand(done, followed, pulled, pull);
            }
        }
        if (followed) {
            // A hand that stays where it was asks again.
            for (int frame = 0; frame < 600 && hand && hand->IsShowing() && hand->Targets() == done; ++frame) {
                co_await NextFrame();
            }
            if (hand && hand->IsShowing() && hand->Targets() == done) done.clear();
            continue;
        }
        if (againstTheComputer && FindEntity("ship-building")) {
            co_await PlayARound(mine);
        } else if (pulled && pulled->GetComponent<AbilityManager>()->Ready() && Newcomer::Get().Aims()) {
            co_await HoldAim(pulled, -pull, std::min(pull.Length() / FullPull(*pulled, pull), 1.0f));
            co_await LetGo();
        }
        co_await NextFrame();
    }
}

std::string Outcome() {
    if (Won()) return "won";
    return Service<GameLifeCycle>()->OnMatchEnd.SavedValue() == TeamID::None ? "drawn" : "lost";
}

/// Whom and where the match was played against: the computer's name, the map and the computer's deck.
std::string Opponent() {
    std::string map = Service<MapSelector>()->OnMapSpawned.SavedValue()->Name();
    map = map.substr(map.find_last_of('/') + 1);
    std::string said = Mine<DisplayNames>()->Opponent.Name + " on " + map + " with";
    for (const std::string& card : Mine<EntityHandContainer>()->EnemyTurretCollection) said += " " + card;
    return said;
}

/// On this side, where the map lands a ship that nobody landed.
Vec2 ShipSpot() {
    const Ref<Object> ship = Service<MapSelector>()->OnMapSpawned.SavedValue()->FindChild("DefaultShip");
    return OnMySide(43, ship ? ship->Position().y : -6);
}

int Trophies() {
    const Json answer = CallAsPlayer("ExecuteCloudScript", Json::Object({{"FunctionName", "getPlayerData"}}));
    return TarnexMetagame::Player::FromWire(answer["FunctionResult"])->Statistic("Skill Rating").Value();
}

// Plays the campaign battle after the `campaign_level` won ones, and prints whether it was won.
MEASUREMENT(ANewcomerPlaysACampaignBattle) {
    const int level = static_cast<int>(Options().Number("campaign_level"));
    co_await StartInMenu({.backendOptions = kFastServer, .campaignLevel = level, .menuTutorialDone = level > 0});
    SetSpeed(2);
    if (level == 0) {
        co_await PressText("Let's go!");
    } else {
        co_await Press("Content/BattleButton");
    }
    co_await WaitFor("the ship's card", [] { return FindCard("ship-building") != nullptr; });
    // The first two battles are played by a script; the others by the computer.
    const double began = Clock::Monotonic();
    // The game's clock, from the ships' landing, when the round's count starts, to the end.
    const Ref<GameLifeCycle> match = Service<GameLifeCycle>();
    auto landed = std::make_shared<float>(-1.0f);
    match->OnShipsPlaced.Add(match.Get(), [landed] { *landed = Time::RealNow(); });
    co_await PlayTheCampaignBattle(level >= 2);
    const float ended = Time::RealNow();
    std::cout << "Campaign battle " << level + 1 << ": " << Outcome() << std::endl;
    const Ref<Object> theirs = FindEntity("ship-building", false);
    const Ref<Health> theirHull = theirs ? theirs->GetComponent<Health>() : nullptr;
    std::cout << "Campaign battle " << level + 1 << " ended by " << match->OnMatchEndDetailed.SavedValue().EndReason
              << " at " << (*landed < 0 ? 0 : static_cast<int>(ended - *landed))
              << " s of the game's clock, the enemy ship at "
              << (theirHull ? static_cast<int>(std::lround(theirHull->CurrentHealth())) : 0) << " of "
              << (theirHull ? static_cast<int>(std::lround(theirHull->MaxHealth())) : 0) << std::endl;
    const Ref<Object> ship = FindEntity("ship-building");
    const Ref<Health> hull = ship ? ship->GetComponent<Health>() : nullptr;
    std::cout << "Campaign battle " << level + 1 << " left the ship "
              << (hull ? static_cast<int>(std::lround(hull->CurrentHealth())) : 0) << " of "
              << (hull ? static_cast<int>(std::lround(hull->MaxHealth())) : 0) << std::endl;
    // At the journeys' doubled clock, so the game's own seconds are twice these.
    std::cout << "Campaign battle " << level + 1 << " took " << static_cast<int>(Clock::Monotonic() - began) << " s"
              << std::endl;
    co_await WaitForEndScreen(300);
    co_await Screenshot("end");
}

/// The road of a new player, step by step: each step's name and the game's seconds since the step before, at the game's
/// own clock (the journeys' runs at twice the wall's, and so does the game server's; the backend's, and with it a
/// crate's unlock time, runs at the wall's and counts double here).
class Road {
public:
    void Mark(const std::string& step) {
        const double now = Time::RealNow();
        std::cout << "Road: " << step << " after " << std::fixed << std::setprecision(1) << now - last << " s"
                  << std::endl;
        last = now;
    }
    /// Marks the match's own moments as they come, until the scene goes.
    void Follow(const Ref<GameLifeCycle>& match) {
        match->OnShipsPlaced.Add(match.Get(), [this] { Mark("both ships landed"); });
        match->OnMatchEntranceEnd.Add(match.Get(), [this] { Mark("the entrance over, the hand dealt"); });
        match->OnMatchEnd.Add(match.Get(), [this](TeamID) { Mark("the battle played"); });
    }

private:
    double last = Time::RealNow();
};

Ref<MetaGameTutorialController> MenuTutorial() {
    return Singletons::MainInstance().TryGet<MetaGameTutorialController>();
}

std::string MenuStage() {
    const auto tutorial = MenuTutorial();
    return tutorial && tutorial->CurrentTutorialId ? tutorial->CurrentTutorialId->Name() : "none";
}

/// A campaign battle from the press that asks for it to the menu after its end screen.
Sequence RoadThroughABattle(Road& road, int level, bool& won) {
    co_await WaitFor("the ship's card", [] { return FindCard("ship-building") != nullptr; });
    road.Mark("battle " + std::to_string(level + 1) + " loaded");
    road.Follow(Service<GameLifeCycle>());
    co_await PlayTheCampaignBattle(level >= 2);
    won = Won();
    co_await WaitForEndScreen(300);
    road.Mark(won ? "the end screen up" : "the end screen up after a battle lost");
    co_await Newcomer::Get().Think();
    co_await Press("EndScreen/Continue");
    co_await WaitForMenu();
    road.Mark("back in the menu");
}

/// Taps on each card of the crate as it asks, then collects.
Sequence RoadThroughTheReveal(Road& road) {
    co_await WaitForHint("TapHint");
    road.Mark("the crate opened");
    while (!Find("Reveal/Continue")->GetComponent<UiButton>()->Interactable()) {
        if (IsShown("TapHint") && Find("TapHint")->GetComponent<UiRect>()->Height() > 0) {
            co_await Newcomer::Get().Think();
            co_await TapAnywhere();
        }
        co_await NextFrame();
    }
    road.Mark("every card turned");
    co_await Newcomer::Get().Think();
    co_await Press("Reveal/Continue");
    co_await WaitFor("the reveal to end", [] { return !Revealer()->IsRevealing; });
}

/// Taps wherever the menu tutorial's hand points, until the tutorial is done.
Sequence RoadThroughTheMenuTutorial(Road& road) {
    while (MenuTutorial() && !MenuTutorial()->CompletedTutorials) {
        const Ref<MetaGameHand> hand = Singletons::MainInstance().Get<MetaGameHand>();
        co_await WaitFor("the menu tutorial's hand", [hand] {
            return MenuTutorial()->CompletedTutorials || hand->IsPointing() || MenuStage() == "InCrateRevealer";
        });
        if (MenuStage() == "InCrateRevealer") {
            co_await RoadThroughTheReveal(road);
            co_await WaitFor("the stage after the reveal", [] { return MenuStage() != "InCrateRevealer"; });
            continue;
        }
        if (MenuTutorial()->CompletedTutorials) break;
        const std::string stage = MenuStage();
        road.Mark("the menu tutorial's hand points: " + stage);
        co_await Newcomer::Get().Think();
        co_await Tap(ScreenPointOf(*Find("Hand/Pointer")));
        co_await WaitFor("the hand to move on", [stage, hand] {
            return MenuTutorial()->CompletedTutorials || MenuStage() != stage || !hand->IsPointing();
        });
    }
}

/// A name asked for after a training: one is given.
Sequence AnswerTheNamePrompt(Road& road) {
    for (double calm = Time::RealNow() + 4; Time::RealNow() < calm; co_await NextFrame()) {
        if (!IsShown("NamePrompt/Confirm")) continue;
        road.Mark("a name asked for");
        co_await Newcomer::Get().Think();
        co_await Press("NamePrompt/Input");
        co_await TypeText("Newcomer Ada");
        co_await Press("NamePrompt/Confirm");
        co_await WaitUntilGone("NamePrompt");
        road.Mark("the name given");
        calm = Time::RealNow() + 4;
    }
}

/// Presses the battle button, and says yes when asked to battle although a win can bring no crate: the campaign's
/// crates, left unopened, fill the slots that the first level opens, as a climb's won crates fill them later.
Sequence PressBattle() {
    co_await Press("Content/BattleButton");
    for (double calm = Time::RealNow() + 1; Time::RealNow() < calm; co_await NextFrame()) {
        if (!IsShown("InformationModalUI (AreYouSure)/Footer/First")) continue;
        co_await Newcomer::Get().Think();
        co_await Press("InformationModalUI (AreYouSure)/Footer/First");
        break;
    }
}

// From a true first start, with no account yet, through the whole campaign and the menu tutorial into the first
// ordinary match, and prints each step with the game's seconds it took.
MEASUREMENT(ANewcomerGoesFromTheFirstStartToTheFirstMatch) {
    Launch({.name = "", .backendOptions = kFastServer});
    SetSpeed(2);
    Road road;
    co_await WaitUntilShown("LanguageSelection");
    road.Mark("the language asked for");
    co_await Newcomer::Get().Think();
    co_await Press("LanguageSelection/Done");
    co_await WaitForText("Ready for a practice battle?");
    road.Mark("the first training offered");
    co_await Newcomer::Get().Think();
    co_await PressText("Let's go!");
    bool won = false;
    co_await RoadThroughABattle(road, 0, won);
    Expect(won, "the first battle won");
    co_await RoadThroughTheMenuTutorial(road);
    co_await RoadThroughABattle(road, 1, won);
    Expect(won, "the second battle won");
    // The computer's battles are played again until they are won, as a player would.
    for (int level = 2; level < 4; level += won ? 1 : 0) {
        co_await AnswerTheNamePrompt(road);
        co_await Newcomer::Get().Think();
        co_await PressBattle();
        co_await RoadThroughABattle(road, level, won);
    }
    co_await AnswerTheNamePrompt(road);
    co_await Newcomer::Get().Think();
    co_await PressBattle();
    co_await WaitFor("the ship's card", [] { return FindCard("ship-building") != nullptr; }, 300);
    road.Mark("the first ordinary match loaded");
}

/// With the option `trophies`, the new account starts at that rating, and in its league, as one that has climbed
/// there with the training's cards: the trophies and the matchmaking rating move together from 0 as the newcomer plays.
void StartAtTheTrophiesAsked(Json& account) {
    const int trophies = static_cast<int>(Options().Number("trophies"));
    if (trophies == 0) return;
    const Json config = ReadJsonFile(Paths::Content() / "title/config.json");
    int league = -1;
    for (const Json& least : config.At("PlanetInfo").At("PlanetTrophyRequirements").Items()) {
        if (trophies >= least.AsInt()) ++league;
    }
    for (Json& statistic : account.At("PlayerStatistics").Items()) {
        const std::string name = statistic.At("StatisticName").AsString();
        if (name == "Skill Rating" || name == "MMR" || name == "Skill Record High") statistic.Set("Value", trophies);
        if (name == "Planet") statistic.Set("Value", league);
    }
}

// From a new account past the training, plays `matches` ordinary matches against the computer, and prints the
// trophies after each; with the option `map`, every match is on that map, and with `trophies` the account starts at
// that rating.
MEASUREMENT(ANewcomerClimbsTheLadder) {
    co_await StartInMenu(
        {.backendOptions = kFastServer, .editNewAccount = StartAtTheTrophiesAsked, .map = Options().Text("map")});
    SetSpeed(2);
    const int matches = static_cast<int>(Options().Number("matches"));
    for (int match = 1; match <= matches; ++match) {
        // A new league is shown first, once the menu has settled, and a press sends it away once it has turned. Its
        // hint stays in place, faded out, after that, so the screen itself says whether it is still up.
        for (double calm = Clock::Monotonic() + 3; Clock::Monotonic() < calm; co_await NextFrame()) {
            const Ref<Object> shown = Find("RankUp");
            if (!shown || !shown->GetComponent<RankUpScreen>()->IsDoingAnimation) continue;
            if (Draws() && IsShown("RankUp/Hint") && Find("RankUp/Hint")->GetComponent<UiText>()->GetColor().a > 0.9f) {
                co_await Screenshot("new-league-" + std::to_string(match), 0);
            }
            co_await Tap({4, 4});
            co_await RealSeconds(1);
            calm = Clock::Monotonic() + 3;
        }
        co_await PressBattle();
        co_await WaitFor("the ship's card", [] { return FindCard("ship-building") != nullptr; }, 300);
        co_await WaitFor("the map", [] { return Service<MapSelector>()->OnMapSpawned.Fired(); });
        co_await LandShip(ShipSpot());
        // With a screenshot_dir, the field as the match starts.
        co_await Screenshot("match-" + std::to_string(match), 1);
        std::vector<Ref<Object>> mine;
        const double deadline = Clock::Monotonic() + kLongestBattle;
        while (!MatchOver()) {
            Expect(Clock::Monotonic() < deadline, "the match to end");
            co_await PlayARound(mine);
            co_await NextFrame();
        }
        const std::string outcome = Outcome();
        const std::string opponent = Opponent();
        co_await WaitForEndScreen(300);
        co_await LeaveBattle();
        std::cout << "Match " << match << ": " << outcome << ", " << Trophies() << " trophies" << std::endl;
        std::cout << "Match " << match << " against " << opponent << std::endl;
    }
}

}  // namespace
}  // namespace tarnex::journey
