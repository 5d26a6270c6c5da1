/*
 * Draws a shot's path as soon as it is fired. The server hears the shot and passes it on by RPC,
 * so that server and clients go through the same OnShootNew. Beam then runs the projectile's
 * simulation, and SampleCallback spreads the sampled positions over the lines.
 */
#include "battle/towers/abilities/laser_ability.h"

#include "battle/entities/movement.h"
#include "battle/towers/abilities/spawn_ability.h"
#include "battle/towers/missiles/missile_drawer.h"
#include "engine/graphics/line_renderer.h"
#include "engine/net/net_manager.h"
#include "engine/physics/physics.h"
#include "services/audio/audio_manager.h"

namespace tarnex {

TARNEX_REGISTER(LaserAbility);

void LaserAbility::Describe(Type<LaserAbility>& type) {
    type.Field<&LaserAbility::laserLength>("laserLength")
        .Field<&LaserAbility::lines>("lines")
        .Field<&LaserAbility::OnActivate>("OnActivate")
        .Field<&LaserAbility::OnShoot>("OnShoot")
        .ComponentRef<&LaserAbility::shoot>("shoot");
    Networked(type).Rpc<&LaserAbility::RpcOnShootNew>("RpcOnShootNew");
}

void LaserAbility::OnStart() {
    if (NetServer::Active()) shoot->OnShoot += {this, &LaserAbility::OnShootNew};
}

void LaserAbility::OnShootNew(Ref<Object> projectile) {
    // A client skips this, so a shot received by RPC isn't sent again.
    if (NetServer::Active()) Send<&LaserAbility::RpcOnShootNew>(projectile);
    AudioManager::PostEvent("Play_trx_tur_laser_fire", GetObject());
    StartSequence(Beam(projectile));
}

Sequence LaserAbility::Beam(Ref<Object> projectile) {
    // Off before the wait, so that the projectile doesn't step by itself meanwhile.
    projectile->GetComponent<LocalPhysicsStep>()->SetEnabled(false);
    // The projectile's components have yet to start.
    co_await NextFrame();
    // The projectile can be destroyed during the wait.
    if (!projectile) co_return;

    curLine = 0;
    for (const Ref<LineRenderer>& line : lines) line->points.clear();
    projectile->GetComponent<MissileDrawer>()->Simulate(laserLength, Time::kFixedStep * Time::Scale(),
                                                        {this, &LaserAbility::SampleCallback});
    OnShoot.Invoke();
}

void LaserAbility::SampleCallback(int, Vec2 position, bool jump, std::span<const CastHit>) {
    // With two lines, the second jump makes curLine 2, and later samples are dropped instead of
    // indexing past the end.
    if (jump) ++curLine;
    if (curLine < lines.size()) lines[curLine]->points.push_back(position);
}

}  // namespace tarnex
