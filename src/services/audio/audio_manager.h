#pragma once

#include "engine/audio/sound_engine.h"
#include "foundation/zb_behaviour.h"
#include "services/audio/volume_setting.h"

namespace tarnex {

enum class BattleMusicIntensity { Low, Mid, High };
TARNEX_ENUM(BattleMusicIntensity, Low, Mid, High);

/// The one way to the sound engine. Effects can be posted without a manager; music plays on the manager's object, so
/// without one, as on a game server, there is none.
class AudioManager final : public OnOffSoundSettings, public Singleton {
public:
    static constexpr std::string_view kPlayMenuMusic = "Play_Menu_Music";
    static constexpr std::string_view kStopMenuMusic = "Stop_Menu_Music";
    static constexpr std::string_view kPlayMatchmakingMusic = "Play_Matchmaking_Music";
    static constexpr std::string_view kStopMatchmakingMusic = "Stop_Matchmaking_Music";
    static constexpr std::string_view kPlayBattleMusic = "Play_Battle_Music";
    static constexpr std::string_view kStopBattleMusic = "Stop_Battle_Music";

    static void Describe(Type<AudioManager>& type);
    [[nodiscard]] static Ref<AudioManager> Instance() { return instance; }

    static PlayingId PostEvent(std::string_view eventName, const Ref<Object>& object, Callback<> onEnd = {});
    static void SetSwitch(std::string_view group, std::string_view value, const Ref<Object>& object);
    static void StopAll() { SoundEngine::StopAll(); }
    static void Stop(const Ref<Object>& object) { SoundEngine::Stop(object); }

    /// Stops whatever song plays first. The battle's song starts at low intensity.
    static void PlaySong(std::string_view eventName);
    static void PlayMenuMusic() { PlaySong(kPlayMenuMusic); }
    static void StopAllMusic();
    /// For when matchmaking starts: silence, or its song.
    static void OnStartMatchmaking(bool doMusic);
    /// Within one battle it only rises.
    static void SetBattleMusicIntensity(BattleMusicIntensity intensity);
    [[nodiscard]] static BattleMusicIntensity CurrentBattleMusicIntensity() { return currentBattleMusicIntensity; }

    [[nodiscard]] static bool IsMusicMuted() { return instance && At(instance->volumeSettings, 0)->IsVolumeMuted(); }
    [[nodiscard]] static bool IsSFXMuted() { return instance && At(instance->volumeSettings, 1)->IsVolumeMuted(); }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnPause(bool paused) override { paused ? SoundEngine::Suspend() : SoundEngine::Wake(); }
    void OnDestroy() override { Singletons().Withdraw(this); }

    void ApplyMusic(Ref<SettingChoice> choice);
    void ApplySfx(Ref<SettingChoice> choice);
    static void PostOnManager(std::string_view eventName);

    static inline Ref<AudioManager> instance;
    static inline BattleMusicIntensity currentBattleMusicIntensity = BattleMusicIntensity::Low;

    /// Music, then effects.
    std::vector<Ref<VolumeSetting>> volumeSettings;
    Ref<GameConfiguration> gameConfig;
};

}  // namespace tarnex
