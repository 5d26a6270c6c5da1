/*
 * Keeps two client-side visuals in step with a tower: the base, turned away from the point of
 * ground contact, and the cone of its spread. Neither subscribes to anything on the server. The
 * cone is made when its angle stat first arrives, and until then showing it or following the aim
 * does nothing.
 */
#include "battle/towers/aiming/aim_companions.h"

#include "battle/entities/bootstrapper.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/ground/ground_checker.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/net/net_server.h"

namespace tarnex {

TARNEX_REGISTER(BaseRotator);
TARNEX_REGISTER(MachineGunAimer);

void BaseRotator::Describe(Type<BaseRotator>& type) {
    type.Field<&BaseRotator::baseId>("baseId")
        .ComponentRef<&BaseRotator::boot>("boot")
        .ComponentRef<&BaseRotator::ground>("ground");
}

void BaseRotator::OnCreate() {
    ZBBehaviour::OnCreate();
    if (!NetServer::Active()) ground->OnRotationUpdate += {this, &BaseRotator::LeanAwayFrom};
}

void BaseRotator::LeanAwayFrom(Vec2 point) {
    // With the tower at (2, 3) and the contact at (2, 2), `up` is (0, 1) and the base stands at 0
    // degrees. Coinciding points give no direction, so the base stays upright.
    const Vec2 up = GetObject().Position().XY() - point;
    boot->Get(baseId)->SetEulerAngles({0, 0, up == Vec2::Zero() ? 0 : SignedAngle(Vec2::Up(), up)});
}

void MachineGunAimer::Describe(Type<MachineGunAimer>& type) {
    type.ComponentRef<&MachineGunAimer::statLoader>("statLoader")
        .ComponentRef<&MachineGunAimer::aimer>("aimer")
        .Field<&MachineGunAimer::angleStat>("angleStat")
        .Field<&MachineGunAimer::aimerPrefab>("aimerPrefab");
}

void MachineGunAimer::OnStart() {
    if (NetServer::Active()) return;
    aimer->OnShowArc += {this, &MachineGunAimer::Show};
    aimer->OnUpdateAim += {this, &MachineGunAimer::FollowAim};
    statLoader->Depend(angleStat, {this, [this](const StatValuePtr& angle) {
                                       angle->OnChange += {this, &MachineGunAimer::SetAngle};
                                       // The subscription covers later changes; the present value
                                       // has to be applied by hand.
                                       SetAngle(angle->Value());
                                   }});
}

void MachineGunAimer::SetAngle(float degrees) {
    // Made once; later changes of the stat reuse it.
    if (!cone) cone = Instantiate(aimerPrefab, &GetObject());
    cone->SetActive(false);
    // The cutoff falls as the cone widens: 90 degrees give 0.75, and 360 give 0.
    cone->GetComponent<SpriteMask>(Reach::Children)->alphaCutoff = 1 - degrees / 360;
}

void MachineGunAimer::Show(bool show) {
    if (!cone) return;
    cone->SetActive(show);
    // Aim events come only with changes, so the cone is placed at once rather than at the next
    // one.
    FollowAim();
}

void MachineGunAimer::FollowAim() {
    if (!cone) return;
    cone->SetPosition(aimer->Position());
    cone->SetEulerAngles({0, 0, aimer->Direction().Angle()});
}

}  // namespace tarnex
