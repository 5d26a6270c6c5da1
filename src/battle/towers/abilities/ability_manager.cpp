/*
 * Decides whether a tower may fire and runs its cooldown. A request enters through TryActivate,
 * which refuses it, fires at once through Activate, or hands it to ShotQueueing, which waits for
 * Ready and then calls TryActivate again. The server repeats activations and cooldown starts to
 * clients by RPC, and these run the same Activate and StartCooldown there. OnPhysicsStep takes
 * time off curCooldown, and raisedCooldownFinished keeps the end of each cooldown from being
 * announced twice.
 */
#include "battle/towers/abilities/ability_manager.h"

#include "battle/entities/entity_manager.h"
#include "battle/entities/movement.h"
#include "battle/entities/players/player_id.h"
#include "battle/entities/team.h"
#include "battle/entities/visuals/spine_sequencer.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/player_spawner.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/presentation/world_message_pop_up.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/building/build_timer.h"
#include "engine/net/net_server.h"
#include "engine/net/networked.h"
#include "localization/localization_ids.h"
#include "services/pools.h"

namespace tarnex {
namespace {

/// How far a tower's word may move from its usual place to keep clear of the labels around it. Beside the ship it was
/// lifted past the ship's bar and name, some seven units, where a player no longer saw it as that tower's.
constexpr float kNearItsTower = 3.5f;

}  // namespace

TARNEX_REGISTER(AbilityManager);
TARNEX_REGISTER(ShotQueueing);

void AbilityManager::Describe(Type<AbilityManager>& type) {
    using Self = AbilityManager;
    // The shot queue is the one component registered as optional, so each use of it is guarded by
    // a null test; the other components are used unchecked.
    type.Field<&Self::cooldownStat>("cooldownStat")
        .Field<&Self::cooldownSpeedStat>("cooldownSpeedStat")
        .Field<&Self::doAutoFire>("doAutoFire")
        .Field<&Self::cooldownMessage>("cooldownMessage")
        .Field<&Self::aimMessage>("aimMessage")
        .Field<&Self::messagePoolId>("messagePoolId")
        .Field<&Self::abilityActivate>("abilityActivate")
        .ComponentRef<&Self::stats>("stats")
        .ComponentRef<&Self::team>("team")
        .ComponentRef<&Self::physics>("physics")
        .ComponentRef<&Self::buildTimer>("buildTimer")
        .ComponentRef<&Self::aimer>("aimer")
        .OptionalRef<&Self::queueing>("queueing")
        .ComponentRef<&Self::controller>("controller");
    Networked(type)
        .Rpc<&Self::RpcStartCooldown>("RpcStartCooldown")
        .Rpc<&Self::RpcAbilityError>("RpcAbilityError")
        .Rpc<&Self::RpcActivate>("RpcActivate")
        .Rpc<&Self::RpcRaiseCooldownFinished>("RpcRaiseCooldownFinished");
}

void AbilityManager::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    // Until both callbacks have run, TotalCooldown and CooldownSpeed give 0 and Ready stays false.
    stats->Depend(cooldownStat, {this, [this](const StatValuePtr& value) { cooldown = value; }});
    stats->Depend(cooldownSpeedStat, {this, [this](const StatValuePtr& value) { cooldownSpeed = value; }});
}

void AbilityManager::OnStart() {
    team->Origin()->OnOwnershipSet.Add(this, [this](Ownership owner) {
        if (owner != Ownership::Mine) SetEnabled(false);
    });
    if (!NetServer::Active()) return;
    // A client that rejoins builds its towers afresh, and would take one that is still cooling down for ready: its
    // shot would then be refused.
    Singletons().Depend<PlayerSpawner>(this, [this](const Ref<PlayerSpawner>& spawner) {
        spawner->OnPlayerReconnected.Add(this, [this](const Ref<Object>& player) {
            if (!IsOnCooldown()) return;
            const ConnectionPtr& connection = player->GetComponent<PlayerID>()->PlayerEntry()->Connection;
            // Sends what is left, not the full cooldown: with 3 of 8 left the client counts on
            // from 3, while half of its own total still decides when it can queue.
            SendTo<&AbilityManager::RpcStartCooldown>(connection, curCooldown);
        });
    });
}

void AbilityManager::OnEnable() { physics->OnPhysicsStep += {this, &AbilityManager::OnPhysicsStep}; }

void AbilityManager::OnDisable() { physics->OnPhysicsStep -= {this, &AbilityManager::OnPhysicsStep}; }

// The aim is not part of this, so a ready tower can still be refused by AimIsAllowed. The two stat
// pointers are tested because a shot fired before they load would start a cooldown of 0.
bool AbilityManager::Ready() const {
    return buildTimer->FinishedBuilding() && IsActiveAndEnabled() && !IsOnCooldown() && cooldown && cooldownSpeed;
}

bool AbilityManager::CountsDownHere() const { return NetServer::Active() || team->Origin()->Mine(); }

bool AbilityManager::AimIsAllowed() const {
    // An aim exactly on the limit must not fail by rounding.
    constexpr float kSlack = 0.001f;
    // The buffer counts to each side, so 15 degrees leaves an arc of 30. With no enforcement set,
    // every aim passes.
    return !aimEnforcement || std::abs(SignedAngle(aimer->Direction(), aimEnforcement->direction)) <=
                                  aimEnforcement->degreesBuffer + kSlack;
}

// The aim is tested first, so a wrongly aimed request is refused even when it could have been
// queued.
bool AbilityManager::TryActivate() {
    if (!AimIsAllowed()) {
        Send<&AbilityManager::RpcAbilityError>(AbilityError::AimEnforcement);
        return false;
    }
    if (Ready()) {
        // Only marks the list as stale; HitTower empties it at the next hit, so a shot that hits
        // nothing leaves the earlier hits readable.
        clearLastHitTowers = true;
        Activate();
        return true;
    }
    // With a total of 10, a request at 4.9 is queued and one at 5 is refused. A tower still being
    // built has 0 left and can queue too, but not before its cooldown stat loads, since 0 < 0
    // fails.
    if (queueing && CanQueue()) {
        queueing->Queue();
        return true;
    }
    Send<&AbilityManager::RpcAbilityError>(AbilityError::OnCooldown);
    return false;
}

void AbilityManager::Activate() {
    // A client gets here through RpcActivate, and the server test keeps it from sending the call
    // on.
    if (NetServer::Active()) Send<&AbilityManager::RpcActivate>();
    StartCooldown();
    // Comes after StartCooldown, so listeners see the new cooldown. One of them is
    // ShotQueueing::CancelQueue, which thereby drops a queued shot once the tower has fired.
    OnAbilityActivate.Fire();
    abilityActivate.Invoke();
    ++activationCount;
}

void AbilityManager::StartCooldown(float amount) {
    if (NetServer::Active()) Send<&AbilityManager::RpcStartCooldown>(amount);
    // Replaces what was left; AddCooldown passes the sum itself, so adding 3 to a remaining 2
    // starts 5.
    curCooldown = amount;
    // Lets OnPhysicsStep announce an end again. The flag also starts out false, so a tower that
    // has not fired announces one on its first step.
    raisedCooldownFinished = false;
    if (CountsDownHere()) OnCooldownStart.Fire(curCooldown);
}

void AbilityManager::DoAimEnforcement(Vec2 direction, float degreesBuffer) {
    // Stays in force until a later call replaces it.
    aimEnforcement = {direction, degreesBuffer};
}

void AbilityManager::HitTower(const Ref<Object>& tower) {
    if (!tower->GetComponent<EntityComponents>()) return;
    if (std::exchange(clearLastHitTowers, false)) LastHitTowers.clear();
    LastHitTowers.push_back(tower);
}

void AbilityManager::OnPhysicsStep(float dt) {
    // A tower still being built queues its shot and fires as it is finished; one that can't queue waits until ready.
    if (doAutoFire && NetServer::Active() && !IsOnCooldown() && (queueing || Ready())) TryActivate();
    if (IsOnCooldown()) {
        // Taken before the subtraction to catch the one step that crosses half: with a total of
        // 10, a step from 5.1 to 4.9 withdraws the refusal, and later steps do not.
        const bool couldQueue = CanQueue();
        // The speed scales time, so at speed 2 a cooldown of 10 lasts 5 seconds. While the speed
        // stat is not loaded, the count stands still.
        curCooldown -= CooldownSpeed() * dt;
        if (CountsDownHere()) OnCooldownUpdate.Fire(curCooldown, CooldownSpeed());
        // From here on a request is queued, not refused, and the tower offers to fire: "Reloading" no longer
        // holds.
        if (queueing && !couldQueue && CanQueue()) WithdrawRefusal();
    }
    // Tested again because the subtraction may just have ended the cooldown. The flag is set only
    // when off cooldown, as the left side of the test is evaluated first.
    if (IsOnCooldown() || std::exchange(raisedCooldownFinished, true)) return;
    if (NetServer::Active()) Send<&AbilityManager::RpcRaiseCooldownFinished>();
    AnnounceCooldownEnd();
}

void AbilityManager::AnnounceCooldownEnd() {
    OnCooldownEnd.Fire();
    controller->SetReloadAnimation();
    WithdrawRefusal();
}

// Only the cooldown text is taken away; a refusal for the aim stays up. The point must be the one
// that RpcAbilityError shows it at, since messages are found by text and nearness.
void AbilityManager::WithdrawRefusal() const {
    const auto messages = Singletons().TryGet<WorldMessagePopUp>();
    if (messages && team->Origin()->Mine()) messages->Withdraw(cooldownMessage, GetObject().Position().XY());
}

bool AbilityManager::ShowsRefusal() const {
    const auto messages = Singletons().TryGet<WorldMessagePopUp>();
    return messages && messages->Shows(cooldownMessage, GetObject().Position().XY());
}

void AbilityManager::RpcRaiseCooldownFinished() {
    // The owner's client announces the end of its own count.
    if (!Enabled()) AnnounceCooldownEnd();
}

void AbilityManager::RpcAbilityError(AbilityError error) {
    if (!team->Origin()->Mine()) return;
    // The choice below takes whatever is not OnCooldown for an aim refusal, so other values must
    // be stopped here.
    Check(error == AbilityError::OnCooldown || error == AbilityError::AimEnforcement,
          "The argument \"error\" is out of range.");
    if (const auto messages = Singletons().TryGet<WorldMessagePopUp>()) {
        messages->ShowMessageError(error == AbilityError::OnCooldown ? cooldownMessage : aimMessage,
                                   GetObject().Position().XY(), messagePoolId, kNearItsTower);
    }
}

void ShotQueueing::Describe(Type<ShotQueueing>& type) {
    type.ComponentRef<&ShotQueueing::aimer>("aimer").ComponentRef<&ShotQueueing::manager>("manager");
}

void ShotQueueing::OnEnable() {
    // A queued shot belongs to the aim it was asked with, so aiming anew drops it.
    aimer->OnUpdateAim += {this, &ShotQueueing::CancelQueue};
    manager->OnAbilityActivate += {this, &ShotQueueing::CancelQueue};
}

void ShotQueueing::OnDisable() {
    aimer->OnUpdateAim -= {this, &ShotQueueing::CancelQueue};
    manager->OnAbilityActivate -= {this, &ShotQueueing::CancelQueue};
}

void ShotQueueing::Queue() {
    Assert(NetServer::Active(), "Only the server queues shots.");
    IsQueued = true;
    // One wait serves any number of requests, so asking three times during a cooldown still gives
    // one shot.
    if (!queueRoutine.IsRunning()) queueRoutine = StartSequence(FireWhenReady());
}

void ShotQueueing::CancelQueue() {
    IsQueued = false;
    queueRoutine.Stop();
}

Sequence ShotQueueing::FireWhenReady() {
    co_await Until([&] { return manager->Ready(); });
    // Can still fail on the aim, which Ready does not test. After a success CancelQueue has
    // already cleared the flag.
    if (!manager->TryActivate()) IsQueued = false;
}

}  // namespace tarnex
