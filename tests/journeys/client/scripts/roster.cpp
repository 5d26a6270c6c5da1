/*
 * Scripted runs through the client's menu that press, drag and wait as a player would, then check
 * the texts on screen and the player's data behind them. Each run is a coroutine that begins with
 * StartInMenu, in several cases on an account edited beforehand, and finds its targets by object
 * paths. Me and DeckCard read the data afresh, so a check after a drag sees the model as it then
 * stands. A run that ends in RelaunchInto goes on in the JOURNEY_PART of that name, which starts
 * the menu again and builds on what the first half left in the backend.
 */
#include <array>
#include <cmath>

#include "battle/entities/entity.h"
#include "engine/canvas/scroll_view.h"
#include "engine/canvas/ui_rect.h"
#include "engine/input/input.h"
#include "journeys/client/holdings.h"
#include "journeys/client/journey.h"
#include "metagame/client_player_loader.h"
#include "metagame/metagame_system.h"
#include "metagame/player_league.h"
#include "metagame_rules/actions/card_actions.h"
#include "metagame_rules/actions/dev_actions.h"
#include "metagame_rules/model/player.h"
#include "metagame_ui/leagues/league_scroller.h"
#include "metagame_ui/profile/player_profile.h"
#include "metagame_ui/shell/menu.h"
#include "startup/backend/versioned_cloud_script.h"
#include "ui/overlays/toaster.h"

namespace tarnex::journey {
namespace {

// These ids are keys of the player's items, values in the decks and the last step of object paths
// such as "Slots/" + id. The journeys count on a new account's first deck holding the cannon in
// slot 0 and the laser in slot 2, with the flame tower outside it.
const std::string kCannon = "basic-turret-building";
const std::string kLaser = "laser-building";
const std::string kFlame = "flame-tower-building";

// Looked up at each call rather than kept, and dereferenced at once, so it is called only after
// StartInMenu.
TarnexMetagame::Player& Me() { return *ClientPlayerLoader::Player(); }

// Both numbers count from 0: DeckCard(1, 2) is the third slot of the second deck. It reads the
// client's model and not the screen.
std::string DeckCard(int deck, int position) {
    return Me().UserReadOnlyData.Decks.Value.Get(deck).Entities.Get(position).Value();
}

// The name serves both as the account to call as and as the name shown in the rankings.
void AddRival(const char* name, int rating) {
    CallAs(name, "UpdateUserTitleDisplayName", Json::Object({{"DisplayName", name}}));
    Admin({"developer", name, "true"});
    const auto action = std::make_shared<TarnexMetagame::StatisticsChangeAction>("Skill Rating", rating);
    action->TimeStamp = TarnexMetagame::TimeUtil::GetTime();
    // MetagameSystem acts for the journey's own player, so the queue for a rival is put together
    // by hand: one action, its time stamp set above, and the version added here before it goes
    // out.
    const Json queue = Singletons::MainInstance().Get<VersionedCloudScript>()->ApplyTitleDataVersion(
        TarnexMetagame::ActionQueue(1, {action}).ToJson());
    CallAs(name, "ExecuteCloudScript", Json::Object({{"FunctionName", "applyActions"}, {"FunctionParameter", queue}}));
}

// The battle button's going shows that the tabs have changed; the extra half second lets the
// roster come to rest, since callers take screen points from it right afterwards.
Sequence OpenRoster() {
    co_await Press("RosterButton");
    co_await WaitUntilGone("BattleButton/Face");
    co_await Skip(0.5f);
}

// The paths are taken by value, so the coroutine holds its own copies while it is suspended. Once
// the ghost is gone the drop is over, and callers may read the deck.
Sequence DragCard(std::string from, std::string to) {
    co_await Drag(from, to);
    co_await WaitUntilGone("DragGhost");
}

// Slots 0 and 2 of the first deck go from cannon and laser to laser and cannon, then to laser and
// flame, and end as cannon and flame, which is what DecksWereKept looks for after the relaunch.
JOURNEY(DecksAreEditedByDragging) {
    co_await StartInMenu({.editNewAccount = [](Json& account) { SetCopies(account, kFlame, 4); }});
    co_await OpenRoster();
    co_await Screenshot("roster");

    // A path under "Slots" follows the card and not the position: after this swap "Slots/" +
    // kCannon is slot 2, and the drop of the flame tower below relies on that.
    co_await DragCard("Slots/" + kCannon, "Slots/" + kLaser);
    Expect(DeckCard(0, 0) == kLaser && DeckCard(0, 2) == kCannon, "two cards of the deck change places");

    const auto list = Find("Collection/List")->GetComponent<ScrollView>();
    const Vec2 flame = ScreenPointOf("Owned/" + kFlame);
    // The drag goes 150 to the left and stays level. That has to count as scrolling, so no ghost
    // may appear although it began on a card that can be lifted.
    co_await Drag(flame, flame - Vec2(150, 0));
    Expect(list->HorizontalPosition() > 0 && !Find("DragGhost"), "a sideways drag scrolls the collection");
    // Back to the start, with a frame for the list to move, because the next drag looks up the
    // flame tower's place on screen.
    list->SetHorizontalPosition(0);
    co_await NextFrame();

    co_await DragCard("Owned/" + kFlame, "Slots/" + kCannon);
    Expect(DeckCard(0, 2) == kFlame && Find("Owned/" + kCannon) && !Find("Owned/" + kFlame),
           "a card replaces one of the deck");
    // The other direction: the laser, in slot 0 since the swap, is dropped on the cannon that the
    // flame tower has just pushed into the collection.
    co_await DragCard("Slots/" + kLaser, "Owned/" + kCannon);
    Expect(DeckCard(0, 0) == kCannon, "a card of the deck gives way to one of the collection");

    co_await Press("Deck 2 Toggle");
    // The first deck no longer holds the laser, so a laser slot on screen can only belong to the
    // second deck.
    co_await WaitUntilShown("Slots/" + kLaser);
    RelaunchInto("DecksWereKept");
}

// Drop after drop, each card goes to the slot it was let go over, never to the one beside it, wherever on the card it
// was taken up and wherever on the slot it was let go, and however quick the drag.
JOURNEY(EachDropLandsOnTheSlotUnderIt) {
    co_await StartInMenu({.editNewAccount = [](Json& account) { SetCopies(account, kFlame, 4); }});
    co_await OpenRoster();
    // Measured between two neighbouring slots, so the offsets below keep their meaning at any
    // window size.
    const float spacing = Distance(ScreenPointOf("Slots/" + DeckCard(0, 0)), ScreenPointOf("Slots/" + DeckCard(0, 1)));
    // Where on the card, and on the slot, in slot spacings from the middle.
    const std::array<Vec2, 5> offCentre{Vec2(0, 0), Vec2(0.3f, -0.3f), Vec2(-0.3f, 0.3f), Vec2(0.3f, 0.3f),
                                        Vec2(-0.3f, -0.3f)};
    int drop = 0;
    // All six positions come up, and 2 comes twice in a row, so a card that was only just dropped
    // there is replaced by the next. Each drop sends the slot's old card to the collection, which
    // therefore always has one to offer.
    for (const int position : {0, 5, 2, 3, 1, 4, 2, 2, 5, 0}) {
        std::string owned;
        // Searched again for each drop, since the one before changed what the collection holds.
        for (const Object* child : Find("Cards/Owned")->Children()) {
            // The lantern comes into every deck by itself, and is never dragged.
            if (child->ActiveSelf() && child->Name() != "lantern-building") {
                owned = child->Name();
                break;
            }
        }
        Expect(!owned.empty(), "a card in the collection to drop");
        // The two offsets run through the same five values two steps apart, the second one
        // mirrored in y. For drop 1 the card is taken at (0.3, -0.3) and let go at entry 3, (0.3,
        // 0.3), mirrored to (0.3, -0.3); for drop 3 it is taken at (0.3, 0.3) and let go at the
        // middle.
        const Vec2 taken = offCentre[drop % offCentre.size()];
        const Vec2 letGo = offCentre[(drop + 2) % offCentre.size()] * Vec2(1, -1);
        ++drop;
        const Vec2 from = ScreenPointOf("Owned/" + owned) + taken * spacing;
        // An offset of 0.3 spacings leaves the point 0.7 from the middle of the slot beside it, so
        // the slot aimed at is clearly the nearer one.
        const Vec2 to = ScreenPointOf("Slots/" + DeckCard(0, position)) + letGo * spacing;
        // The counter has already gone up, so drops 1 to 4 are ordinary drags and 5 to 10 are
        // flicks. The last five flicks go through all five pairs of offsets.
        if (drop < std::ssize(offCentre)) {
            co_await Drag(from, to);
        } else {
            // A flick: its press, move and release all come in one frame, as on a slow frame.
            Input::FeedPointerDown(from);
            Input::FeedPointerMove(to);
            Input::FeedPointerUp(to);
            co_await NextFrame();
        }
        co_await WaitUntilGone("DragGhost");
        Expect(DeckCard(0, position) == owned,
               "slot " + std::to_string(position) + " to hold " + owned + ", not " + DeckCard(0, position));
    }
}

// Every drag on the deck screen that changes nothing says why, whether the card would not lift or found no card to
// take it where it was let go; a drag along the collection scrolls it, and says nothing.
JOURNEY(ARefusedDragOfTheDeckScreenSaysWhy) {
    co_await StartInMenu({.editNewAccount = [](Json& account) { SetCopies(account, kFlame, 4); }});
    co_await OpenRoster();
    std::string missing;
    for (const Object* child : Find("Cards/Missing")->Children()) {
        // No break here: the last active card wins, and any card not yet found would do.
        if (child->ActiveSelf()) missing = child->Name();
    }
    Expect(!missing.empty(), "a card still to find");
    // One refused drag: `what` names the case in failures, `says` is a part of the message
    // expected, and `shot` ends the screenshot's name.
    struct Row {
        const char* what;
        std::string from;
        std::string to;
        const char* says;
        const char* shot;
    };
    const std::string slot = "Slots/" + kCannon;
    // The heading is no card, so a card let go over it finds nothing to change places with.
    const std::string heading = "Collection/Found";
    const std::vector<Row> rows{
        {"the lantern onto the deck", "Owned/lantern-building", slot, "comes into every battle by itself", "lantern"},
        {"a card still to find onto the deck", "Missing/" + missing, slot, "haven't found this card yet", "not-found"},
        {"a card of the collection let go beside the deck", "Owned/" + kFlame, heading, "on a card of your deck",
         "beside-the-deck"},
        {"a card of the deck let go over the collection's heading", slot, heading, "on another card of your deck",
         "deck-card-over-the-heading"},
    };
    // A copy of the deck before the first drag; every row has to leave all six slots equal to it.
    const std::vector<std::string> deck{DeckCard(0, 0), DeckCard(0, 1), DeckCard(0, 2),
                                        DeckCard(0, 3), DeckCard(0, 4), DeckCard(0, 5)};
    const auto list = Find("Collection/List")->GetComponent<ScrollView>();
    for (const Row& row : rows) {
        // Old messages go first, so that a text found below was raised by this row's drag. The
        // list goes back to its start so that the cards are where the drag looks for them.
        Toaster::ClearAll();
        list->SetHorizontalPosition(0);
        co_await NextFrame();
        co_await Drag(ScreenPointOf(row.from), ScreenPointOf(row.to));
        co_await WaitUntilGone("DragGhost");
        co_await WaitFor(std::string("why for ") + row.what, [&] { return ShowsText(row.says); });
        co_await Screenshot(std::string("refused-") + row.shot);
        for (int position = 0; position < 6; ++position) {
            Expect(DeckCard(0, position) == deck[position], std::string("the deck as it was after ") + row.what);
        }
    }

    // The first row raised the very text that must be absent here, so it has to be cleared before
    // this drag.
    Toaster::ClearAll();
    list->SetHorizontalPosition(0);
    co_await NextFrame();
    const Vec2 lantern = ScreenPointOf("Owned/lantern-building");
    co_await Drag(lantern, lantern - Vec2(150, 0));
    // Time for a message to appear, without which its absence would prove nothing.
    co_await Skip(0.5f);
    Expect(!ShowsText("comes into every battle by itself"), "a drag along the collection only scrolls it");
}

// A card found while the menu is up counts in the collection's header at once, as it does in the profile: both count
// the lantern and every card listed, the locked ones too.
JOURNEY(ACardFoundCountsInTheCollectionAtOnce) {
    co_await StartInMenu();
    co_await OpenRoster();
    const std::string before = TextAt("Collection/Found");
    // Granted straight on the client's model, without an action, so the header has to follow the
    // model itself.
    Me().GrantItem("frost-boomerang-building", 1, "Journey");
    co_await WaitFor("the new count", [before] { return TextAt("Collection/Found") != before; });
    // The 8 and the 16 rest on the cards of a new account and on the number of cards listed; when
    // either changes, this line and the profile's check below change together.
    Expect(TextAt("Collection/Found") == "Collection 8/16", "one more found than " + before);
    co_await Press("TopBar/Player");
    co_await WaitUntilShown("Profile/Details");
    Expect(TextAt("Tiles/Found/Value") == "8/16",
           "the profile to count as the collection does, not " + TextAt("Tiles/Found/Value"));
}

// No account is edited here, so what is checked is what the first half left. Slot 2 of the second
// deck still has its laser, as only the first deck was edited, and the choice made with "Deck 2
// Toggle" is stored as 1, counted from 0.
JOURNEY_PART(DecksWereKept) {
    co_await StartInMenu();
    Expect(DeckCard(0, 0) == kCannon && DeckCard(0, 2) == kFlame && DeckCard(1, 2) == kLaser,
           "the backend has the decks");
    Expect(Me().UserReadOnlyData.SelectedDeck.Value.Value() == 1, "the backend has the choice of deck");
}

// SoftCurrency reads the "SO" amount. With 15 in hand and 5 reported missing, the upgrade costs
// 20; buying just those 5 leaves 15 + 5 - 20 = 0, which the check after the upgrade asks for.
JOURNEY(MissingGoldIsBoughtOnTheWayToAnUpgrade) {
    co_await StartInMenu({.editNewAccount = [](Json& account) {
        SetCopies(account, kCannon, 3);
        account.Set("UserVirtualCurrency", Json::Object({{"SO", 15}, {"PR", 50}}));
    }});
    Expect(TextAt("RosterButton/Badge") == "1", "the badge counts the card from another tab");
    co_await OpenRoster();
    co_await Press("Slots/" + kCannon);
    co_await Screenshot("card-window");
    co_await Press("CardWindow/Upgrade");
    co_await WaitForText("5 <sprite name=Gold>");
    co_await Screenshot("missing-gold");
    // A reference into the live model, so the wait further down sees the level change.
    const auto& level = Me().Item(kCannon).CustomData.Level;
    Expect(level.Value() == 1 && Me().SoftCurrency().Value() == 15, "nothing happens before the gold is bought");
    // The client's own numbers could not show an action already on its way, so whatever is queued
    // is sent and the backend is asked for its copy of the player.
    co_await SendActions();
    const Json answer = CallAsPlayer("ExecuteCloudScript", Json::Object({{"FunctionName", "getPlayerData"}}));
    const auto stored = TarnexMetagame::Player::FromWire(answer["FunctionResult"]);
    Expect(stored->Item(kCannon).CustomData.Level.Value() == 1 && stored->SoftCurrency().Value() == 15,
           "nothing sent before the gold is bought");

    co_await Press("Footer/First");
    co_await WaitFor("the upgrade", [&] { return level.Value() == 2; });
    co_await Skip(4);
    co_await Screenshot("upgraded");
    Expect(Me().SoftCurrency().Value() == 0, "exactly the missing gold was bought");
    // By now the model is at level 2, so a window that reckoned from the current level would show
    // the step from 2 to 3. The difference is rounded once: 100.4 to 110.6 would read "+10",
    // though the rounded ends are 11 apart.
    const auto health = Me().TitleData->EntityStats.At(kCannon).Get("MaxHealth");
    Expect(ShowsText("+" + std::to_string(RoundToInt(health.ByLevel(2) - health.ByLevel(1)))),
           "the window shows this upgrade's gain in health, not the next one's");
    Expect(ShowsText(std::to_string(RoundToInt(health.ByLevel(2)))), "the window shows the health the upgrade brought");
    Expect(!Find("RosterButton/Badge"), "the badge is gone");
    co_await Press("UpgradeInfo/Continue");
    co_await WaitUntilGone("UpgradeInfo");
    RelaunchInto("UpgradeWasKept");
}

// The level comes from a fresh start, so it can only be 2 if the upgrade reached the backend.
JOURNEY_PART(UpgradeWasKept) {
    co_await StartInMenu();
    Expect(Me().Item(kCannon).CustomData.Level.Value() == 2, "the backend has the upgrade");
}

// An upgrade in the Cards tab that passes the level's need: the bar fills with the particles, the level-up screen
// comes over the collection a moment later and stays until a press, which only closes it.
JOURNEY(ACardUpgradeThatLevelsUpStaysOnScreenUntilAPress) {
    // Experience starts at 8 of the 10 that level 1 needs. The bar's last label, "2 / 30", means
    // the upgrade brought 4: 8 + 4 = 12, of which 10 complete the level and 2 carry over.
    co_await StartInMenu({.editNewAccount = [](Json& account) {
        SetCopies(account, kCannon, 3);
        for (Json& statistic : account.At("PlayerStatistics").Items()) {
            if (statistic.At("StatisticName").AsString() == "XP") statistic.Set("Value", 8);
        }
    }});
    co_await OpenRoster();
    co_await Press("Slots/" + kCannon);
    co_await Press("CardWindow/Upgrade");
    co_await Press("UpgradeInfo/Continue");
    // The model gains the level at once while the bar still shows the old state, so this check
    // must come before any wait.
    Expect(Me().Statistic("Level").Value() == 2 && TextAt("Experience/Label") == "8 / 10",
           "the new level, and the bar still at the old one's experience");
    co_await WaitUntilShown("LevelUp/Screen");
    Expect(TextAt("Experience/Label") == "10 / 10", "a full bar under the screen");
    co_await WaitFor("the new level", [] { return TextAt("LevelUp/Number") == "2"; });
    // Ten seconds without input, to show that the screen does not close by itself.
    co_await Skip(10);
    co_await Screenshot("level-up-over-the-cards");
    Expect(IsShown("LevelUp/Screen"), "the screen waits for the player");

    co_await Drag("Owned/lantern-building", "Slots/" + kCannon);
    co_await WaitUntilGone("LevelUp/Screen");
    Expect(DeckCard(0, 0) == kCannon, "the press that closes the screen moves no card");
    Expect(TextAt("Experience/Label") == "2 / 30", "the bar of the new level");
}

// With 25 copies and 5000 gold, the flagship's level is meant to be the only thing in the way.
JOURNEY(AnUpgradeThatNeedsABiggerFlagshipIsRefusedAndSparesTheActionsAfterIt) {
    co_await StartInMenu({.editNewAccount = [](Json& account) {
        SetCopies(account, kCannon, 25);
        account.Set("UserVirtualCurrency", Json::Object({{"SO", 5000}, {"PR", 50}}));
    }});
    auto& level = Me().Item(kCannon).CustomData.Level;
    // Set on the client's model alone, with no action for it. The needs are indexed from 0, so
    // index 3 below is the one for level 4, the step tried here.
    level.Set(3);
    const int needed = RoundToInt(Me().TitleData->EntityStats.At(kCannon).ByIndex("MinimumShipLevel", 3));
    Expect(Me().Item(TarnexMetagame::kShipId).CustomData.Level.Value() < needed, "a flagship too small for level 4");
    co_await OpenRoster();
    co_await Press("Slots/" + kCannon);
    co_await Press("CardWindow/Upgrade");
    const std::string shown = "flagship of level " + std::to_string(needed);
    co_await WaitFor("the refusal", [&] { return ShowsText(shown); });
    co_await Screenshot("ship-too-low");
    Expect(level.Value() == 3 && Me().SoftCurrency().Value() == 5000, "no upgrade");

    // Another action follows the refused upgrade. If the backend then stores 1, the second deck,
    // the refusal has held up nothing behind it.
    Singletons::MainInstance().Get<MetagameSystem>()->ExecuteAction(
        std::make_shared<TarnexMetagame::SelectDeckAction>(1));
    co_await SendActions();
    const Json answer = CallAsPlayer("ExecuteCloudScript", Json::Object({{"FunctionName", "getPlayerData"}}));
    const auto stored = TarnexMetagame::Player::FromWire(answer["FunctionResult"]);
    Expect(stored->UserReadOnlyData.SelectedDeck.Value.Value() == 1, "the next action to reach the backend");
}

JOURNEY(CardsExplainThemselves) {
    co_await StartInMenu();
    co_await OpenRoster();
    const Vec2 laser = ScreenPointOf("Slots/" + kLaser);
    // Press and release are fed apart, with the wait for the tooltip between them, which makes
    // this a long press.
    Input::FeedPointerDown(laser);
    co_await WaitUntilShown("Tooltips/QuickStats");
    co_await Screenshot("quick-stats");
    Input::FeedPointerUp(laser);
    // Time for a window to open, so that finding none means something.
    co_await Skip(0.5f);
    Expect(!Find("CardWindow"), "a long press is not a click");
    co_await Press("Slots/" + kLaser);
    co_await Press("CardWindow/MissingCards");
    // Either the English or the German text will do, so the journey passes in both languages.
    co_await WaitFor("the tooltip", [] { return ShowsText("2 more copies") || ShowsText("noch 2 Karten"); });
    co_await Screenshot("missing-cards");
    co_await Press("CardWindow/Close");
    co_await Press("Editor/ship-building");
    co_await WaitUntilShown("ShipWindow/Skins/Chosen");
    co_await Screenshot("ship-window");
    co_await Skip(0.5f);
    // The back key closes the window first, as a click beside it would.
    co_await PressKey(KeyCode::Escape);
    co_await WaitUntilGone("ShipWindow/Skins/Chosen");
    Expect(!IsShown("InformationModalUI (AreYouSure)"), "no question to leave over the window");
}

// A player who knows the roster presses a card as soon as its tab is chosen, while the tab still slides in: the press
// finds the card where it comes to rest, and not whatever passes under the pointer at that moment.
JOURNEY(APressAsATabSlidesInLandsWhereItComesToRest) {
    co_await StartInMenu();
    co_await OpenRoster();
    // Taken while the roster is at rest. The tap below uses this stored point, because a path
    // looked up during the slide would give the card's passing place.
    const Vec2 laser = ScreenPointOf("Slots/" + kLaser);
    co_await Press("BattleButton");
    const Ref<Menu> roster = Find("Tabs/Roster")->GetComponent<Menu>();
    // Only once the roster is inactive does the next press start a whole slide in.
    co_await WaitFor("the roster to leave", [roster] { return !roster->GetObject().ActiveSelf(); });
    co_await Press("RosterButton");
    // Guards the premise: with the tab already at 0, the tap would prove nothing about a moving
    // one.
    Expect(roster->X() != 0, "the roster still on its way in");
    co_await Tap(laser, 0.1f);
    co_await WaitUntilShown("CardWindow/Close");
    Expect(roster->X() == 0, "the roster in place");
}

JOURNEY(TheCarouselScalesAndSnaps) {
    co_await StartInMenu();
    co_await Screenshot("battle");
    co_await Press("Foreground/League");
    // The view grows as it opens, and a scale of exactly 1 marks the end of that.
    co_await WaitFor("the league view", [] { return Find("Leagues/Back")->LocalScale().x == 1; });
    co_await Screenshot("leagues");

    const auto scroller = Singletons::MainInstance().Get<LeagueScroller>();
    const Ref<LeagueView> first = scroller->LeagueViews().begin()->second;
    const Ref<LeagueView> second = scroller->LeagueViews().At(scroller->NextLeague());
    const auto strip = Find("Carousel/Planets")->GetComponent<UiRect>();
    // The scale falls evenly, by 0.075 for each 775 of distance: 1, 0.925, 0.85. The distances run
    // from far to near, so the loop ends with the first planet in the middle, where the drag below
    // begins.
    const std::vector<std::pair<float, float>> scales = {{1550, 0.85f}, {775, 0.925f}, {0, 1}};
    for (const auto& [distance, scale] : scales) {
        strip->SetAnchoredPosition({first->CorrespondingContainerPosition - distance, 0});
        co_await Skip(0.1f);
        Expect(std::abs(first->GetObject().LocalScale().x - scale) < 0.001f, "a planet shrinks with its distance");
    }

    const Vec2 middle = ScreenPointOf(first->GetObject());
    // Drags against the direction of the second planet, over 70% of the way to it; the snap has to
    // cover the rest and stop exactly on its position.
    co_await Drag(middle, middle - (ScreenPointOf(second->GetObject()) - middle) * 0.7f);
    co_await WaitFor("the snap", [&] { return strip->AnchoredPosition().x == second->CorrespondingContainerPosition; });
    Expect(TextAt("Leagues/Name") == "Cinder", "the name follows the planet");
    co_await Press("Leagues/Cards/" + kFlame);
    co_await WaitUntilShown("CardInfo/Window");
    co_await Screenshot("card-info");
    co_await Press("CardInfo/Close");
    co_await Screenshot("second-league");

    co_await Press("Leagues/Back");
    co_await Press("RosterButton");
    Expect(strip->AnchoredPosition().x == first->CorrespondingContainerPosition,
           "the strip returns to the player's league");
}

// Ratings of 450, 120 and 60 put Edsger, Grace and Barbara in that order, with the player behind
// them in fourth place.
JOURNEY(RankingsLeadToProfiles) {
    co_await StartInMenu();
    AddRival("Grace", 120);
    AddRival("Edsger", 450);
    AddRival("Barbara", 60);
    // The history is JSON text stored as a string within the request's own JSON, not as a nested
    // object. Its one match has two lasers, enough to give the player a favourite card.
    const std::string history = R"({"matches": [{"age": 1, "entries": [{"name": "laser-building", "count": 2}]}]})";
    CallAsPlayer("UpdateUserData", Json::Object({{"Data", Json::Object({{"CardHistory", history}})}}));
    RelaunchInto("BrowseTheRankings");
}

JOURNEY_PART(BrowseTheRankings) {
    co_await StartInMenu();
    // The history arrives in its own time, and only a profile opened after that has it.
    bool hasFavorite = false;
    // At most 20 tries. The profile is closed after each, the successful one too, so that the
    // rankings button can be pressed next.
    for (int attempt = 0; attempt < 20 && !hasFavorite; ++attempt) {
        co_await Press("TopBar/Player");
        co_await WaitUntilShown("Profile/Details");
        co_await Screenshot("own-profile");
        hasFavorite = static_cast<bool>(Find("Favorite/Card"));
        co_await Press("Profile/Close");
    }
    Expect(hasFavorite, "the own profile has a favourite card");

    co_await Press("RankingsButton");
    co_await WaitForText("Edsger");
    co_await Screenshot("rankings");
    const Ref<Object> rows = Find("Boards/Trophies/Viewport/Content");
    // Screen y grows upwards, so the first row has the greater y.
    Expect(ScreenPointOf(*rows->Child(0)).y > ScreenPointOf(*rows->Child(1)).y && TextAt("Own/Rank") == "4",
           "the player is fourth");
    // Given a name of its own, so that Press can find this row by path; it is Grace's, with 120.
    rows->Child(1)->SetName("Second");
    co_await Press("Second");
    co_await WaitUntilShown("Profile/Details");
    co_await Screenshot("profile");
    co_await WaitFor("Grace's profile", [] {
        return TextAt("Profile/Header").ends_with("Grace") && TextAt("Tiles/Trophies/Value") == "120";
    });
    Expect(!Find("Favorite/Card"), "a player without matches has no favourite");
    const Rect caption = UiRect::Of(*Find("Tiles/Trophies/Caption"))->WorldRect();
    const Rect value = UiRect::Of(*Find("Tiles/Trophies/Value"))->WorldRect();
    // The height above 0 keeps two collapsed boxes from passing as equal halves.
    Expect(
        value.height > 0 && std::abs(caption.height - value.height) < 0.01f && caption.YMin() >= value.YMax() - 0.01f,
        "each tile's caption above its value, in halves");
    co_await Press("Profile/Close");

    // Announced before the press that causes it. The row keeps the name "Second" but now carries
    // an id that belongs to no player.
    ExpectError("There is no such player");
    rows->Child(1)->GetComponent<ShowPlayerProfilePopup>()->UpdatePlayer({.PlayFabId = "NOBODY"});
    co_await Press("Second");
    co_await WaitUntilShown("InformationModalUI (NoProfile)");
    co_await WaitUntilGone("Profile");
    co_await Press("Dialog/Close");

    co_await Press("WeeklyTab");
    co_await WaitUntilShown("Weekly/TimeLeft");
    co_await Screenshot("weekly");
    co_await Press("InfoTab");
    co_await Screenshot("rankings-info");
}

}  // namespace
}  // namespace tarnex::journey
