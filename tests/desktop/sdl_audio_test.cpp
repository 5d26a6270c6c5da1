/*
 * Plays one sound through an SDL output and through none, and checks that it ends both times. SDL
 * reads the driver hint when audio opens, so each test sets it before it constructs the output.
 */
#include "desktop/sdl_audio.h"

#include <SDL.h>

#include "base/clock.h"
#include "engine/audio/sound_engine.h"
#include "support/scene_test.h"

namespace tarnex {
namespace {

class AudioOutput : public SceneTest {
protected:
    static void UseDriver(const char* name) { SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, name, SDL_HINT_OVERRIDE); }
    ~AudioOutput() override { SDL_ResetHint(SDL_HINT_AUDIODRIVER); }
};

TEST_F(AudioOutput, TheDevicePlaysABakedSoundToItsEnd) {
    UseDriver("dummy");
    const SdlAudioOutput output;
    ASSERT_TRUE(output.IsOpen());
    const PlayingId id = SoundEngine::Post("Play_trx_ui_button_press", nullptr);
    // Frames of no length: only the device can move the sound on.
    for (const double deadline = Clock::Monotonic() + 60;
         SoundEngine::IsPlaying(id) && Clock::Monotonic() < deadline;) {
        // Real time has to pass here, since the frame below adds none. After 60 seconds the loop
        // gives up, so a stuck device fails the expectation instead of hanging the test.
        Clock::Sleep(0.01);
        RunFrames(1, 0);
    }
    EXPECT_FALSE(SoundEngine::IsPlaying(id));
    EXPECT_THAT(TakeWarnings(), testing::IsEmpty());
}

TEST_F(AudioOutput, NoDeviceMeansSilenceNotFailure) {
    UseDriver("no-such-driver");
    const SdlAudioOutput output;
    EXPECT_FALSE(output.IsOpen());
    const PlayingId id = SoundEngine::Post("Play_trx_ui_button_press", nullptr);
    EXPECT_TRUE(RunUntil([&] { return !SoundEngine::IsPlaying(id); }));
}

}  // namespace
}  // namespace tarnex
