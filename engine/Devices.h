// Starting and stopping the graphics and sound devices, and with them every image the
// engine holds: the global elements' first, then the active scene's.
#pragma once
#include <cstdint>

struct Engine;

// Graphics (a failure shows its box and leaves the devices down), sound (failures are
// logged and the start goes on), the two sprite sets, then every image. Nothing when up.
void StartDevices(Engine* engine);
// The reverse; nothing when down.
void StopDevices(Engine* engine);

// The sample rate and device flags the sound options ask for.
struct SoundRequest {
    uint32_t rate;
    uint32_t flags;
};
SoundRequest SoundRequestFor(int32_t soundFlags);
