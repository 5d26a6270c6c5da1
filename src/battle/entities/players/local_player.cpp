#include "battle/entities/players/local_player.h"

#include "battle/match/app.h"

namespace tarnex {

TARNEX_REGISTER(LocalPlayer);

void LocalPlayer::OnCreate() {
    if (App::IsServer()) return;
    SingletonBehaviour::OnCreate();
    Singletons().Register(this);
}

void LocalPlayer::OnDestroy() {
    if (!App::Closing()) Singletons().Remove<LocalPlayer>();
}

}  // namespace tarnex
