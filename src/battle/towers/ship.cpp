/*
 * Links a ship to the match through two components. ShipHealth turns health changes into a star
 * count that can only rise: the server credits it to the other side and ends the match at zero
 * health, while a client just sets the battle music by it. ShipSync reports the ship as placed
 * and, at match start, switches on the listed objects, on the server first and then on clients
 * through an RPC or the synced ranEnabled.
 */
#include "battle/towers/ship.h"

#include "battle/entities/bootstrapper.h"
#include "battle/entities/health.h"
#include "battle/entities/team.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/ship_placement_checker.h"
#include "battle/match/star_manager.h"
#include "battle/match/win_condition_logic.h"
#include "battle/towers/building/entity_revealer.h"
#include "engine/animation/world_skeleton.h"
#include "engine/net/net_server.h"
#include "engine/net/networked.h"
#include "services/audio/audio_manager.h"

namespace tarnex {

TARNEX_REGISTER(ShipHealth);
TARNEX_REGISTER(ShipSync);

namespace {

constexpr int kAllStars = 3;

}  // namespace

void ShipHealth::Describe(Type<ShipHealth>& type) {
    type.Field<&ShipHealth::oneStarThreshold>("oneStarThreshold")
        .Field<&ShipHealth::twoStarThreshold>("twoStarThreshold")
        .ComponentRef<&ShipHealth::healthComponent>("healthComponent")
        .ComponentRef<&ShipHealth::teamComponent>("teamComponent")
        .SingletonRef<&ShipHealth::starManager>("starManager")
        .SingletonRef<&ShipHealth::winConditionLogic>("winConditionLogic")
        .SingletonRef<&ShipHealth::lifeCycle>("lifeCycle");
}

void ShipHealth::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    healthComponent->OnHealthChangedEvt += {this, &ShipHealth::OnHealthChanged};
    // The stars depend on the ratio to the maximum, so they are worked out again from the current
    // health when the maximum arrives.
    healthComponent->OnMaxHealthLoaded += {this, [this](float) { OnHealthChanged(healthComponent->CurrentHealth()); }};
}

int ShipHealth::StarsFor(float healthRatio) const {
    // The tests run from the worst case to the mildest, so twoStarThreshold has to lie below
    // oneStarThreshold. With 0.6 for one star and 0.3 for two, a ratio of 0.5 gives 1, 0.3 gives 2
    // and 0 gives 3.
    if (healthRatio <= 0) return kAllStars;
    if (healthRatio <= twoStarThreshold) return 2;
    return healthRatio <= oneStarThreshold ? 1 : 0;
}

void ShipHealth::OnHealthChanged(float newHealth) {
    // Stars are counted only from the start of the match until overtime or the end; a change
    // outside that span is dropped.
    if (!lifeCycle->OnMatchStart.Fired() || lifeCycle->OnMatchOvertime.Fired() || lifeCycle->OnMatchEnd.Fired()) return;
    const int stars = StarsFor(newHealth / healthComponent->MaxHealth());
    // Healing takes no star back, and a hit that crosses both thresholds goes from 0 straight to
    // 2.
    if (stars <= awardedStars) return;

    if (!NetServer::Active()) {
        // A client that rejoins reads a health of 0 until the server's arrives, so only lesser counts are kept.
        if (stars == kAllStars) return;
        awardedStars = stars;
        return AudioManager::SetBattleMusicIntensity(static_cast<BattleMusicIntensity>(stars));
    }
    const TeamID otherTeam = OtherTeam(teamComponent->TeamIdentifier());
    Assert(otherTeam != TeamID::None, "A ship needs a team.");
    awardedStars = stars;
    starManager->UpdateStarCount(otherTeam, stars);
    if (stars == kAllStars) winConditionLogic->ServerEndMatch(otherTeam, "ship destroyed", true);
}

void ShipSync::Describe(Type<ShipSync>& type) {
    type.Field<&ShipSync::onMatchStart>("onMatchStart")
        .Field<&ShipSync::enableMatchStart>("enableMatchStart")
        .Field<&ShipSync::visualID>("visualID")
        .ComponentRef<&ShipSync::boot>("boot")
        .ComponentRef<&ShipSync::revealer>("revealer")
        .SingletonRef<&ShipSync::shipChecker>("shipChecker")
        .SingletonRef<&ShipSync::gameLifeCycle>("gameLifeCycle");
    Networked(type).Rpc<&ShipSync::RpcEnableOnMatchStart>("RpcEnableOnMatchStart").Synced<&ShipSync::ranEnabled>();
}

void ShipSync::OnStart() {
    if (NetServer::Active()) {
        // Both handlers are in place before the ship is reported, so it still hears the signals if
        // its own report completes the set.
        gameLifeCycle->OnShipsPlaced += {revealer, &EntityRevealer::Reveal};
        gameLifeCycle->OnMatchStart += {this, &ShipSync::EnableOnMatchStart};
        shipChecker->ShipPlaced();
        return;
    }
    revealer->OnReveal += {this, &ShipSync::OnReveal};
    // A client that rejoins has missed the call.
    if (ranEnabled) EnableOnMatchStart();
}

void ShipSync::EnableOnMatchStart() {
    // A client can come here by the RPC and by the synced flag; the exchange lets the first call
    // through and drops the rest.
    if (std::exchange(enabledHere, true)) return;
    if (NetServer::Active()) {
        ranEnabled = true;
        Send<&ShipSync::RpcEnableOnMatchStart>();
    }
    Activator::SetActive(&GetObject(), enableMatchStart, true);
    onMatchStart.Invoke();
}

void ShipSync::OnReveal() { boot->Get(visualID)->GetComponent<WorldSkeleton>(Reach::Children)->Advance(Time::Delta()); }

}  // namespace tarnex
