/*
 * Turns the player's team and handedness setting into one flag, Flip, and passes it on to the
 * objects that mirror themselves. Decide runs when the local player's Team reports its side, and
 * the two Apply handlers, subscribed in OnCreate, change their transforms only if the flag is
 * true.
 */
#include "battle/presentation/camera_flip.h"

#include "battle/entities/players/local_player.h"
#include "battle/entities/team.h"
#include "services/game_configuration.h"

namespace tarnex {
namespace {

const FrameTask kForget(Phase::Reset, [] {
    CameraFlipSetting::Flip = false;
    CameraFlipSetting::OnFlipSet = {};
});

}  // namespace

TARNEX_REGISTER(CameraFlipSetting);
TARNEX_REGISTER(PivotWithCameraFlip);
TARNEX_REGISTER(ScaleWithCameraFlip);

void CameraFlipSetting::Describe(Type<CameraFlipSetting>& type) {
    type.SingletonRef<&CameraFlipSetting::gameConfig>("gameConfig")
        .Field<&CameraFlipSetting::handednessSetting>("handednessSetting")
        .Field<&CameraFlipSetting::leftHand>("leftHand")
        .Field<&CameraFlipSetting::rightHand>("rightHand");
}

void CameraFlipSetting::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Depend<LocalPlayer>(this, [this](const Ref<LocalPlayer>& local) {
        local->GetComponent<Team>()->OnTeamSet += {this, &CameraFlipSetting::Decide};
    });
}

void CameraFlipSetting::OnDestroy() { OnFlipSet = {}; }

void CameraFlipSetting::Decide(TeamID myTeam) {
    const Ref<SettingChoice> currentOption = gameConfig->GetConfigurationOrDefault(handednessSetting);
    // TeamOne with leftHand or TeamTwo with rightHand leaves the view as it is. TeamOne with
    // rightHand gives Flip = true, and so does any other pairing.
    const bool onChosenSide = (myTeam == TeamID::TeamTwo && currentOption == rightHand) ||
                              (myTeam == TeamID::TeamOne && currentOption == leftHand);
    Flip = !onChosenSide;
    // Flip is written before the event fires, so a handler that reads the static sees the new
    // value.
    OnFlipSet.Fire(Flip);
}

void PivotWithCameraFlip::OnCreate() {
    ZBBehaviour::OnCreate();
    CameraFlipSetting::OnFlipSet += {this, &PivotWithCameraFlip::Apply};
}

void PivotWithCameraFlip::Apply(bool flip) {
    if (!flip) return;
    Object& object = GetObject();
    // Both steps are relative to the current pose, so a second call would undo the first. A local
    // z of -10 becomes 10, with the object facing the other way.
    object.SetEulerAngles(object.EulerAngles() + Vec3{0, 180, 0});
    const Vec3 position = object.LocalPosition();
    object.SetLocalPosition({position.x, position.y, -position.z});
}

void ScaleWithCameraFlip::Describe(Type<ScaleWithCameraFlip>& type) {
    type.Field<&ScaleWithCameraFlip::x>("x").Field<&ScaleWithCameraFlip::z>("z");
}

void ScaleWithCameraFlip::OnCreate() {
    ZBBehaviour::OnCreate();
    CameraFlipSetting::OnFlipSet += {this, &ScaleWithCameraFlip::Apply};
}

void ScaleWithCameraFlip::Apply(bool flip) {
    if (!flip) return;
    const Vec3 scale = GetObject().LocalScale();
    GetObject().SetLocalScale({x ? -scale.x : scale.x, scale.y, z ? -scale.z : scale.z});
}

}  // namespace tarnex
