/*
 * Registers a client's own player and user objects as services; on a server both leave before the
 * base class is set up.
 */
#include "battle/entities/players/local_player.h"

#include "battle/entities/team.h"
#include "battle/match/app.h"

namespace tarnex {

TARNEX_REGISTER(LocalPlayer);
TARNEX_REGISTER(LocalUser);

void LocalPlayer::OnCreate() {
    if (App::IsServer()) return;
    SingletonBehaviour::OnCreate();
    Singletons().Register(this);
}

void LocalPlayer::OnDestroy() { Singletons().Withdraw(this); }

void LocalUser::OnCreate() {
    if (App::IsServer()) return;
    SingletonBehaviour::OnCreate();
    // Registering waits for the player object, so that users of the service can rely on it.
    GetComponent<PlayerReference>()->OnSetPlayer.Add(this, [this] { Singletons().Register(this); });
}

void LocalUser::OnDestroy() { Singletons().Withdraw(this); }

}  // namespace tarnex
