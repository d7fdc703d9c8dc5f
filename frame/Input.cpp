#include "frame/Input.h"

#include "command/Notify.h"
#include "console/Console.h"
#include "engine/Coordinates.h"
#include "engine/Engine.h"
#include "frame/Pointer.h"
#include "frame/PointerInput.h"
#include "frame/PointerKeys.h"
#include "frame/Reveal.h"
#include "platform/win/Win.h"
#include "save/Autosave.h"
#include "save/SlotScreen.h"

namespace {

// The quit key and the console key act on every key-down, whatever lParam holds.
void EngineKeys(Engine* e, uintptr_t key) {
    if (key == uintptr_t(uint32_t(e->quitKey))) {
        if (e->consoleShown) {
            e->consoleShown = 0;
            return;
        }
        // Taken before the question: content may answer it with a fade to black.
        const AutosaveCapture autosave = CaptureAutosave(e, AUTOSAVE_AT_END);
        if (SendNotification(e, TARGET_ENGINE, NOTIFY_QUIT_REQUEST, 0, 0)) {
            WriteAutosave(e, autosave);
            WIN_PostMessage(e->window, WM_CLOSE, 0, 0);
        }
    } else if (key == CONSOLE_KEY && e->debugFlag) {
        e->consoleShown = !e->consoleShown;
    }
}

int32_t ButtonOf(uint32_t message) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP: return BUTTON_LEFT;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP: return BUTTON_RIGHT;
        default: return BUTTON_MIDDLE;
    }
}

// A press that is the player's doing in the game, not the engine's keys.
bool Acts(const Engine* e, uint32_t message, uintptr_t wParam) {
    switch (message) {
        case WM_KEYDOWN:
            return wParam != uintptr_t(uint32_t(e->quitKey)) && !(wParam == CONSOLE_KEY && e->debugFlag);
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_PAD_BUTTONDOWN: return true;
        default: return false;
    }
}

void GameInput(Engine* e, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (Acts(e, message, wParam)) NoteActed(e);
    switch (message) {
        case WM_MOUSEMOVE: {
            if (!PointerShown(e)) return;
            const uint32_t packed = uint32_t(lParam);
            const int32_t x = ToVirtualX(e, int32_t(packed & 0xFFFF)), y = ToVirtualY(e, int32_t(packed >> 16));
            MovePointer(e, x, y);
            HighlightUnderPointer(e);
            return;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            if (!PointerShown(e)) return;
            SendNotification(e, e->mousePointer->id, NOTIFY_MOUSE_BUTTON, ButtonOf(message), 1);
            PointerHitTest(e, ButtonOf(message));
            return;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            if (PointerShown(e)) SendNotification(e, e->mousePointer->id, NOTIFY_MOUSE_BUTTON, ButtonOf(message), 0);
            return;
        default:
            // Only keys that nothing else here claims: the hot-spot key, playing without
            // a mouse.
            if (!RevealInput(e, message, wParam)) PointerKeyInput(e, message, wParam, lParam);
            return;
    }
}

// F5 and F7 are the engine's: the console keeps them from the screens, and they never
// reach the game.
bool SlotKeys(Engine* e, uint32_t message, uintptr_t wParam) {
    const bool save = (message == WM_KEYDOWN && wParam == VK_F5) || (message == WM_PAD_BUTTONDOWN && wParam == PAD_BACK);
    const bool load = message == WM_KEYDOWN && wParam == VK_F7;
    if (!save && !load) return false;
    if (!e->consoleShown) OpenSlotScreen(e, save ? SLOT_SCREEN_SAVE : SLOT_SCREEN_LOAD);
    // F5 and F7 count as handled even when the open console keeps the screen away; the pad button
    // is then passed on.
    return message == WM_KEYDOWN || !e->consoleShown;
}

}  // namespace

void HandleInput(Engine* e, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    ReleasePointerKeys(e, message, wParam, lParam);
    ReleaseReveal(e, message, wParam);
    if (e->messageBoxShown) return;
    // While a save or load screen is shown, every input is its own: Escape closes it.
    // The console's own output is no input: it goes on to the console's text.
    if (SlotScreenMode(e) && lParam != CONSOLE_OUTPUT_MARK) {
        SlotScreenInput(e, message, wParam, lParam);
        return;
    }
    if (lParam != CONSOLE_OUTPUT_MARK && SlotKeys(e, message, wParam)) return;
    if (message == WM_KEYDOWN) EngineKeys(e, wParam);
    if (!e->consoleShown && lParam != CONSOLE_OUTPUT_MARK) {
        GameInput(e, message, wParam, lParam);
        return;
    }
    if (message == WM_KEYDOWN)
        ConsoleKey(e, uint32_t(wParam), lParam == CONSOLE_OUTPUT_MARK);
    else if (message == WM_CHAR)
        ConsoleCharacter(e, uint32_t(wParam));
}
