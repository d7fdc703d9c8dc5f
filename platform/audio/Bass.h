// The audio device, as the engine starts and stops it. It plays nothing; starting it
// proves the player's output works with the chosen options.
// Backends: Bass_sdl.cpp (the default output) and Bass_null.cpp (tests).
#pragma once
#include <cstdint>

#include "platform/win/Win.h"

enum : uint32_t {
    BASS_DEVICE_8BITS = 1,
    BASS_DEVICE_MONO = 2,
    BASS_DEVICE_3D = 4,  // asks for 3D mixing, which this layer does not offer
};

enum : int32_t {
    BASS_DEFAULT_DEVICE = -1,
    BASS_SILENT_DEVICE = -2,  // succeeds without opening anything
};

constexpr uint32_t BASS_VERSION = 0x80000;

uint32_t BASS_GetVersion();
// Nonzero on success.
int32_t BASS_Init(int32_t device, uint32_t rate, uint32_t flags, WindowHandle window);
int32_t BASS_Start();
int32_t BASS_Free();
