#pragma once

#include "metagame_ui/shell/menu.h"

namespace tarnex {

namespace TarnexMetagame {
class Player;
}

/// Counts unseen deals on the shop's button, once the menu tutorial is over.
class ShopMenuNotification : public ZBBehaviour {
public:
    static void Describe(Type<ShopMenuNotification>& type);

    /// The deals shop sets this to its `NotificationLevel` when it has built its offers.
    Delegate<int()> DealsNotificationLevel;

private:
    void OnFrame() override;

    Ref<MenuButtonReference> menuButtonReference;
    int notificationKnown = 0;
};

/// Lights the tournaments button while a tournament runs.
class TournamentNotification : public ZBBehaviour {
public:
    static void Describe(Type<TournamentNotification>& type);

private:
    void OnStart() override;
    void CheckAlert(const std::shared_ptr<TarnexMetagame::Player>& player);

    Ref<MenuButtonReference> menuButtonReference;
};

}  // namespace tarnex
