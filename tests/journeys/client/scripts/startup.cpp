/*
 * Plays the client's start and what can get in its way: the first questions to a new player, a
 * blocked or outdated version, a lost backend, a second device and a wrong clock. Scripts that
 * watch the start itself use Launch, and those that need the menu first use StartInMenu. A
 * JOURNEY_PART is entered from another script, through RelaunchInto after a restart or
 * StartCompanion for a second client. Locals don't survive a relaunch, so the later part checks
 * what the backend and the device have kept.
 */
#include "base/clock.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/texture.h"
#include "journeys/client/journey.h"
#include "localization/localization_manager.h"
#include "metagame/client_player_loader.h"
#include "metagame/metagame_system.h"
#include "metagame_rules/actions/card_actions.h"
#include "metagame_ui/shell/menu.h"
#include "metagame_ui/shell/top_bar.h"
#include "platform/device.h"
#include "startup/game_restart_manager.h"
#include "startup/login/display_name_controller.h"
#include "startup/login/player_login.h"
#include "tutorial/tutorial_id.h"

namespace tarnex::journey {
namespace {

constexpr const char* kDialog = "Dialog/Header";
constexpr const char* kDialogButton = "Dialog/First";

Ref<MetagameSystem> Actions() { return Singletons::MainInstance().Get<MetagameSystem>(); }
int SelectedDeck() { return ClientPlayerLoader::Player()->UserReadOnlyData.SelectedDeck.Value.Value(); }
// Executes the action without sending the queue. The scripts use the deck as a mark: reading
// SelectedDeck later tells whether the action arrived or was undone.
void SelectDeck(int deck) { Actions()->ExecuteAction(std::make_shared<TarnexMetagame::SelectDeckAction>(deck)); }

Sequence TryName(std::string name) {
    co_await Press("NamePrompt/Input");
    co_await PressKey(KeyCode::End);
    // A refused name stays in the field, so it is emptied first. The cursor goes to the end
    // because Backspace deletes what is before it, and 16 presses are enough for the longest name
    // allowed.
    for (int i = 0; i < 16; ++i) co_await PressKey(KeyCode::Backspace);
    co_await TypeText(name);
    co_await Press("NamePrompt/Confirm");
}

JOURNEY(FirstStartAsksForLanguageThenOffersTraining) {
    Launch({.name = ""});
    co_await WaitUntilShown("LanguageSelection");
    co_await Screenshot("first-start");
    Expect(!ShowsText("Ready for a practice battle?"), "the language to be asked alone");
    co_await Press("LanguageSelection/Done");
    // A new player is asked to the first practice battle, and may put it off.
    co_await WaitForText("Ready for a practice battle?");
    co_await Screenshot("training-dialog");
    co_await PressText("Cancel");
    co_await WaitFor("the question gone", [] { return !ShowsText("Ready for a practice battle?"); });
    Expect(!IsShown("NamePrompt"), "no name asked for before the tutorials are done");
    co_await Screenshot("menu");

    co_await Press("SettingsButton");
    co_await Screenshot("settings");
    co_await Press("Settings/Music/Button");
    // The label carries markup, and the brackets match the state between two tags.
    co_await WaitFor("the music to be off", [] { return ContainsText(TextAt("Settings/Music/Button"), ">Off<"); });
    co_await Screenshot("settings-music-off");
    co_await Press("Settings/Credits");
    co_await WaitUntilShown("Credits/Roll");
    co_await Screenshot("credits", 6);

    // The tutorials done behind the game's back, so that the next start asks for a name.
    const std::string id = Singletons::MainInstance().Get<PlayerLogin>()->PlayfabID();
    // The campaign level is taken from the number of tutorials, so this still means all of them
    // when one is added.
    Admin({"campaign", id, std::to_string(Assets::Load<TutorialCollection>("Campaign")->Tutorials().size())});
    CallAsPlayer("UpdateUserData",
                 Json::Object({{"Data", Json::Object({{PlayerLogin::METAGAME_TUTORIAL_COMPLETE_KEY, "done"}})}}));
    // Quitting must deliver what is still queued.
    SelectDeck(2);
    RelaunchInto("PastTheTutorialsANameIsAsked");
}

JOURNEY_PART(PastTheTutorialsANameIsAsked) {
    Launch();
    // Another account takes the name before the prompt is answered, so that it is in use when the
    // player tries it.
    CallAs("another device", "UpdateUserTitleDisplayName", Json::Object({{"DisplayName", "Grace"}}));
    co_await WaitUntilShown("NamePrompt");
    co_await Screenshot("name-prompt");
    // Each refusal has its own cause: Al is one letter short of 3, Grace is taken, and the third
    // is a word that isn't allowed. Commander Ada, with 13 characters, passes.
    co_await TryName("Al");
    co_await WaitForText("3 to 16");
    co_await TryName("Grace");
    co_await WaitForText("already has");
    co_await TryName("Bastard");
    co_await WaitForText("isn't allowed");
    co_await Screenshot("name-refused");
    co_await Press("NamePrompt/Input");
    co_await Screenshot("name-typing", 0.2f);
    co_await TryName("Commander Ada");
    co_await WaitUntilGone("NamePrompt");
    Expect(TextAt("TopBar/Name").ends_with("Commander Ada"), "the name in the top bar");
    // The rankings were fetched before the name was chosen, and still show the player by it.
    co_await Press("RankingsButton");
    co_await WaitFor("the name in the rankings", [] {
        const auto texts = Find("Trophies/Rows/Viewport/Content")->GetComponents<UiText>(Reach::ActiveChildren);
        return std::ranges::any_of(texts,
                                   [](const Ref<UiText>& text) { return ContainsText(text->Text(), "Commander Ada"); });
    });
    // Deck 2 was selected just before the relaunch and never flushed by the script, so it is here
    // only if quitting sent it.
    Expect(SelectedDeck() == 2, "the last action before quitting to have arrived");
    RelaunchInto("SecondStartRemembers");
}

// Between the trainings a hand taps on the battle button. A dialog opened over the menu, such as the one that asks a
// new player's name, covers it with the rest of the menu, and it taps on again once the dialog is answered.
JOURNEY(TheBattleButtonsHandStaysUnderADialog) {
    co_await StartInMenu({.campaignLevel = 2});
    co_await WaitUntilShown("BattleButton/Nudge");
    // The name is cleared in the client's memory alone. The start has already passed the point
    // where it asks, so the prompt is called for by hand.
    ClientPlayerLoader::Player()->AccountInfo.TitleInfo.DisplayName.clear();
    Singletons::MainInstance().Get<DisplayNameController>()->ShowDisplayNamePromptIfNeeded();
    co_await WaitUntilShown("NamePrompt/Confirm");
    // Gives the hand time to show up where it shouldn't; checked at once, its absence would prove
    // little.
    co_await Skip(0.5f);
    co_await Screenshot("name-prompt-over-the-nudge");
    Expect(!IsShown("BattleButton/Nudge"), "no hand drawn over the dialog and its shade");
    co_await TryName("Commander Ada");
    co_await WaitUntilGone("NamePrompt");
    co_await WaitUntilShown("BattleButton/Nudge");
    co_await Screenshot("nudge-after-the-name");
}

JOURNEY_PART(SecondStartRemembers) {
    co_await StartInMenu();
    Expect(SelectedDeck() == 2, "the last action before quitting to have arrived");
    Expect(TextAt("TopBar/Name").ends_with("Commander Ada"), "the same account");
    co_await Press("SettingsButton");
    co_await WaitFor("the music to be still off",
                     [] { return ContainsText(TextAt("Settings/Music/Button"), ">Off<"); });
}

JOURNEY(EveryTabOpens) {
    co_await StartInMenu({.gold = 12'245});
    // The bar shows 100 more than the script asks for, since a new account has gold of its own:
    // 12,245 + 100 = 12,345.
    Expect(TextAt("TopBar/Gold") == "12,345", "the gold in the top bar, not " + TextAt("TopBar/Gold"));
    std::string previous = "Battle";
    for (const std::string tab : {"Shop", "Roster", "Tournaments", "Rankings", "Battle"}) {
        co_await Press("NavBar/" + tab + "Button");
        // Waits for the tab before this one to go and keeps the new name for the next round in one
        // step: the first round waits for Battle and stores Shop. Battle is therefore last in the
        // list, as in first place it would have to vanish while being opened.
        co_await WaitUntilGone("Tabs/" + std::exchange(previous, tab));
        Expect(IsShown("Tabs/" + tab), tab + " to be open");
        co_await Screenshot("tab-" + tab);
    }

    Find("NavBar/RankingsButton")->GetComponent<MenuButton>()->AddNotifications(2);
    co_await WaitFor("a badge", [] { return TextAt("RankingsButton/Badge") == "2"; });
    const auto bars = Singletons::MainInstance().Get<UICoordinator>();
    bars->SetTopbarActive(false, 0);
    co_await WaitFor("the bars to leave", [] { return ScreenPointOf("NavBar").y > Screen::Size().y; });
    bars->SetTopbarActive(true, 0.5f);
    co_await Press("NavBar/RankingsButton");
    Expect(!IsShown("RankingsButton/Badge"), "no badge on the current tab");
    co_await Press("SettingsButton");
    co_await Screenshot("settings");
}

JOURNEY(TheLanguageRowShowsTheFlagOfTheLanguageInUse) {
    co_await StartInMenu();
    co_await Press("SettingsButton");
    // Makes a condition for WaitFor out of a sprite's name. The icon is looked up on each try, so
    // the row may change its picture or be rebuilt in the meantime.
    const auto flagIs = [](const char* sprite) {
        return [sprite] {
            return Find("Settings/Language/Icon")->GetComponent<UiImage>()->GetSprite() == Assets::Load<Sprite>(sprite);
        };
    };
    co_await WaitFor("the English flag", flagIs("icons/flag_english"));
    Singletons::MainInstance().Get<LocalizationManager>()->SetCurrentLanguage("German");
    co_await WaitFor("the German flag", flagIs("icons/flag_german"));
    co_await WaitForText("Sprache");
    co_await Screenshot("settings-in-german");
}

Sequence ExpectToBeBlocked(std::string text, std::string screenshot) {
    co_await WaitForText(text);
    co_await Screenshot(screenshot);
    // Seeing the dialog once isn't enough: after this long it must still be there, with no player
    // loaded behind it.
    co_await Skip(30);
    Expect(IsShown(kDialog) && !ClientPlayerLoader::Player(), "the dialog to block the way");
}

JOURNEY(MaintenanceBlocks) {
    Launch({.editBackendSettings = [](Json& all) { all["Versions"]["entries"][0]["downForMaintenance"] = true; }});
    co_await ExpectToBeBlocked("Maintenance", "maintenance");
}

JOURNEY(ForcedUpgradeBlocks) {
    Launch({.editBackendSettings = [](Json& all) { all["Versions"]["entries"][0]["version"] = "99.0"; }});
    // The button is pressed before the check, because answering the dialog must not let the player
    // past it.
    co_await Press(kDialogButton);
    co_await ExpectToBeBlocked("Update required", "forced-upgrade");
}

JOURNEY(ALostBackendEndsInARestartTwice) {
    for (const char* error : {"after 5 attempts", "critical error", "Error sending metagame actions"})
        ExpectError(error);
    for (const char* error : {"connect", "Failed to load time", "Failed to update Active Device"}) AllowError(error);
    co_await StartInMenu();
    // The second round shows that the restart leaves a client that can deal with the same loss
    // again.
    for (int round = 1; round <= 2; ++round) {
        Backend().Running().Process().Stop();
        // This action can't reach the stopped backend. After the restart the deck must be 0 again,
        // as the backend has it.
        SelectDeck(1);
        const float start = Time::RealNow();
        Actions()->SendQueueASAP();
        // The time measured here runs along with the speed, so the 31 seconds take about 3 to wait
        // for.
        SetSpeed(10);
        co_await WaitUntilShown(kDialog);
        SetSpeed(1);
        Expect(Time::RealNow() - start >= 31, "the dialog to wait for all five attempts");
        co_await Screenshot("critical-error");

        // The backend must be back before the button is pressed, since the restart it sets off
        // logs in again.
        Backend().Restart();
        co_await Press(kDialogButton);
        co_await WaitForScene("Reset");
        co_await WaitForMenu();
        // The count outlives the restart, so it must be 1 after the first round and 2 after the
        // second. A higher one would mean that a single loss set off several.
        Expect(GameRestartManager::Panics == round && !IsShown(kDialog), "one dialog and one restart");
        Expect(SelectedDeck() == 0, "the lost action to be undone");
        co_await Press("SettingsButton");
        co_await Press("Settings/Close");
    }
}

JOURNEY(AnotherDeviceTakesOver) {
    co_await StartInMenu();
    std::string mark;
    co_await WaitFor("this device's mark", [&] {
        mark = CallAsPlayer("GetUserData", Json::Object()).Get("Data").Get("ActiveDevice").GetString("Value");
        return !mark.empty();
    });
    Expect(!ContainsText(mark, Device::UniqueIdentifier()), "the device id not to be stored");
    Expect(TimesLogged(Device::UniqueIdentifier()).empty(), "the device id not to be logged");

    ExpectError("Another device [elsewhere]");
    CallAsPlayer("UpdateUserData", Json::Parse(R"({"Data": {"ActiveDevice": "elsewhere"}})"));
    const float changed = Time::RealNow();
    SetSpeed(10);
    // A second more than the check's period, for the frame on which the answer lands.
    co_await WaitFor("the other-device dialog or 31 s of game time",
                     [&] { return ShowsText("another device") || Time::RealNow() - changed > 31; });
    SetSpeed(1);
    // The wait above also ends when the time is up, so this tells which of the two it was.
    Expect(ShowsText("another device"), "the other-device dialog within 30 s");
    co_await Screenshot("other-device");
    co_await Press(kDialogButton);
    co_await WaitForScene("Reset");
    co_await WaitForMenu();
}

JOURNEY(TwoProfilesAreTwoAccounts) {
    co_await StartInMenu({.gems = 500});
    StartCompanion("SecondProfile");
}

JOURNEY_PART(SecondProfile) {
    co_await StartInMenu({.name = "Grace"});
    // 550 is what the first profile's bar would show, its 500 gems on top of the 50 that an
    // account starts with.
    Expect(TextAt("TopBar/Name").ends_with("Grace") && TextAt("TopBar/Gems") != "550", "an account of its own");
}

JOURNEY(AFastDeviceClockChangesNothing) {
    // Set before the start, so that the login already meets a clock that is an hour ahead. Game
    // time taken from the device would be 3600 seconds off, far beyond the 30 allowed below.
    TarnexMetagame::Host::DeviceTime = [] { return static_cast<int>(Clock::UtcSeconds()) + 3600; };
    co_await StartInMenu();
    co_await WaitFor("the backend's time",
                     [] { return std::abs(TarnexMetagame::TimeUtil::GetTime() - Clock::UtcSeconds()) < 30; });

    // Each flush hears its answer, also those that wait behind a batch in flight, and the backend accepts the stamps.
    int answers = 0;
    for (const int deck : {1, 0, 2}) {
        SelectDeck(deck);
        // The callback refers to a local of this script, which must therefore not end before all
        // three answers are in.
        Actions()->SendQueueASAP(Callback<>::Unowned([&] { ++answers; }));
    }
    co_await WaitFor("three answers", [&] { return answers == 3; });
    // The first selection leaves at once in a batch of its own. The other two gather while it is
    // under way and go out together, which makes one batch of 1 and one of 2.
    Expect(TimesLogged("\"Applied\":1").size() == 1 && TimesLogged("\"Applied\":2").size() == 1, "two batches");
}

}  // namespace
}  // namespace tarnex::journey
