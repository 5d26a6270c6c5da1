#pragma once

#include "battle/entities/input/user_input_state.h"
#include "battle/presentation/display.h"

namespace tarnex {

class AbilityManager;
class MeshRendererColor;
class SpriteRenderer;

/// The sling that the player pulls: a handle at the pointer and a line back to the tower, tinted by whether the tower
/// can fire. It sits below the user object.
class AimDisplay : public Display {
public:
    static constexpr float maxDistance = 6;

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
    Color currentColor;
    Ref<AbilityManager> ability;
};

}  // namespace tarnex
