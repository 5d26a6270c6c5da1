/*
 * Plays matches through the pointer and the texts on screen, and checks what each player sees on
 * the way. The two journeys that need an opponent start a second client, whose script is one of
 * the parts below; the two meet through the backend, and each goes on by what it sees of the
 * match, such as a landed ship, a greeting or a lost star. The parts therefore rely on what the
 * journeys do and on their order. A third journey tries a refused landing without a companion.
 */
#include "battle/entities/entity.h"
#include "battle/entities/health.h"
#include "battle/entities/input/entity_ghost.h"
#include "battle/entities/input/user_menu_input.h"
#include "battle/entities/players/local_player.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/star_manager.h"
#include "battle/presentation/hotbar.h"
#include "battle/presentation/local_side.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/displays/tower_buttons.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_text.h"
#include "engine/input/input.h"
#include "journeys/client/battle_steps.h"
#include "journeys/client/holdings.h"
#include "journeys/client/reveal.h"
#include "metagame/client_player_loader.h"
#include "metagame/crates/crate_slot.h"
#include "metagame_rules/model/player.h"
#include "services/game_configuration.h"
#include "ui/widgets/selection.h"

// Whole battles, played by hand.

namespace tarnex::journey {
namespace {

constexpr const char* kTurret = "basic-turret-building";
constexpr const char* kShip = "ship-building";
// The deadline for waits that can span most of a match, given where the usual patience would run
// out.
constexpr double kWholeMatchSeconds = 300;

bool Ended() { return Service<GameLifeCycle>()->OnMatchEnd.Fired(); }

// The copies must be there before the match, since the journey ends by upgrading this turret from
// what the account holds and what the crate gives.
void GiveTurretsToUpgrade(Json& account) { SetCopies(account, kTurret, 3); }

/// The road of the reward: the won crate lands in a slot, is unlocked, opened early for gems and pays for an upgrade.
Sequence OpenTheWonCrateAndUpgrade() {
    // The widget is kept for the whole road, on which its state goes from Idle to Running to
    // Empty.
    const Ref<CrateSlot> slot = Find("Slot1")->GetComponent<CrateSlot>();
    co_await WaitFor("the crate in its slot", [slot] { return slot->State() == CrateSlotState::Idle; });
    co_await Press("Slot1");
    co_await Press("CrateUnlock/Confirm");
    // The same button confirms both steps, so the second press has to wait until the first has
    // taken effect; only from Running does it open the crate early.
    co_await WaitFor("the unlock to start", [slot] { return slot->State() == CrateSlotState::Running; });
    co_await Press("Slot1");
    co_await Press("CrateUnlock/Confirm");
    co_await TurnEveryCard();
    co_await Collect();
    Expect(slot->State() == CrateSlotState::Empty, "the slot to be free again");

    co_await Press("RosterButton");
    // The roster has taken over once the battle button's face is gone; the turret's slot is
    // pressed after that.
    co_await WaitUntilGone("BattleButton/Face");
    co_await Press(std::string("Slots/") + kTurret);
    co_await Press("CardWindow/Upgrade");
    co_await Press("UpgradeInfo/Continue");
    const auto& level = ClientPlayerLoader::Player()->Item(kTurret).CustomData.Level;
    Expect(level.Value() == 2, "the upgrade");
    co_await ExpectBackendAgrees();
    // The level is looked up anew and not read through the reference above, which was taken from
    // the player as held before the backend was asked.
    Expect(ClientPlayerLoader::Player()->Item(kTurret).CustomData.Level.Value() == 2,
           "the backend to keep the upgrade");
}

/// Picks up a card of the hand and puts it back: after whatever gesture came before, the hand is free to play.
Sequence TakeACardAfter(std::string gesture) {
    // The hand must not be empty here. The entry is held throughout, so that the entity on the
    // pointer can be compared with this very card.
    const Ref<HotbarEntry> card = Service<HotbarManager>()->Entries().front();
    const Vec2 slot = ScreenPointOf(card->GetObject());
    Input::FeedPointerDown(slot);
    co_await NextFrame();
    co_await NextFrame();
    Expect(Service<EntityGhost>()->CurrentEntity == card->Data(), "a card taken up after " + gesture);
    // Letting go on the same point as the press puts the card back instead of playing it, so the
    // hand is unchanged for the next step.
    Input::FeedPointerUp(slot);
    co_await NextFrame();
    co_await NextFrame();
    Expect(!Service<EntityGhost>()->CurrentEntity, "the card put back after " + gesture);
}

JOURNEY(TwoPlayersFightToTheEndAndReturnToTheMenu) {
    // The long ai_wait keeps a computer opponent from taking the companion's place, and the
    // server's clock_speed of 2 goes with the SetSpeed(2) of both clients.
    co_await StartInMenu({.gems = 500,
                          .backendOptions = {"ai_wait=3600", "server_options=clock_speed=2"},
                          .editNewAccount = GiveTurretsToUpgrade});
    SetSpeed(2);
    StartCompanion("StandStillAndLose");
    co_await Press("Content/BattleButton");
    // Until the battle fades in, its cover says what the mode is doing.
    co_await WaitFor("the cover's message", [] { return TextAt("Cover/Message") == "Searching for an opponent"; });
    // The loading screen, which says the same, fades out over the cover: the two texts stand as one, not as two ghosts
    // over the battle as it fades in.
    co_await Screenshot("searching", 0);
    // Both boxes are read while the loading screen is still up, because the next wait lets it
    // fade. Centres less than 2 apart count as the same place.
    const Rect cover = ScreenBox("Cover/Message");
    const Rect title = ScreenBox("LoadingScreen/Title");
    Expect(TextAt("LoadingScreen/Title") == TextAt("Cover/Message") && Distance(cover.Center(), title.Center()) < 2 &&
               Find("Cover/Message")->GetComponent<UiText>()->FontSize() ==
                   Find("LoadingScreen/Title")->GetComponent<UiText>()->FontSize(),
           LogFormatter::Format("the cover's message where the loading screen's title is, not at % beside %",
                                cover.Center(), title.Center()));
    co_await WaitFor("the loading screen to go",
                     [] { return Find("LoadingScreen")->GetComponent<CanvasGroup>()->Alpha() < 0.02f; });
    co_await Screenshot("cover", 0);
    // The match's clock at the top shows through the cover, and the message stands below it.
    Expect(IsShown("Timer/Clock") && !ScreenBox("Cover/Message").Overlaps(ScreenBox("Timer/Clock")),
           LogFormatter::Format("the cover's message at % clear of the clock at %", ScreenBox("Cover/Message").Center(),
                                IsShown("Timer/Clock") ? ScreenBox("Timer/Clock").Center() : Vec2()));
    co_await WaitFor("both names", [] { return IsShown("Names/Band") && ShowsText("Grace") && ShowsText("Ada"); });
    co_await Screenshot("names");
    co_await WaitUntilGone("Names/Band");
    // The card is held and not dropped, so that the picture shows the placing; LetGo then lands
    // the ship.
    co_await HoldCard(kShip, OnMySide(43, -6));
    co_await Screenshot("placing-the-ship", 0.2f);
    co_await LetGo();
    // The hand of five is dealt only after the ship has landed, so this wait also confirms the
    // landing before the ship is looked up.
    co_await WaitFor("the first hand", [] { return Service<HotbarManager>()->Entries().size() == 5; });
    // The world's origin stands for the middle of the field. The companion makes the same check
    // for its own ship, so each player sees itself on the right whichever side it was given; only
    // the left-handed setting in IdleLeftHanded turns this round.
    Expect(ScreenPointOf(*FindEntity(kShip)).x > ScreenPointOf(Vec3::Zero()).x, "my ship on the right");
    Expect(TextAt("RightPlate/Name").ends_with("Ada"), "my name on the right");

    co_await DrawCard(kTurret);
    co_await HoldCard(kTurret, OnMySide(25, -5));
    co_await Screenshot("placing-a-tower", 0.3f);
    co_await LetGo();
    co_await WaitFor("the turret", [] { return FindEntity(kTurret) != nullptr; });
    const Ref<Object> turret = FindEntity(kTurret);
    // This has to be looked at before the wait for the turret to be ready, as the button belongs
    // to the time of building.
    const Ref<CancelButton> cancel = turret->GetComponent<CancelButton>(Reach::Children);
    Expect(cancel && cancel->GetComponent<ButtonSprite>() && cancel->GetObject().ActiveInHierarchy(),
           "the button that takes the turret back while it is being built");
    co_await Screenshot("a-turret-being-built");
    co_await WaitFor("the turret to be ready", [&] { return turret->GetComponent<Aimer>()->Ready(); });

    // The false asks for the opponent's ship instead of the player's own.
    const Ref<Object> enemy = FindEntity(kShip, false);
    const Vec2 aim = DirectionToHit(*turret, enemy->Position().XY());
    // Neither a tap that opens the turret's menu nor a pull brought back onto the turret holds the hand up.
    co_await Tap(ScreenPointOf(*turret));
    Expect(Service<LocalUser>()->GetComponent<UserMenuInput>()->CurrentSelected() == turret, "the turret's menu");
    co_await TakeACardAfter("a tap on the turret");
    co_await HoldAim(turret, aim);
    co_await RealSeconds(0.5f);
    // The pull ends back on the turret, where letting go fires nothing. The half second before it
    // gives the pull time to stand as a real aim.
    co_await MovePointerTo(turret->Position().XY());
    co_await LetGo();
    co_await TakeACardAfter("a pull brought back");
    co_await HoldAim(turret, aim);
    co_await Screenshot("aiming");
    co_await LetGo();
    // Full health is 1, so any value below it means that the shot landed.
    co_await WaitFor("a hit", [&] { return enemy->GetComponent<Health>()->HealthPercentage() < 1; });
    co_await Screenshot("a-hit", 0.15f);
    while (!Ended()) co_await Fire(turret, DirectionToHit(*turret, enemy->Position().XY()));

    co_await WaitForText("Victory!");
    co_await Screenshot("victory");
    co_await WaitForEndScreen();
    co_await Screenshot("end-screen-of-a-win");
    Expect(Time::Scale() == 1, "the end screen at full speed");
    Expect(!IsShown("Timer/Clock"), "no clock showing through above the end screen's title");
    // The score reads as the sides stand on screen, so the number on the right is this player's: 0
    // : 3 is three stars won and none lost.
    Expect(TextAt("EndScreen/Score").starts_with("0 : 3"), "three stars on my side");
    Expect(ContainsText(TextAt("EndScreen/Outcome"), "You destroyed the enemy flagship."), "why the match was won");
    Expect(TextAt("EndScreen/Right/Rating").starts_with("+") && IsShown("EndScreen/Crate"), "trophies and a crate");
    co_await LeaveBattle();
    co_await OpenTheWonCrateAndUpgrade();
    co_await WaitFor("the upgrade's experience beside its bar",
                     [] { return IsShown("Experience/Gain") && TextAt("Experience/Gain").starts_with("+"); });
    co_await Screenshot("experience-gained", 0.25f);
}

// Before the ship stands there are no dashed circles: the ship's card let go in the rock under the player's half says
// where a ship may land, and lands where it is then dropped on the ground.
JOURNEY(AShipLetGoInTheRockSaysWhereItMayLand) {
    // The server's clock and the opponent do not matter here, so no companion is started and the
    // speed is left alone.
    co_await StartInMenu({.map = "Vale"});
    co_await EnterBattle();
    Input::FeedPointerDown(ScreenPointOf(*FindCard(kShip)));
    co_await NextFrame();
    co_await NextFrame();
    // At a height of -17 the point is inside the rock, far below the -6 at which the other scripts
    // land their ships.
    co_await MovePointerTo(OnMySide(43, -17));
    co_await LetGo();
    // A refusal's text stands in the world, where it was let go.
    std::string told;
    // The text is copied out of the world as soon as it is seen, so the check below does not
    // depend on it still standing there.
    co_await WaitFor("a word on the refused landing", [&] {
        for (const FieldText& text : FieldTexts()) told = text.text;
        return !told.empty();
    });
    Expect(told == "Land your ship on open ground on your half!", "where a ship may land, not '" + told + "'");
    Expect(!FindEntity(kShip), "no ship landed in the rock");
    co_await Screenshot("ship-refused-in-the-rock", 0.3f);
    co_await LandShip(OnMySide(30, 0));
    co_await Screenshot("ship-landed");
}

// Run by the companion of TwoPlayersFightToTheEndAndReturnToTheMenu, which waits for the name
// Grace. It lands its ship and then builds nothing, so every star goes to the other side.
JOURNEY_PART(StandStillAndLose) {
    co_await StartInMenu({.name = "Grace"});
    SetSpeed(2);
    co_await EnterBattle();
    co_await LandShip(OnMySide(40, -6));
    Expect(ScreenPointOf(*FindEntity(kShip)).x > ScreenPointOf(Vec3::Zero()).x, "my ship on the right");
    // The other team's stars are counted, since a star lost here is one gained there.
    const auto lostAStar = [] { return Service<StarManager>()->GetStarCount(OtherTeam(LocalSide())) > 0; };
    co_await WaitFor("the opponent's first star", lostAStar, kWholeMatchSeconds);
    co_await Screenshot("losing");
    co_await WaitForEndScreen(kWholeMatchSeconds);
    co_await Screenshot("end-screen-of-a-loss");
    // The angle brackets are those of the tags around the word, so only a Defeat that fills its
    // own tag counts, not one within a sentence.
    Expect(ContainsText(TextAt("EndScreen/Outcome"), ">Defeat<"), "a defeat");
    co_await LeaveBattle();
}

// Equal to the clock_speed that the idle journey gives its server, as 2 goes with 2 in the fight
// above; change the two together.
constexpr double kHurry = 6;

Sequence WaitForHand() {
    // For the second match this is asked right after the button is pressed, when the battle's
    // services may not exist yet, so the manager is checked before its entries are counted.
    const auto dealt = [] { return Service<HotbarManager>() && Service<HotbarManager>()->Entries().size() == 5; };
    return WaitFor("the ships to land by themselves", dealt);
}

// Both clients run this at the same time, and both press the battle button at the end, which is
// how they meet again. The side only tells their pictures apart.
Sequence SitOutADrawAndMeetAgain(std::string side) {
    co_await WaitFor("overtime", [] { return ShowsText("Overtime"); }, kWholeMatchSeconds);
    co_await Screenshot("overtime-" + side, 1);
    co_await WaitForEndScreen(kWholeMatchSeconds);
    co_await Screenshot("end-screen-of-a-draw-" + side);
    Expect(ContainsText(TextAt("EndScreen/Outcome"), ">Draw<"), "a draw");
    co_await LeaveBattle();
    co_await Press("Content/BattleButton");
    co_await WaitForHand();
    Expect(Time::Scale() == 1, "a second match at full speed");
}

JOURNEY(IdlePlayersChatAndDrawAndMeetAgain) {
    co_await StartInMenu({.backendOptions = {"ai_wait=3600", "server_options=clock_speed=6"}});
    StartCompanion("IdleLeftHanded");
    co_await Press("Content/BattleButton");
    co_await WaitForScene("Battle");
    SetSpeed(kHurry);
    co_await WaitForHand();
    co_await Press("Chat/ChatButton");
    co_await Screenshot("chat");
    // The companion waits for this greeting before it goes on to the draw, so leaving it out would
    // fail the other script.
    co_await Press("Chat/GoodLuck");
    co_await SitOutADrawAndMeetAgain("Right");
}

JOURNEY_PART(IdleLeftHanded) {
    co_await StartInMenu({.name = "Grace"});
    // The setting is made before the battle is entered, so that the match starts with the sides
    // already turned.
    Service<GameConfiguration>()->SetConfiguration(Assets::Load<Setting>("Handedness"),
                                                   Assets::Load<SettingChoice>("LeftHanded"));
    co_await Press("Content/BattleButton");
    co_await WaitForScene("Battle");
    SetSpeed(kHurry);
    // The opponent stands on the right for a left-handed player, hence the right bubble. The
    // greeting is sent only after the other client has its hand, so the ships should have landed
    // by the time the next check looks one up.
    co_await WaitFor("the opponent's greeting",
                     [] { return Find("RightBubble/Words") && TextAt("RightBubble/Words") == "Good luck!"; });
    co_await Screenshot("greeted");
    Expect(ScreenPointOf(*FindEntity(kShip)).x < ScreenPointOf(Vec3::Zero()).x, "my ship on the left");
    co_await SitOutADrawAndMeetAgain("Left");
}

}  // namespace
}  // namespace tarnex::journey
