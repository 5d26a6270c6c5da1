/*
 * Sends music and effect events to the sound engine, mostly through static methods that find the
 * manager by its instance. Creation publishes that instance, and only then does the start hook
 * follow the player's two switches, which are turned into mute and unmute events. Songs are
 * changed by stopping all of them before the next is posted.
 */
#include "services/audio/audio_manager.h"

namespace tarnex {

TARNEX_REGISTER(AudioManager);

void AudioManager::Describe(Type<AudioManager>& type) {
    type.Field<&AudioManager::volumeSettings>("volumeSettings").SingletonRef<&AudioManager::gameConfig>("gameConfig");
}

void AudioManager::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
    instance = this;
}

void AudioManager::OnStart() {
    // Follow also calls the handler at once with the current choice, so the stored switches take
    // effect here without waiting for a change.
    gameConfig->Follow(musicSetting, {this, &AudioManager::ApplyMusic});
    gameConfig->Follow(sfxSetting, {this, &AudioManager::ApplySfx});
}

void AudioManager::ApplyMusic(Ref<SettingChoice> choice) {
    // Two choices are all this can handle: without the check, a third would count as off and mute
    // the music.
    Assert(choice == musicOn || choice == musicOff, "% is not a choice of music", choice);
    PostOnManager(choice == musicOn ? "UnMute_Music" : "Mute_Music");
}

void AudioManager::ApplySfx(Ref<SettingChoice> choice) {
    Assert(choice == sfxOn || choice == sfxOff, "% is not a choice of sound effects", choice);
    PostOnManager(choice == sfxOn ? "UnMute_SFX" : "Mute_SFX");
}

PlayingId AudioManager::PostEvent(std::string_view eventName, const Ref<Object>& object, Callback<> onEnd) {
    // The song plays on the manager's object, whoever asks for its end.
    const bool stopsSong = eventName == kStopBattleMusic && instance;
    return SoundEngine::Post(eventName, stopsSong ? Ref<Object>(instance->GetObject()) : object, std::move(onEnd));
}

void AudioManager::PostOnManager(std::string_view eventName) {
    if (instance) SoundEngine::Post(eventName, instance->GetObject());
}

void AudioManager::SetSwitch(std::string_view group, std::string_view value, const Ref<Object>& object) {
    SoundEngine::SetSwitch(group, value, object);
}

void AudioManager::PlaySong(std::string_view eventName) {
    StopAllMusic();
    // Set directly, because SetBattleMusicIntensity refuses to go down. If a battle ended at High
    // and this stayed, every rise in the next one would be ignored.
    if (eventName == kPlayBattleMusic) currentBattleMusicIntensity = BattleMusicIntensity::Low;
    PostOnManager(eventName);
}

void AudioManager::StopAllMusic() {
    for (const std::string_view stop : {kStopMenuMusic, kStopBattleMusic, kStopMatchmakingMusic}) PostOnManager(stop);
}

void AudioManager::OnStartMatchmaking(bool doMusic) { doMusic ? PlaySong(kPlayMatchmakingMusic) : StopAllMusic(); }

void AudioManager::SetBattleMusicIntensity(BattleMusicIntensity intensity) {
    // At Mid, a request for Low or Mid ends here and only High goes through, so repeated calls do
    // not set the switch again.
    if (currentBattleMusicIntensity >= intensity) return;
    currentBattleMusicIntensity = intensity;
    if (instance) SetSwitch("Battle_Intensity", EnumName(intensity), instance->GetObject());
}

}  // namespace tarnex
