/*
 * Works out the options that follow a system key on a copy; applying them is left to the caller.
 */
#include "platform/win/Display.h"

WindowOptions OptionsAfterSystemKey(WindowOptions o, int32_t key) {
    switch (key) {
        case SYSTEM_KEY_WINDOW: o.windowed = !o.windowed; break;
        // Steps 0, 1, 2 and back to 0; a value out of range also becomes 0.
        case SYSTEM_KEY_SCALING: o.scaling = o.scaling >= 0 && o.scaling < SCALING_MODES - 1 ? o.scaling + 1 : 0; break;
        case SYSTEM_KEY_GRAB: o.grab = !o.grab; break;
        default: break;
    }
    return o;
}
