#pragma once

#include "engine/audio/sound_engine.h"
#include "services/game_configuration.h"

namespace tarnex {

/// The level of one bus of the sound engine, in decibels, kept between runs.
class VolumeSetting final : public ZBScriptableObject {
public:
    static void Describe(Type<VolumeSetting>& type);

    /// Restores the stored level.
    void SetUp();
    void Mute();
    void UnMute();
    void SetVolumeLevel(float level);
    /// A level next to the muted one counts, and is made exactly that.
    bool IsVolumeMuted();
    void SaveAudioLevel() const;

    bool IsMuted = false;

private:
    float maxVolume = 0;
    float muteVolume = SoundEngine::kSilentLevel;
    /// The name of the bus.
    std::string volumeParameter;
    std::string playerPrefKey;
};

/// The fields of a component that follows the player's two sound switches.
class OnOffSoundSettings : public ZBBehaviour {
public:
    static void Describe(Type<OnOffSoundSettings>& type);

protected:
    Ref<Setting> musicSetting;
    Ref<SettingChoice> musicOn;
    Ref<SettingChoice> musicOff;
    Ref<Setting> sfxSetting;
    Ref<SettingChoice> sfxOn;
    Ref<SettingChoice> sfxOff;
};

/// Keeps the two volumes in step with the player's switches.
class VolumeSettingController final : public OnOffSoundSettings {
public:
    static void Describe(Type<VolumeSettingController>& type);

    void SetMusicOnOff(Ref<SettingChoice> choice);
    void UnMuteMusicGroup() { musicVolumeSetting->UnMute(); }
    void MuteMusicGroup() { musicVolumeSetting->Mute(); }
    void ToggleMusicGroup() { musicVolumeSetting->IsMuted ? UnMuteMusicGroup() : MuteMusicGroup(); }
    void SetMusicLevel(float level) { musicVolumeSetting->SetVolumeLevel(level); }

    void SetSfxOnOff(Ref<SettingChoice> choice);
    void UnMuteSoundEffectGroup() { sfxVolumeSetting->UnMute(); }
    void MuteSoundEffectGroup() { sfxVolumeSetting->Mute(); }
    void ToggleSoundEffectGroup() { sfxVolumeSetting->IsMuted ? UnMuteSoundEffectGroup() : MuteSoundEffectGroup(); }
    void SetSfxLevel(float level) { sfxVolumeSetting->SetVolumeLevel(level); }

private:
    void OnCreate() override;

    Ref<VolumeSetting> musicVolumeSetting;
    Ref<VolumeSetting> sfxVolumeSetting;
};

}  // namespace tarnex
