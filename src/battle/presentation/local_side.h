#pragma once

#include "battle/entities/players/local_player.h"
#include "battle/entities/team.h"
#include "battle/entities/team_id.h"
#include "battle/presentation/camera_flip.h"

namespace tarnex {

/// The team of the player at this client; `None` until their player object has arrived.
[[nodiscard]] inline TeamID LocalSide() {
    const Ref<LocalPlayer> player = Singletons::MainInstance().TryGet<LocalPlayer>();
    return player ? player->GetComponent<Team>()->TeamIdentifier() : TeamID::None;
}

/// Calls back with the local player's object once their side, and with it the mirroring of the view, is known.
inline void WhenViewIsDecided(Component& owner, const Callback<Ref<LocalPlayer>>& callback) {
    CameraFlipSetting::OnFlipSet.Add(&owner, [callback] { Singletons::MainInstance().Depend<LocalPlayer>(callback); });
}

}  // namespace tarnex
