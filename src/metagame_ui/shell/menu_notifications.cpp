/*
 * Feeds the shop's and the tournaments' navigation buttons through the `MenuButtonReference` on
 * their tab. The shop's count is polled in each frame, while the tournament alert waits for the
 * player data to load.
 */
#include "metagame_ui/shell/menu_notifications.h"

#include "metagame/client_player_loader.h"
#include "tutorial/menu/meta_game_tutorial_controller.h"

namespace tarnex {

TARNEX_REGISTER(ShopMenuNotification);

void ShopMenuNotification::Describe(Type<ShopMenuNotification>& type) {
    type.Field<&ShopMenuNotification::menuButtonReference>("menuButtonReference");
}

void ShopMenuNotification::OnFrame() {
    const auto tutorial = Singletons().TryGet<MetaGameTutorialController>();
    // Nothing is counted until the shop has set its delegate. A missing tutorial controller is
    // treated like a finished tutorial.
    if (!DealsNotificationLevel || (tutorial && !tutorial->CompletedTutorials)) return;
    const int level = DealsNotificationLevel();
    if (level == notificationKnown) return;
    // Adds the difference only, since the button keeps a running sum: from 2 to 5 adds 3, and back
    // to 0 adds -5.
    menuButtonReference->Button->AddNotifications(level - notificationKnown);
    notificationKnown = level;
}

TARNEX_REGISTER(TournamentNotification);

void TournamentNotification::Describe(Type<TournamentNotification>& type) {
    type.Field<&TournamentNotification::menuButtonReference>("menuButtonReference");
}

void TournamentNotification::OnStart() {
    ClientPlayerLoader::OnPlayerLoaded += {this, &TournamentNotification::CheckAlert};
}

void TournamentNotification::CheckAlert(const std::shared_ptr<TarnexMetagame::Player>& player) {
    if (player->TitleData->TournamentStatus.Active) menuButtonReference->Button->SetAlert(true);
}

}  // namespace tarnex
