#include "tutorial/battle/ai_tutorial.h"

#include "engine/graphics/texture.h"
#include "localization/localization_ids.h"

#include "battle/entities/health.h"
#include "battle/entities/input/user_aim_input.h"
#include "battle/entities/players/ai_definitions.h"
#include "battle/entities/players/entity_hand_manager.h"
#include "battle/entities/players/player_ship.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/stats/stat.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/towers/aiming/aimer.h"

namespace tarnex {

TARNEX_REGISTER(AITutorial);

void AITutorial::Describe(Type<AITutorial>& type) {
    type.Field<&AITutorial::playerShipPlacement>("playerShipPlacement")
        .Field<&AITutorial::playerLanternPlacement>("playerLanternPlacement")
        .Field<&AITutorial::playerTurretPlacement>("playerTurretPlacement")
        .Field<&AITutorial::shipBlockers>("shipBlockers")
        .Field<&AITutorial::endScreenId>("endScreenId");
    Networked(type).Rpc<&AITutorial::RpcDisableShipBlockers>("RpcDisableShipBlockers", 1005217473u);
}

void AITutorial::BindContentIds() { RegisterContentId(endScreenId, false, DialogPosition::Top, pomrickVictory); }

void AITutorial::RpcDisableShipBlockers() {
    if (shipBlockers) shipBlockers->SetActive(false);
}

namespace {

/// The pull that fires at full power; every participant's hands have the same.
float FullPull() {
    const auto inputs = Scenes::FindAll<UserAimInput>();
    Check(!inputs.empty(), "no participant to aim with");
    return inputs.front()->MaxPowerDistance();
}

/// The direction in which the gun, at full power, lobs its shot onto the target, over whatever stands between.
Vec2 HighArcTo(const Object& gun, Vec2 target) {
    const Ref<Aimer> aimer = gun.GetComponent<Aimer>();
    const float gravity = std::abs(gun.GetComponent<StatLoader>()->GetValue(Assets::Load<Stat>("ShotGravity")));
    const float speed2 = aimer->Velocity() * aimer->Velocity();
    const auto from = [&](Vec2 start) {
        const Vec2 way = target - start;
        const float root =
            std::sqrt(std::max(speed2 * speed2 - gravity * (gravity * way.x * way.x + 2 * way.y * speed2), 0.0f));
        return Vec2{gravity * way.x, speed2 + root}.Normalized();
    };
    return from(aimer->GetStartingPosition(from(gun.Position().XY())));
}

}  // namespace

Sequence AITutorial::TeachTheGun(Ref<Object> target) {
    static constexpr std::array kGuns{"basic-turret-building", "machine-gun-building"};
    const Ref<EntityHandManager> hand = RealPlayer()->GetComponent<EntityHandManager>();
    const auto held = [&] {
        return std::ranges::find_if(kGuns, [&](const char* gun) { return hand->GetHandIndex(gun) >= 0; });
    };
    co_await Until([&] { return held() != kGuns.end() || !target; });
    if (!target) co_return;
    turret = nullptr;
    gunLesson = GunLesson::Card;
    co_await TeachCard({.cardId = *held(),
                        .spot = playerTurretPlacement->Position().XY(),
                        .buildIconId = TurretBuildIconId,
                        .darken = false},
                       [this](const Ref<Object>& placed) { turret = placed; });
    gunLesson = GunLesson::None;
    co_await WaitForBuilt(turret);
    if (!turret || !target) co_return;

    SetTutorialShotTarget(turret, target);
    ShowTarget(target, TargetScale::Ship);
    ShowPointer(turret, turret->Position().XY() - HighArcTo(*turret, target->Position().XY()) * FullPull());
    gunLesson = GunLesson::Shot;
    co_await WaitForActivation(turret);
    gunLesson = GunLesson::None;
    HidePointer();
    if (target) HideTarget(target);
}

Sequence AITutorial::TeachGuns(Ref<Object> target) {
    while (playerTurretPlacement && target) {
        co_await TeachTheGun(target);
        co_await Until([this, &target] { return !turret || !turret->GetComponent<Health>()->Alive() || !target; });
    }
}

void AITutorial::EndGunLesson(const Ref<Object>& target) {
    if (gunLesson == GunLesson::Card) HideBuildIcon(TurretBuildIconId);
    if (gunLesson != GunLesson::None) HidePointer();
    if (gunLesson == GunLesson::Shot && target) HideTarget(target);
    gunLesson = GunLesson::None;
}

Sequence AITutorial::StartTutorial() {
    const Ref<Object> player = RealPlayer();
    co_await WaitForCanPlaceShip();

    co_await TeachCard({.cardId = "ship-building",
                        .spot = playerShipPlacement->Position().XY(),
                        .buildIconId = ShipBuildIconId,
                        .darken = false});
    co_await WaitForShipsPlaced();

    if (shipBlockers) shipBlockers->SetActive(false);
    Send<&AITutorial::RpcDisableShipBlockers>();
    const Ref<ScriptedAi> computer = AIPlayerEntry()->UserObject->GetComponent<ScriptedAi>();
    computer->DisabledAfterShipPlaced = true;
    StackHand(player, {}, {}, 1);
    co_await WaitForCards();

    co_await TeachCard({.cardId = "lantern-building",
                        .spot = playerLanternPlacement->Position().XY(),
                        .buildIconId = LanternBuildIconId,
                        .anyCard = true});

    for (int slot = 1; slot < 5; ++slot) SetCardLock(player, slot, false);
    computer->DisabledAfterShipPlaced = false;
    const Ref<Object> aiShip = AIPlayer()->GetComponent<PlayerShip>()->Ship();
    const SequenceHandle guns = StartSequence(TeachGuns(aiShip));
    co_await WaitForDead(aiShip);
    guns.Stop();
    EndGunLesson(aiShip);

    PushDialog(endScreenId);
    FlushDialogs();
}

}  // namespace tarnex
