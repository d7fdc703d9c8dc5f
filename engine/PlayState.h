// What the engine keeps for playing without a mouse and for its own short on-screen
// notes: held pointer keys, the gamepad's stick, the last target jumped to, the note
// shown and a screenshot waiting for the next frame.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/graph/Graph.h"

// Keyboard and gamepad pointer control.
struct PointerKeys {
    uint32_t heldMoves;    // one bit per held direction key or d-pad button
    uint32_t tappedMoves;  // directions pressed since the last tick, so a tap moves too
    uint32_t heldClicks;   // click keys and buttons held, so repeats click once
    int32_t shift;         // a Shift key is held
    int32_t heldTicks;     // ticks since a direction was first held
    int32_t stickX, stickY;        // the left stick, -32768..32767
    int32_t stickRestX, stickRestY;  // sub-pixel remainders of stick motion, in 1/32768 px
    int32_t target;        // 1 + index of the last target jumped to; 0 for none
    int32_t queuedMoves;   // pointer moves these keys posted that input has not yet handled
    int32_t queuedX, queuedY;  // where the last of them puts the pointer
};

constexpr int32_t NOTICE_LENGTH = 40;
constexpr int32_t NOTICE_ROWS = 4;

// A short text drawn over the frame until `until`.
struct Notice {
    char text[NOTICE_ROWS][NOTICE_LENGTH + 1];
    int32_t rows;
    uint32_t until;
    int32_t shown;
};

enum : int32_t { SLOT_SCREEN_NONE = 0, SLOT_SCREEN_SAVE = 1, SLOT_SCREEN_LOAD = 2 };
constexpr int32_t SLOT_SCREEN_SLOTS = 8;
constexpr int32_t SLOT_LABEL_LENGTH = 20;

// The save and load screens, over the frozen game.
struct SlotScreen {
    int32_t mode;      // SLOT_SCREEN_*
    int32_t chosen;    // 0..7
    int32_t asking;    // saving over a filled slot waits for Enter once more
    int32_t mouseX, mouseY;  // the screen's own pointer, in virtual pixels
    uint32_t sinceTick;      // the game's time since its last tick when it froze
    uint32_t revision;       // changes with everything the screen shows
    int32_t states[SLOT_SCREEN_SLOTS];  // SlotState
    int64_t serial[SLOT_SCREEN_SLOTS];  // the order the slots were saved in
    int64_t savedAt[SLOT_SCREEN_SLOTS]; // and when, which tells apart serials that tie
    char labels[SLOT_SCREEN_SLOTS][2][SLOT_LABEL_LENGTH + 1];
    char packages[SLOT_SCREEN_SLOTS][2 * SLOT_LABEL_LENGTH + 1];  // shown, never enforced
    Bitplane pictures[SLOT_SCREEN_SLOTS];  // the slots' pictures in the display format
    std::vector<uint8_t> frozen;           // the frozen frame's picture, as PNG, to save
};

struct PlayState {
    PointerKeys keys;
    Notice notice;
    int32_t screenshotRequested;
    SlotScreen slots;
};
