// The save screen (F5, the pad's Back) and the load screen (F7, Back again): the eight
// slots, and on the load screen the autosave first, with their pictures on a panel over
// the dimmed, frozen game. While one is shown it takes every key, click and pad button,
// and the game does not tick.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/graph/Graph.h"

struct Engine;

enum : int32_t { SLOT_SCREEN_NONE = 0, SLOT_SCREEN_SAVE = 1, SLOT_SCREEN_LOAD = 2 };
// The autosave and the eight slots.
constexpr int32_t SLOT_SCREEN_ENTRIES = 9;
constexpr int32_t SLOT_LABEL_LENGTH = 48;

// One entry as the screen shows it.
struct SlotScreenEntry {
    int32_t slot;    // 0: the autosave
    int32_t state;   // SlotState
    int64_t serial;  // the order the files were saved in
    int64_t savedAt; // and when, which tells apart serials that tie
    char name[SLOT_LABEL_LENGTH + 1];     // "Slot 3", "Autosave"
    char scene[SLOT_LABEL_LENGTH + 1];    // the scene's name, "empty", or why it cannot load
    char when[SLOT_LABEL_LENGTH + 1];     // the date and time saved, local
    char played[SLOT_LABEL_LENGTH + 1];   // "1 h 05 min", "--"
    char package[2 * SLOT_LABEL_LENGTH + 1];  // shown, never enforced
    Bitplane picture;  // in the display format, at its size on screen
};

// The screens' own record, made at their first use and kept with the engine.
struct SlotScreen {
    int32_t mode;      // SLOT_SCREEN_*
    int32_t count;     // entries listed
    int32_t chosen;    // 0..count-1
    int32_t asking;    // saving over a filled slot waits for Enter once more
    int32_t saving;    // "Saving..." is shown; the write follows its frame
    int32_t mouseX, mouseY;  // the screen's own pointer, in display pixels
    int32_t pointerTick, pointerFrame;  // the screen's own count through the pointer's images
    uint32_t sinceTick;      // the game's time since its last tick when it froze
    uint32_t revision;       // changes with everything the screen shows
    SlotScreenEntry entries[SLOT_SCREEN_ENTRIES];
    std::vector<uint8_t> frozen;  // the frozen frame's picture, as PNG, to save
};

// Freezes the game and shows the screen (SLOT_SCREEN_SAVE or SLOT_SCREEN_LOAD): the
// frame as it is now, without the pointer or a note, is kept as the picture to save.
// The save screen chooses the first empty slot, else the oldest; the load screen the
// newest of all nine. Refused, with a note, while a fade runs. A save shows "Saving..."
// on a frame presented before the write begins.
void OpenSlotScreen(Engine* engine, int32_t mode);

// Hides the screen and frees its pictures; the game goes on from where it froze.
void CloseSlotScreen(Engine* engine);

// The screen shown, or null; its mode, SLOT_SCREEN_NONE when none.
const SlotScreen* ShownSlotScreen(const Engine* engine);
int32_t SlotScreenMode(const Engine* engine);
// The entry chosen (0 when none is shown), and whether the screen asks before saving.
int32_t SlotScreenChoice(const Engine* engine);
bool SlotScreenAsking(const Engine* engine);

// In the player's words, as the screen shows them: "Save game" or "Load game"; the
// entry ("Slot 3, Office, 2023-11-14 22:13, 1 h 05 min", "Slot 3, empty"); the question
// or the help line below the slots.
const char* SlotScreenTitle(int32_t mode);
std::string SlotChoiceText(const Engine* engine, int32_t choice);
std::string SlotQuestionText(const Engine* engine);

// Where entry `choice`'s picture lies on the display, in display pixels; false when no
// screen lists it.
bool SlotPictureBox(const Engine* engine, int32_t choice, int32_t* x, int32_t* y, int32_t* width, int32_t* height);

// Every input message while the screen is shown.
void SlotScreenInput(Engine* engine, uint32_t message, uintptr_t wParam, intptr_t lParam);

// One step of the screen's own pointer animation; per tick while it is shown.
void SlotScreenTick(Engine* engine);

// Draws the screen over the frame while it is shown.
void DrawSlotScreen(Engine* engine);

// "1 h 05 min", "12 min" for the time played; "--" when it is not known (negative).
std::string PlayTimeText(int64_t ms);

// The game's frame without the pointer, notes or screens, shrunk to a slot's picture,
// as PNG; empty when the devices are down. Leaves the back buffer cleared.
std::vector<uint8_t> GamePicture(Engine* engine);
