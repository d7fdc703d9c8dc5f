// The audio device on SDL2: the default output, fed silence.
#include <SDL.h>

#include <cstring>

#include "platform/audio/Bass.h"

namespace {

// Zero means no open device, which BASS_Start, BASS_Free and the re-entry test in BASS_Init all
// rely on.
SDL_AudioDeviceID device = 0;
bool subsystemUp = false;

void Silence(void* userdata, Uint8* stream, int len) {
    const SDL_AudioSpec* spec = static_cast<const SDL_AudioSpec*>(userdata);
    // The fill byte depends on the format: SDL gives 0x80 for AUDIO_U8 and 0 for signed 16-bit, so
    // a fixed zero would not be silence in 8-bit mode.
    std::memset(stream, spec->silence, size_t(len));
}

SDL_AudioSpec obtained;

}  // namespace

uint32_t BASS_GetVersion() { return BASS_VERSION; }

int32_t BASS_Init(int32_t which, uint32_t rate, uint32_t flags, WindowHandle) {
    if (which == BASS_SILENT_DEVICE) return 1;
    if (which != BASS_DEFAULT_DEVICE || (flags & BASS_DEVICE_3D) || device) return 0;
    if (!subsystemUp) {
        SDL_SetMainReady();  // the programs bring their own main
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
        subsystemUp = true;
    }
    SDL_AudioSpec want{};
    want.freq = int(rate);
    want.format = (flags & BASS_DEVICE_8BITS) ? AUDIO_U8 : AUDIO_S16SYS;
    want.channels = (flags & BASS_DEVICE_MONO) ? 1 : 2;
    want.samples = 1024;
    want.callback = Silence;
    want.userdata = &obtained;
    // With no changes allowed, SDL converts to the requested format itself. The device opens
    // paused, so the callback first runs after BASS_Start.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &obtained, 0);
    return device ? 1 : 0;
}

int32_t BASS_Start() {
    if (device) SDL_PauseAudioDevice(device, 0);
    return 1;
}

int32_t BASS_Free() {
    if (device) SDL_CloseAudioDevice(device);
    device = 0;
    // The flag is tested apart from the device, because the subsystem stays up when opening the
    // device failed.
    if (subsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp = false;
    return 1;
}
