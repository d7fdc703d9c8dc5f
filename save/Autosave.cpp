#include "save/Autosave.h"

#include "command/Command.h"
#include "engine/Coordinates.h"
#include "engine/Engine.h"
#include "platform/win/Win.h"
#include "save/SlotScreen.h"
#include "save/Slots.h"

AutosaveCapture CaptureAutosave(Engine* e, int32_t when) {
    AutosaveCapture capture;
    if (e->play.autosaveOff || !e->play.actedSinceAutosave || !e->devicesUp) return capture;
    const SlotScreen* screen = ShownSlotScreen(e);
    // Behind a message box the game waits inside a command, as a loss of activation
    // there finds it, and keeps nothing.
    if (when == AUTOSAVE_AT_HIDE && (FadeRunning() || screen || e->consoleShown || e->messageBoxShown))
        return capture;
    // Behind a slot screen the game froze when it opened; its time since the tick is kept.
    const uint32_t sinceTick = screen ? screen->sinceTick : uint32_t(TimeSince(WIN_GetTime(), e->lastTickTime));
    capture.taken = true;
    capture.file = CaptureGame(e, GamePicture(e), sinceTick, &capture.why);
    return capture;
}

bool WriteAutosave(Engine* e, const AutosaveCapture& capture) {
    if (!capture.taken) return false;
    // Only a kept game is paid for: one that could not be written is still owed.
    const bool written = WriteGame(e, AUTOSAVE_SLOT, capture.file, capture.why);
    if (written) e->play.actedSinceAutosave = 0;
    return written;
}

bool AutosaveOnHide(Engine* e) { return e && WriteAutosave(e, CaptureAutosave(e, AUTOSAVE_AT_HIDE)); }

void NoteActed(Engine* e) { e->play.actedSinceAutosave = 1; }
