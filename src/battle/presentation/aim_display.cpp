/*
 * Shows the sling while the input state is Aiming and hides it otherwise. StateChange picks up the
 * current aimer's ability and brings the display up to date at once; after that, AnimateAimer runs
 * every late frame to blend the tint and follow the pointer. On a server the component switches
 * itself off at start and never subscribes.
 */
#include "battle/presentation/aim_display.h"

#include "battle/entities/input/user_aim_input.h"
#include "battle/entities/input/user_input_state.h"
#include "battle/match/app.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/aiming/aimer.h"
#include "engine/graphics/sprite_renderer.h"
#include "services/visuals/visual_animators.h"
#include "utilities/game_math.h"

namespace tarnex {
namespace {

constexpr float kTintSpeed = 10;

}  // namespace

TARNEX_REGISTER(AimDisplay);

void AimDisplay::Describe(Type<AimDisplay>& type) {
    type.Field<&AimDisplay::aimRing>("aimRing")
        .Field<&AimDisplay::lineRoot>("lineRoot")
        .Field<&AimDisplay::lineMeshColor>("lineMeshColor")
        .Field<&AimDisplay::lineSprite>("lineSprite")
        .Field<&AimDisplay::readyColor>("readyColor")
        .Field<&AimDisplay::notReadyColor>("notReadyColor");
}

void AimDisplay::OnStart() {
    Display::OnStart();
    GetObject().SetActive(false);
    if (App::IsServer()) return SetEnabled(false);
    state = Root->GetComponent<UserInputState>();
    aimInput = Root->GetComponent<UserAimInput>();
    // The object has just hidden itself, so its own frames can't bring it back; this signal does.
    state->OnStateChange += {this, &AimDisplay::StateChange};
}

void AimDisplay::StateChange(UserInputState::Mode mode) {
    GetObject().SetActive(mode == UserInputState::Mode::Aiming);
    if (mode != UserInputState::Mode::Aiming) return;
    ability = state->CurrentAimer->GetComponent<AbilityManager>();
    // Starts at the target colour, so the tint of the last aim doesn't fade into this one.
    currentColor = GetCurrentTargetColor();
    AnimateAimer();
}

Color AimDisplay::GetCurrentTargetColor() const { return ability && ability->Ready() ? readyColor : notReadyColor; }

void AimDisplay::AnimateAimer() {
    if (!state || !state->CurrentAimer) return;
    const Color target = GetCurrentTargetColor();
    // The larger the difference, the smaller the step. In a frame of 0.02 s, a difference of 0.5
    // moves the colour 0.1 of the way, and one of 0.1 moves it 0.18.
    currentColor = Lerp(currentColor, target, Time::Delta() * kTintSpeed * (1 - Difference01(currentColor, target)));
    aimRing->SetColor(currentColor);
    lineSprite->SetColor(currentColor);
    lineMeshColor->SetColor(currentColor);

    const Vec2 grip = aimInput->Grip();
    const Vec2 pointer = PlayerInput::MousePosition() - grip;
    const Vec2 pull = ClampLength(pointer, aimInput->FullPowerPull(grip, pointer));
    // The line starts at an offset from the handle, which comes off its length: a pull of 3 with
    // an offset of 0.5 gives 2.5. A pull shorter than the offset gives zero, since a negative
    // scale would turn the line over.
    lineRoot->SetLocalScale(lineRoot->LocalScale().WithY(std::max(pull.Length() - lineRoot->LocalPosition().y, 0.0f)));
    GetObject().SetPosition(grip + pull);
    GetObject().SetUp(-pull);
}

}  // namespace tarnex
