#pragma once

#include "battle/entities/team_id.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class GameConfiguration;
class Setting;
class SettingChoice;

/// Decides once per battle whether the view is mirrored, so that the player's ship is on the side they asked for.
class CameraFlipSetting : public ZBBehaviour {
public:
    static void Describe(Type<CameraFlipSetting>& type);

    /// Keeps its value between battles.
    static inline bool Flip = false;
    /// Every battle gets a fresh one.
    static inline OneTimeEvent<bool> OnFlipSet;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Decide(TeamID myTeam);

    Ref<GameConfiguration> gameConfig;
    Ref<Setting> handednessSetting;
    Ref<SettingChoice> leftHand;
    Ref<SettingChoice> rightHand;
};

/// In a mirrored view, turns its object round to look at the field from behind.
class PivotWithCameraFlip : public ZBBehaviour {
private:
    void OnCreate() override;
    void Apply(bool flip);
};

/// In a mirrored view, mirrors its object's scale.
class ScaleWithCameraFlip : public ZBBehaviour {
public:
    static void Describe(Type<ScaleWithCameraFlip>& type);

private:
    void OnCreate() override;
    void Apply(bool flip);

    bool x = true;
    bool z = false;
};

}  // namespace tarnex
