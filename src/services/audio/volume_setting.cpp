/*
 * Sets, mutes and stores the levels of the sound engine's buses, and lets a controller drive two
 * of them from the player's switches. The engine holds the current level; IsMuted is a copy that
 * each change brings up to date, and the preference is written from what the engine reports. The
 * controller follows the music and effects settings once the game configuration is available, and
 * its handlers end in Mute or UnMute.
 */
#include "services/audio/volume_setting.h"

#include "base/preferences.h"

namespace tarnex {

TARNEX_REGISTER(VolumeSetting);

void VolumeSetting::Describe(Type<VolumeSetting>& type) {
    type.Field<&VolumeSetting::maxVolume>("maxVolume")
        .Field<&VolumeSetting::muteVolume>("muteVolume")
        .Field<&VolumeSetting::volumeParameter>("volumeParameter")
        .Field<&VolumeSetting::playerPrefKey>("playerPrefKey");
}

void VolumeSetting::SetUp() {
    // With nothing stored under the key, the bus starts at its full level.
    SoundEngine::SetLevel(volumeParameter, Preferences::GetFloat(playerPrefKey, maxVolume));
    IsMuted = IsVolumeMuted();
}

void VolumeSetting::Mute() {
    IsMuted = true;
    // The level must be set before it is saved, since SaveAudioLevel reads it back from the
    // engine.
    SoundEngine::SetLevel(volumeParameter, muteVolume);
    SaveAudioLevel();
}

void VolumeSetting::UnMute() {
    IsMuted = false;
    // Goes to the maximum, not to the level from before the mute, which is not remembered.
    SoundEngine::SetLevel(volumeParameter, maxVolume);
    SaveAudioLevel();
}

void VolumeSetting::SetVolumeLevel(float level) {
    // The muted level is the lower bound, so muteVolume must not be above maxVolume.
    SoundEngine::SetLevel(volumeParameter, Clamp(level, muteVolume, maxVolume));
    // Runs before the save, so a level that is nearly silent is stored as exactly the muted one.
    IsMuted = IsVolumeMuted();
    SaveAudioLevel();
}

// More than a query: when it finds the bus muted, it sets the level and the flag and writes the
// preference. With a muteVolume of -80, a level of -79.95 is 0.05 away, so it becomes -80 and the
// answer is true; -79.5 stays and the answer is false. Mute doesn't call back here, so there is no
// loop.
bool VolumeSetting::IsVolumeMuted() {
    constexpr float kTolerance = 0.1f;
    const bool muted = std::abs(SoundEngine::Level(volumeParameter) - muteVolume) < kTolerance;
    if (muted) Mute();
    return muted;
}

void VolumeSetting::SaveAudioLevel() const {
    Preferences::SetFloat(playerPrefKey, SoundEngine::Level(volumeParameter));
}

TARNEX_REGISTER(OnOffSoundSettings);

void OnOffSoundSettings::Describe(Type<OnOffSoundSettings>& type) {
    type.Field<&OnOffSoundSettings::musicSetting>("musicSetting")
        .Field<&OnOffSoundSettings::musicOn>("musicOn")
        .Field<&OnOffSoundSettings::musicOff>("musicOff")
        .Field<&OnOffSoundSettings::sfxSetting>("sfxSetting")
        .Field<&OnOffSoundSettings::sfxOn>("sfxOn")
        .Field<&OnOffSoundSettings::sfxOff>("sfxOff");
}

TARNEX_REGISTER(VolumeSettingController);

void VolumeSettingController::Describe(Type<VolumeSettingController>& type) {
    using Self = VolumeSettingController;
    type.Field<&Self::musicVolumeSetting>("musicVolumeSetting")
        .Field<&Self::sfxVolumeSetting>("sfxVolumeSetting")
        .Method<&Self::SetMusicOnOff>("SetMusicOnOff")
        .Method<&Self::UnMuteMusicGroup>("UnMuteMusicGroup")
        .Method<&Self::MuteMusicGroup>("MuteMusicGroup")
        .Method<&Self::ToggleMusicGroup>("ToggleMusicGroup")
        .Method<&Self::SetMusicLevel>("SetMusicLevel")
        .Method<&Self::SetSfxOnOff>("SetSfxOnOff")
        .Method<&Self::UnMuteSoundEffectGroup>("UnMuteSoundEffectGroup")
        .Method<&Self::MuteSoundEffectGroup>("MuteSoundEffectGroup")
        .Method<&Self::ToggleSoundEffectGroup>("ToggleSoundEffectGroup")
        .Method<&Self::SetSfxLevel>("SetSfxLevel");
}

void VolumeSettingController::OnCreate() {
    ZBBehaviour::OnCreate();
    // The settings are followed from within the callback because the configuration may not be
    // registered yet when this object is created.
    Singletons().Depend<GameConfiguration>(this, [this](const Ref<GameConfiguration>& configuration) {
        configuration->Follow(musicSetting, {this, &VolumeSettingController::SetMusicOnOff});
        configuration->Follow(sfxSetting, {this, &VolumeSettingController::SetSfxOnOff});
    });
}

void VolumeSettingController::SetMusicOnOff(Ref<SettingChoice> choice) {
    // A choice that is neither of the two leaves the volume as it is.
    if (choice == musicOn) UnMuteMusicGroup();
    if (choice == musicOff) MuteMusicGroup();
}

void VolumeSettingController::SetSfxOnOff(Ref<SettingChoice> choice) {
    if (choice == sfxOn) UnMuteSoundEffectGroup();
    if (choice == sfxOff) MuteSoundEffectGroup();
}

}  // namespace tarnex
