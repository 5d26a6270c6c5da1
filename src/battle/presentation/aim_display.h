#pragma once

#include "battle/entities/input/user_input_state.h"
#include "battle/presentation/display.h"

namespace tarnex {

class AbilityManager;
class MeshRendererColor;
class SpriteRenderer;
class UserAimInput;

/// The sling that the player pulls: a handle at the pointer and a line back to the tower, tinted by whether the tower
/// can fire. The handle follows the pointer as far as the pull that gives full power and stops there, so what the
/// player sees is the pull that counts. It sits below the user object.
class AimDisplay : public Display {
public:
    static void Describe(Type<AimDisplay>& type);

    void StateChange(UserInputState::Mode mode);
    [[nodiscard]] Color GetCurrentTargetColor() const;
    void AnimateAimer();

private:
    void OnStart() override;
    void OnLateFrame() override { AnimateAimer(); }

    Ref<SpriteRenderer> aimRing;
    /// Its y scale is the line's length.
    Ref<Object> lineRoot;
    Ref<MeshRendererColor> lineMeshColor;
    Ref<SpriteRenderer> lineSprite;
    Color readyColor;
    Color notReadyColor;
    Ref<UserInputState> state;
    Ref<UserAimInput> aimInput;
    Color currentColor;
    Ref<AbilityManager> ability;
};

}  // namespace tarnex
