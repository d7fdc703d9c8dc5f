#include "engine/Window.h"

#include "engine/DebugLog.h"
#include "engine/Engine.h"

// The window system joins here; until it does, the game cannot open a window and
// says so instead of pretending to have run.
int32_t Run(Engine* engine, void*, int32_t, int32_t, int32_t) {
    if (engine->running) {
        Log(engine->log, Error, "Attempt to run the engine while it is already active: failed.");
        return 0;
    }
    Log(engine->log, Error, "Could not create window.");
    WIN_MessageBox(nullptr, "Could not create window.", "Error", WIN_ICON_STOP);
    return 0;
}
