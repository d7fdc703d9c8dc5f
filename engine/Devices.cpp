/*
 * Starts and stops graphics, sound and the loaded images as one unit, with devicesUp turning a
 * repeated call into a no-op. Graphics come first because the display size yields the scale
 * factors that image loading stretches by. A graphics failure ends the start; a sound failure does
 * not.
 */
#include "engine/Devices.h"

#include "engine/Config.h"
#include "engine/Coordinates.h"
#include "engine/DebugLog.h"
#include "engine/Engine.h"
#include "engine/graph/Graph.h"
#include "frame/Elements.h"
#include "platform/audio/Bass.h"
#include "settings/Settings.h"

// Low quality with mono gives 22100 and 8BITS | MONO; with neither, 44100 and 3D.
SoundRequest SoundRequestFor(int32_t soundFlags) {
    SoundRequest r{44100, 0};
    if (soundFlags & SOUND_LOW_QUALITY) {
        r.rate = 22100;
        r.flags |= BASS_DEVICE_8BITS;
    }
    r.flags |= (soundFlags & SOUND_MONO) ? BASS_DEVICE_MONO : BASS_DEVICE_3D;
    return r;
}

namespace {

void StartSound(Engine* e) {
    BeginLine(e->log, "Initializing sound...");
    const SoundRequest r = SoundRequestFor(e->soundFlags);
    if (BASS_GetVersion() != BASS_VERSION) {
        Log(e->log, Info, "failed (BASS.DLL 0.8 not loaded).");
    } else if (BASS_Init(BASS_DEFAULT_DEVICE, r.rate, r.flags, e->window)) {
        Log(e->log, Info, "success.");
    } else if (BASS_Init(BASS_DEFAULT_DEVICE, r.rate, r.flags ^ BASS_DEVICE_3D, e->window)) {
        Log(e->log, Info, "success, but without 3d support.");
    } else {
        // When both attempts fail, the silent device is opened instead and the start goes on.
        BASS_Init(BASS_SILENT_DEVICE, r.rate, r.flags, e->window);
        Log(e->log, Info, "failed.");
    }
    BASS_Start();
}

}  // namespace

void StartDevices(Engine* e) {
    if (e->devicesUp) return;
    BeginLine(e->log, "Initializing graphics...");
    if (!GRAPH_Init(e->window, &e->displayMode)) {
        // Not treated as an error: the pending text is dropped, no box appears, and devicesUp
        // stays 0, so a later call tries again.
        if (GRAPH_ErrorMessage() == GRAPH_ERROR_NOT_NOW) {
            ClearPending(e->log);
        } else {
            Log(e->log, Error, "failed.");
            ShowError(e, "Could not initialize the graphics device.");
        }
        return;
    }
    Log(e->log, Info, "success.");
    WIN_SetCursor(nullptr);
    // A 640 pixel display over a virtual width of 320 gives 640 * 307200 / 320 = 614400, twice
    // SCALE_ONE.
    e->scaleX = MulDiv32(e->displayMode.width, SCALE_ONE, e->virtualWidth);
    e->scaleY = MulDiv32(e->displayMode.height, SCALE_ONE, e->virtualHeight);
    StartSound(e);
    GRAPH_InitSpriteHandler(&e->mainSprites);
    GRAPH_InitSpriteHandler(&e->overlaySprites);
    GRAPH_SetSprites(&e->mainSprites);
    LoadElements(e);
    e->shownPicture.clear();
    e->devicesUp = 1;
}

void StopDevices(Engine* e) {
    if (!e->devicesUp) return;
    Log(e->log, Info, "Shutting down graphics...success.");
    UnloadSceneGraphics(e);
    UnloadGlobalGraphics(e);
    // GRAPH_FreeSprites works on the set selected just before, so each set is selected in turn.
    GRAPH_SetSprites(&e->mainSprites);
    GRAPH_FreeSprites();
    GRAPH_SetSprites(&e->overlaySprites);
    GRAPH_FreeSprites();
    GRAPH_SetSprites(nullptr);
    GRAPH_Free();
    WIN_SetCursor(e->savedCursor);
    BeginLine(e->log, "Shutting down sound...");
    UnloadGlobalSounds(e);
    UnloadSceneSounds(e);
    BASS_Free();
    Log(e->log, Info, "success.");
    e->devicesUp = 0;
}
