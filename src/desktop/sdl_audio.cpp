#include "desktop/sdl_audio.h"

#include <SDL.h>

#include "base/baked_sound.h"
#include "base/log.h"
#include "engine/audio/sound_engine.h"

namespace tarnex {
namespace {

/// About 23 ms.
constexpr Uint16 kFramesPerBuffer = 1024;

void FillBuffer(void*, Uint8* bytes, int size) {
    SoundEngine::Mix({reinterpret_cast<float*>(bytes), size / sizeof(float)});
}

}  // namespace

SdlAudioOutput::SdlAudioOutput() {
    initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    const SDL_AudioSpec wanted{.freq = BakedSound::kRate,
                               .format = AUDIO_F32SYS,
                               .channels = BakedSound::kChannels,
                               .samples = kFramesPerBuffer,
                               .callback = &FillBuffer};
    if (initialised) device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (!IsOpen()) {
        EngineLog::Info(std::string("There is no sound: ") + SDL_GetError());
        return;
    }
    SoundEngine::SetHasDevice(true);
    SDL_PauseAudioDevice(device, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    if (IsOpen()) SDL_CloseAudioDevice(device);
    if (initialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SoundEngine::SetHasDevice(false);
}

}  // namespace tarnex
