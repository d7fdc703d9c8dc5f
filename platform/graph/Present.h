// The one seam between the graphics library and the window system: the device opens
// on a window, finished frames are shown, and the desktop's size is asked for. The
// window layer installs its presenter; without one, frames stay in memory.
#pragma once
#include <cstdint>

#include "engine/graph/Graph.h"

struct GraphPresenter {
    // Prepares the window to show frames of the mode; GRAPH_OK or an error code
    // (GRAPH_ERROR_NOT_NOW while the window cannot take a device).
    int32_t (*open)(WindowHandle window, const DisplayMode& mode);
    // Shows one finished frame; `pixels` are the back buffer's rows.
    void (*show)(const uint8_t* pixels, int32_t pitch, const DisplayMode& mode);
    void (*close)();
    void (*desktopSize)(int32_t* width, int32_t* height);
};

// Null restores the in-memory presenter (desktop 1024x768).
void GRAPH_SetPresenter(const GraphPresenter* presenter);
