/*
 * Two ways for a building to earn for its owner, both run by the server. GoldEarner registers a
 * rate with the player's currency when the match starts, and withdraws it on death, salvage or
 * destruction. MinerGoldGeneration counts physics time itself and pays out single units.
 */
#include "battle/towers/passives/income.h"

#include "battle/entities/health.h"
#include "battle/entities/players/player_currency.h"
#include "battle/entities/players/player_id.h"
#include "battle/match/app.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/towers/building/build_timer.h"
#include "battle/towers/building/salvager.h"
#include "engine/net/net_server.h"
#include "services/framerate_manager.h"

namespace tarnex {

TARNEX_REGISTER(GoldEarner);
TARNEX_REGISTER(MinerGoldGeneration);

void GoldEarner::Describe(Type<GoldEarner>& type) {
    type.Field<&GoldEarner::goldPerIntervalStat>("goldPerIntervalStat")
        .ComponentRef<&GoldEarner::stats>("stats")
        .ComponentRef<&GoldEarner::playerId>("playerId")
        .SingletonRef<&GoldEarner::lifeCycle>("lifeCycle");
}

void GoldEarner::OnStart() {
    if (NetServer::Active()) lifeCycle->OnMatchStart += {this, &GoldEarner::Setup};
}

void GoldEarner::Setup() {
    currency = playerId->Player()->GetComponent<SyncCurrency>();
    goldPerSecond = stats->DependDefaulted(goldPerIntervalStat, 0);
    Assert(goldPerSecond != nullptr, "The card has no stat '%'.", goldPerIntervalStat->Name());
    Earn(goldPerSecond->Value());
    goldPerSecond->OnChange += {this, &GoldEarner::Earn};
    GetComponent<Health>()->OnDeathEvt += {this, &GoldEarner::Retire};
    if (const auto salvager = GetComponent<Salvager>()) salvager->OnSalvage += {this, &GoldEarner::Retire};
}

// Replaces the registered rate. When the stat goes from 2 to 3, the old earner has to go first, or
// the player would get 5.
void GoldEarner::Earn(float perSecond) {
    if (earner) currency->Destroy(earner);
    earner = currency->Register(perSecond);
}

// Can be reached more than once, for example by a death and then the destruction, or without Setup
// having run. The empty earner ends those calls before goldPerSecond is touched.
void GoldEarner::Retire() {
    if (!earner) return;
    goldPerSecond->OnChange -= {this, &GoldEarner::Earn};
    if (currency) currency->Destroy(earner);
    earner = nullptr;
}

// A refused placement ends in neither a death nor a salvage.
void GoldEarner::OnDestroy() {
    if (!App::Closing()) Retire();
}

void MinerGoldGeneration::Describe(Type<MinerGoldGeneration>& type) {
    using Self = MinerGoldGeneration;
    type.Field<&Self::delayStat>("delayStat")
        .ComponentRef<&Self::stats>("stats")
        .ComponentRef<&Self::playerId>("playerId")
        .ComponentRef<&Self::build>("build");
}

void MinerGoldGeneration::OnEnable() {
    if (NetServer::Active())
        Singletons().Get<FramerateManager>()->OnPhysicsStep += {this, &MinerGoldGeneration::OnUpdate};
}

void MinerGoldGeneration::OnDisable() {
    // TryGet, because the frame clock may already be gone when this is disabled.
    if (const auto clock = Singletons().TryGet<FramerateManager>()) {
        clock->OnPhysicsStep -= {this, &MinerGoldGeneration::OnUpdate};
    }
}

void MinerGoldGeneration::OnUpdate(float dt) {
    if (!build->FinishedBuilding()) return;
    if (!delay) {
        delay = stats->Get(delayStat);
        if (!delay) return;
        // Starts with a full delay on the clock, so the first unit is paid in this same step.
        curDelay = delay->Value();
    }
    // With a delay of 0 or less the loop below would not end.
    if (delay->Value() <= 0) return;
    // Time left over is kept: with a delay of 2 and a step of 0.02, the first step reaches 2.02,
    // pays one and leaves 0.02. A step longer than the delay pays several times.
    for (curDelay += dt; curDelay >= delay->Value(); curDelay -= delay->Value()) {
        playerId->Player()->GetComponent<PlayerCurrency>()->Add(1, GetObject().Position().XY());
    }
}

}  // namespace tarnex
