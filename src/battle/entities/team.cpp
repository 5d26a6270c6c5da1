/*
 * Gives objects a side and, on clients, works out whether that side is the local player's. The
 * server fires OnTeamSet at once, while a client first waits for the local player and its team,
 * then fires both events from ResolveOwnership. PlayerReference announces a synced player object
 * with a one-time event of its own.
 */
#include "battle/entities/team.h"

#include "battle/entities/players/local_player.h"
#include "battle/presentation/camera_flip.h"

namespace tarnex {

TARNEX_REGISTER(Team);
TARNEX_REGISTER(TeamProxy);
TARNEX_REGISTER(PlayerReference);

void Team::Describe(Type<Team>& type) { Networked(type).Synced<&Team::teamIdentifier, &Team::TeamHook>(); }

void Team::OnStart() {
    if (NetClient::Active() && teamIdentifier != TeamID::None) SetTeamIdentifier(teamIdentifier);
}

void Team::SetTeamIdentifier(TeamID value) {
    if (OnOwnershipSet.Fired()) return;
    Assert(value != TeamID::None, "Tried setting TeamIdentifier to TeamID.None");
    teamIdentifier = value;
    if (!NetClient::Active()) {
        OnTeamSet.Fire(teamIdentifier);
        return;
    }
    Singletons().Depend<LocalPlayer>(this, [this](const Ref<LocalPlayer>& local) {
        // The local player's object is compared with itself, so it comes out as Mine, and its
        // OnTeamSet then lets the waiting objects resolve.
        if (&local->GetObject() == &GetObject()) {
            ResolveOwnership(teamIdentifier);
        } else {
            local->GetComponent<Team>()->OnTeamSet += {this, &Team::ResolveOwnership};
        }
    });
}

void Team::ResolveOwnership(TeamID localTeam) {
    // More than one call may have subscribed before the team was known, and only the first to
    // resolve may fire the events.
    if (OnOwnershipSet.Fired()) return;
    owner = localTeam == teamIdentifier ? Ownership::Mine : Ownership::Theirs;
    OnOwnershipSet.Fire(owner);
    OnTeamSet.Fire(teamIdentifier);
}

bool Team::TeamMatches(TeamID id) const {
    Check(teamIdentifier != TeamID::None, "Team ID not set yet!");
    return id == teamIdentifier;
}

bool Team::TeamMatches(const Ref<TeamProxy>& proxy) const { return TeamMatches(proxy->Origin()->TeamIdentifier()); }

TeamID TeamExtensions::CameraFlipped(TeamID team) { return CameraFlipSetting::Flip ? OtherTeam(team) : team; }

void PlayerReference::Describe(Type<PlayerReference>& type) {
    Networked(type).Synced<&PlayerReference::player, &PlayerReference::SetPlayer>();
}

void PlayerReference::OnStart() {
    // The Fired test keeps a player that has already been announced from being announced twice.
    if (NetClient::Active() && player && !OnSetPlayer.Fired()) SetPlayer(player);
}

void PlayerReference::SetPlayer(const Ref<Object>& playerObject) {
    Assert(playerObject, "Tried to set player to null.");
    player = playerObject;
    OnSetPlayer.Fire(player);
}

}  // namespace tarnex
