// The autosave: the game kept, beside the eight slots, when the run ends (the quit key
// once content has agreed, the console's "shutdown", the system's close) and when the
// window loses activation or the page is hidden. It shows nothing on screen, and it is
// written only when the player has done something since the run started or since the
// last autosave, so that starting and quitting at once keeps an earlier run's.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "save/SaveFile.h"

struct Engine;

enum : int32_t {
    AUTOSAVE_AT_END = 0,   // the run ends: taken whatever is shown
    AUTOSAVE_AT_HIDE = 1,  // activation lost: none in a fade, on a slot screen, in the console,
                           // behind a message box
};

// The picture and the state taken now, to be numbered and written later.
struct AutosaveCapture {
    bool taken = false;
    SaveFile file;  // its state empty when the game was past what a save holds
    std::string why;
};

// Takes the autosave now, unless it is off, nothing was done since the last, or (at
// AUTOSAVE_AT_HIDE) a fade, a slot screen, the console or a message box is shown; then
// `taken` is false.
AutosaveCapture CaptureAutosave(Engine* engine, int32_t when);

// Numbers what was taken after the other files and writes it (durably, as a slot is
// written), and logs it; nothing when nothing was taken. Once written, only a new press
// is worth another autosave; one that failed is tried again at the next chance.
bool WriteAutosave(Engine* engine, const AutosaveCapture& capture);

// The same capture and write as on a loss of activation, at once: for a system that
// hides the program without a window message (the browser's page).
bool AutosaveOnHide(Engine* engine);

// A press that reached the game: there is something new to keep.
void NoteActed(Engine* engine);
