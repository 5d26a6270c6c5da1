/*
 * Moves the camera in two steps a frame: ScreenShake writes a random offset into CameraLerp, whose
 * late step eases towards the target and adds that offset.
 */
#include "battle/presentation/screen_shake.h"

#include "base/random.h"
#include "battle/entities/input/user_input_state.h"

namespace tarnex {

TARNEX_REGISTER(CameraLerp);
TARNEX_REGISTER(ScreenShake);

void CameraLerp::Describe(Type<CameraLerp>& type) { type.Field<&CameraLerp::lerpSpeed>("lerpSpeed"); }

void CameraLerp::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void CameraLerp::OnLateFrame() {
    const Vec3 followed = Lerp(GetObject().LocalPosition(), Vec3(TargetPosition), lerpSpeed * Time::Delta());
    // The next ease starts from this shaken position. While aiming, the offset is left out.
    GetObject().SetLocalPosition(UserInputState::IsAiming() ? followed : followed + Vec3(ShakeOffset));
}

void ScreenShake::Describe(Type<ScreenShake>& type) {
    type.Field<&ScreenShake::shakeDamp>("shakeDamp").ComponentRef<&ScreenShake::lerp>("lerp");
}

void ScreenShake::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void ScreenShake::OnFrame() {
    lerp->ShakeOffset = Random::OnUnitCircle() * curIntensity;
    // Keeps the share 1 - shakeDamp * kFixedStep of the intensity at each call.
    curIntensity = Lerp(curIntensity, 0, shakeDamp * Time::kFixedStep);
}

}  // namespace tarnex
