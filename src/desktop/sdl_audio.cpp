#include "desktop/sdl_audio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <array>
#include <cstdarg>
#include <cstdio>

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

// NOLINTNEXTLINE(cert-dcl50-cpp): the sound library calls it in the C way.
void LogAlsa(const char*, int, const char*, int, const char* format, ...) {
    std::array<char, 512> text{};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    EngineLog::Info(std::string("ALSA: ") + text.data());
}

/// The library that SDL opens for sound writes its complaints, such as a missing sound card, straight to the terminal
/// unless it is given a handler; this sends them to the log. The library stays loaded, since SDL shares the one copy.
void SendAlsaToTheLog() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!library) return;
    if (auto* setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(library, "snd_lib_error_set_handler"))) {
        setHandler(&LogAlsa);
    }
}

}  // namespace

SdlAudioOutput::SdlAudioOutput() {
    SendAlsaToTheLog();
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
