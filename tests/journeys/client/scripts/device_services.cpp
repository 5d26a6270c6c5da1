/*
 * Plays two journeys: push reminders scheduled around a pause, and gold edited through the
 * developer panel. The first counts reminders before and after consent. The second changes the
 * gold, relaunches the game and reads it back in a second part.
 */
#include "journeys/client/journey.h"
#include "metagame/client_player_loader.h"
#include "metagame/notifications/notification_controller.h"
#include "metagame_rules/model/player.h"

namespace tarnex::journey {
namespace {

// The count is taken while paused, since unpausing is expected to empty the list.
std::size_t RemindersDuringAPause() {
    Engine::SetPaused(true);
    const std::size_t scheduled = LocalNotifications::Scheduled().size();
    Engine::SetPaused(false);
    Expect(LocalNotifications::Scheduled().empty(), "no reminder while the game is in front");
    return scheduled;
}

JOURNEY(RemindersNeedConsentAndComeBackWithEveryPause) {
    co_await StartInMenu();
    // Fills the first slot in the client's copy of the player, so that a crate is there to be
    // reminded of.
    auto& slot = ClientPlayerLoader::Player()->UserReadOnlyData.CrateSlots.Value.Slots.Get(0);
    slot.CrateVariant.Set("1");
    slot.CrateType.Set("SilverCrate");
    Expect(RemindersDuringAPause() == 0, "no reminder before consent");

    Singletons::MainInstance().Get<NotificationController>()->ShowPushNotificationPrompt();
    co_await PressText("Yes");
    co_await WaitFor("the push registration", [] { return TimesLogged("PNS Token registered").size() == 1; });
    // The second pause must give four again, so reminders neither pile up nor run out.
    for (int pause = 0; pause < 2; ++pause)
        Expect(RemindersDuringAPause() == 4, "the idle crate's, the deals' and two for absence");
}

JOURNEY(ADevelopersGoldReachesTheBackend) {
    Engine::Flags().development = true;
    co_await StartInMenu({.developer = true});
    co_await PressText("F1: console    F3: displays    Tab: cheats    Click: got it");
    co_await Press("AccountButton");
    co_await Press("AccountPanel/Gold/Input");
    // Empties a field of up to six digits; 4321 is typed and More adds 1000, hence 5321 after the
    // relaunch.
    for (int digit = 0; digit < 6; ++digit) co_await PressKey(KeyCode::Backspace);
    co_await TypeText("4321");
    co_await Press("AccountPanel/Gold/More");
    co_await Press("BuildButton");
    co_await Press("BuildPanel/Reminder");
    co_await Screenshot("developer-menu");
    co_await PressKey(KeyCode::F1);
    co_await Skip(1);
    co_await Screenshot("developer-tools");
    RelaunchInto("TheGoldIsStillThere");
}

JOURNEY_PART(TheGoldIsStillThere) {
    co_await StartInMenu();
    Expect(ClientPlayerLoader::Player()->SoftCurrency().Value() == 5321, "the gold that was typed, and a thousand");
    Expect(IsShown("AccountButton") && !IsShown("BuildButton"), "only the account's controls in a release build");
}

}  // namespace
}  // namespace tarnex::journey
