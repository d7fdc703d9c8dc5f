/*
 * Runs the screen on which the player picks a slot to save the game in or load it from. Opening it
 * notes how far the game was into its tick, takes a picture of the game when saving, reads the
 * slots and picks a starting one. Keys, pad and mouse then move the choice, act on it or back out,
 * and DrawSlotScreen paints the result. Everything shares the one SlotScreen in e->play.slots,
 * whose mode is SLOT_SCREEN_NONE while the screen is closed. Saving and loading start only after
 * CloseSlotScreen has freed the pictures and set the tick time back.
 */
#include "save/SlotScreen.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "command/Command.h"
#include "console/Console.h"
#include "engine/Coordinates.h"
#include "engine/Engine.h"
#include "engine/Text.h"
#include "engine/graph/Graph.h"
#include "frame/Layers.h"
#include "frame/Notice.h"
#include "frame/Pointer.h"
#include "platform/win/Win.h"
#include "save/Slots.h"

namespace {

// Four slots a row, two rows, under a title row; a help row below.
constexpr int32_t kColumns = 4;
constexpr int32_t kCell = 8;  // the console font's cell
constexpr int32_t kTop = 24;
// Under each picture come a gap of 4 and two label lines of 8, which use 20 of the extra 32; the
// other 12 part the rows.
constexpr int32_t kRowHeight = SAVE_PICTURE_HEIGHT + 4 * kCell;
constexpr int32_t kNoteMs = 3000;

SlotScreen& S(Engine* e) { return e->play.slots; }

int32_t SlotX(int32_t index) { return (index % kColumns) * SAVE_PICTURE_WIDTH; }
int32_t SlotY(int32_t index) { return kTop + (index / kColumns) * kRowHeight; }

void Changed(Engine* e) { ++S(e).revision; }

// Runs on closing and again when the next opening lists the slots, so GRAPH_FreeBitplane must
// accept planes it has already freed.
void FreePictures(SlotScreen& s) {
    for (Bitplane& picture : s.pictures) GRAPH_FreeBitplane(&picture);
}

// Reads every slot: its state, labels and picture.
void ListSlots(Engine* e) {
    SlotScreen& s = S(e);
    FreePictures(s);
    for (int32_t i = 0; i < SLOT_SCREEN_SLOTS; ++i) {
        // Slots are numbered from 1, the screen's arrays from 0.
        const SlotEntry entry = ReadSlot(e, i + 1);
        s.states[i] = entry.state;
        s.serial[i] = entry.file.info.serial;
        s.savedAt[i] = entry.file.info.savedAt;
        // Stays empty for an empty slot, for a date of zero or less and when localtime_r fails.
        char when[32] = "";
        const time_t at = time_t(entry.file.info.savedAt);
        struct tm local {};
        if (entry.state != SLOT_EMPTY && entry.file.info.savedAt > 0 && localtime_r(&at, &local))
            std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
        const std::string first = std::to_string(i + 1) + " " + entry.file.info.sceneName;
        CopyText(s.labels[i][0], entry.state == SLOT_EMPTY ? (std::to_string(i + 1) + " empty").c_str() : first.c_str(),
                 SLOT_LABEL_LENGTH);
        // A slot that is neither ready nor empty shows its state here in place of the date.
        CopyText(s.labels[i][1], entry.state == SLOT_READY || entry.state == SLOT_EMPTY ? when : SlotStateText(entry.state),
                 SLOT_LABEL_LENGTH);
        // An empty string makes DrawSlotScreen leave out the "Made with" row.
        const std::string package = entry.state == SLOT_EMPTY                    ? std::string()
                                    : entry.file.info.package == PackageIdentity(e) ? "this package"
                                                                                  : entry.file.info.package;
        CopyText(s.packages[i], package.c_str(), 2 * SLOT_LABEL_LENGTH);
        GRAPH_LoadPngBitplane(entry.file.picture.data(), entry.file.picture.size(), &s.pictures[i],
                              e->displayMode.depth);
    }
}

// Slot a was saved after slot b: by serial, and by date where serials tie.
bool Newer(const SlotScreen& s, int32_t a, int32_t b) {
    return s.serial[a] != s.serial[b] ? s.serial[a] > s.serial[b] : s.savedAt[a] > s.savedAt[b];
}

// Saving starts on the first empty slot, or on the oldest save when all are taken; loading starts
// on the newest ready save, or on index 0 when none is ready. With serials 5, 3 and 9 in the first
// three slots and higher ones after them, saving picks index 1, because Newer(best, i) moves best
// to the older save.
int32_t FirstChoice(const SlotScreen& s, int32_t mode) {
    int32_t best = -1;
    for (int32_t i = 0; i < SLOT_SCREEN_SLOTS; ++i) {
        if (mode == SLOT_SCREEN_SAVE) {
            if (s.states[i] == SLOT_EMPTY) return i;
            if (best < 0 || Newer(s, best, i)) best = i;
        } else if (s.states[i] == SLOT_READY && (best < 0 || Newer(s, i, best))) {
            best = i;
        }
    }
    return best < 0 ? 0 : best;
}

void Note(Engine* e, const std::string& text) { ShowNotice(e, {text.c_str()}, kNoteMs); }

void Choose(Engine* e, int32_t index) {
    SlotScreen& s = S(e);
    // The second addition keeps a negative index in range, as % keeps the sign in C++. With eight
    // slots, left from 0 gives -1 and lands on 7, and up from 2 gives -2 and lands on 6, in the
    // same column.
    const int32_t chosen = (index % SLOT_SCREEN_SLOTS + SLOT_SCREEN_SLOTS) % SLOT_SCREEN_SLOTS;
    // Choosing the same slot again while a question is open does go on, and drops the question.
    if (chosen == s.chosen && !s.asking) return;
    s.chosen = chosen;
    s.asking = 0;
    Changed(e);
}

void Act(Engine* e) {
    SlotScreen& s = S(e);
    const int32_t slot = s.chosen + 1;
    if (s.mode == SLOT_SCREEN_SAVE) {
        // A slot in use takes two calls: the first only raises the question, the second finds
        // asking set and saves.
        if (s.states[s.chosen] != SLOT_EMPTY && !s.asking) {
            s.asking = 1;
            Changed(e);
            return;
        }
        // Copied before closing, because CloseSlotScreen clears frozen.
        const std::vector<uint8_t> picture = s.frozen;
        const uint32_t sinceTick = s.sinceTick;
        CloseSlotScreen(e);
        std::string why;
        Note(e, SaveGameToSlot(e, slot, picture, sinceTick, &why) ? "Saved to slot " + std::to_string(slot)
                                                                  : "The game could not be saved: " + why);
        return;
    }
    if (s.states[s.chosen] != SLOT_READY) {
        Note(e, s.states[s.chosen] == SLOT_EMPTY ? "Nothing to load in that slot" : "That save cannot be loaded");
        return;
    }
    // Closing writes lastTickTime, so it has to come before the load or it would overwrite the
    // time in the loaded game.
    CloseSlotScreen(e);
    Note(e, LoadGameFromSlot(e, slot) ? "Loaded slot " + std::to_string(slot) : std::string("The game could not be loaded"));
}

// Escape, B, a right click: a question goes away first, then the screen.
void Back(Engine* e) {
    if (S(e).asking) {
        S(e).asking = 0;
        Changed(e);
        return;
    }
    CloseSlotScreen(e);
}

// Closing puts lastTickTime back first, so the reopened screen measures the same time since the
// tick and not the time spent on the screen.
void Switch(Engine* e, int32_t mode) {
    CloseSlotScreen(e);
    OpenSlotScreen(e, mode);
}

// The box takes in the picture and the 16 below it; the rest of the row height belongs to no slot
// and gives -1.
int32_t SlotAt(int32_t x, int32_t y) {
    for (int32_t i = 0; i < SLOT_SCREEN_SLOTS; ++i)
        if (InsideBox(x, y, SlotX(i), SlotY(i), SAVE_PICTURE_WIDTH, SAVE_PICTURE_HEIGHT + 2 * kCell)) return i;
    return -1;
}

void Key(Engine* e, uintptr_t key) {
    SlotScreen& s = S(e);
    switch (key) {
        case VK_ESCAPE: Back(e); break;
        case VK_RETURN:
        case VK_SPACE: Act(e); break;
        case VK_LEFT: Choose(e, s.chosen - 1); break;
        case VK_RIGHT: Choose(e, s.chosen + 1); break;
        case VK_UP: Choose(e, s.chosen - kColumns); break;
        case VK_DOWN: Choose(e, s.chosen + kColumns); break;
        case VK_TAB: Choose(e, s.chosen + (e->play.keys.shift ? -1 : 1)); break;
        case VK_SHIFT: e->play.keys.shift = 1; break;
        default: break;
    }
}

void PadButton(Engine* e, uintptr_t button) {
    SlotScreen& s = S(e);
    switch (button) {
        case PAD_A: Act(e); break;
        case PAD_B: Back(e); break;
        case PAD_BACK: Switch(e, s.mode == SLOT_SCREEN_SAVE ? SLOT_SCREEN_LOAD : SLOT_SCREEN_SAVE); break;
        case PAD_LEFT: Choose(e, s.chosen - 1); break;
        case PAD_RIGHT:
        case PAD_RIGHT_SHOULDER: Choose(e, s.chosen + 1); break;
        case PAD_LEFT_SHOULDER: Choose(e, s.chosen - 1); break;
        case PAD_UP: Choose(e, s.chosen - kColumns); break;
        case PAD_DOWN: Choose(e, s.chosen + kColumns); break;
        default: break;
    }
}

// Fills exactly `width` cells, padding short text with spaces and cutting long text. The start is
// in virtual coordinates, but the cells advance by 8 display pixels.
void Row(Engine* e, int32_t x, int32_t y, const char* text, int32_t width) {
    const GraphFont* font = ConsoleFont();
    const int32_t length = int32_t(std::strlen(text));
    for (int32_t c = 0; c < width; ++c)
        GRAPH_CharOut(font, ToDisplayX(e, x) + kCell * c, ToDisplayY(e, y), c < length ? uint8_t(text[c]) : ' ');
}

// The bars lie inside the box, so the mark does not spill onto the neighbouring picture, which
// starts right where this one ends.
void Frame(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color) {
    GRAPH_FillBox(x, y, w, 2, color);
    GRAPH_FillBox(x, y + h - 2, w, 2, color);
    GRAPH_FillBox(x, y, 2, h, color);
    GRAPH_FillBox(x + w - 2, y, 2, h, color);
}

}  // namespace

void OpenSlotScreen(Engine* e, int32_t mode) {
    if (FadeRunning()) {
        Note(e, "Not while the picture fades");
        return;
    }
    if (!e->devicesUp) return;
    SlotScreen& s = S(e);
    // Measured before the picture and the slot files take up time. With the last tick at 1000 and
    // opening at 1030 this keeps 30; closing at 9000 sets lastTickTime to 8970, so the game again
    // stands 30 into its tick.
    s.sinceTick = uint32_t(TimeSince(WIN_GetTime(), e->lastTickTime));
    if (mode == SLOT_SCREEN_SAVE) s.frozen = GamePicture(e);
    ListSlots(e);
    s.mode = mode;
    s.asking = 0;
    s.chosen = FirstChoice(s, mode);
    // The screen's pointer starts where the game's is; without one it keeps its last place.
    if (e->mousePointer) {
        s.mouseX = e->mousePointer->x;
        s.mouseY = e->mousePointer->y;
    }
    Changed(e);
}

void CloseSlotScreen(Engine* e) {
    SlotScreen& s = S(e);
    // Without this check, a call on a closed screen would move lastTickTime by an old sinceTick.
    if (!s.mode) return;
    FreePictures(s);
    s.mode = SLOT_SCREEN_NONE;
    s.asking = 0;
    s.frozen.clear();
    // The game goes on from the moment it froze: the time shown meanwhile is not owed.
    e->lastTickTime = WIN_GetTime() - s.sinceTick;
    Changed(e);
}

void SlotScreenInput(Engine* e, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    SlotScreen& s = S(e);
    switch (message) {
        case WM_KEYDOWN: Key(e, wParam); return;
        case WM_KEYUP:
            if (wParam == VK_SHIFT) e->play.keys.shift = 0;
            return;
        case WM_PAD_BUTTONDOWN: PadButton(e, wParam); return;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN: {
            const uint32_t packed = uint32_t(lParam);
            s.mouseX = ToVirtualX(e, int32_t(packed & 0xFFFF));
            s.mouseY = ToVirtualY(e, int32_t(packed >> 16));
            // Needed even when no slot is under the pointer, since the pointer itself is drawn by
            // this screen.
            Changed(e);
            const int32_t under = SlotAt(s.mouseX, s.mouseY);
            // Moving within the chosen slot leaves an open question alone, while moving to another
            // slot drops it. A click always goes through Choose, so clicking a used slot again
            // when saving asks anew; the answer comes from Enter, Space or A.
            if (under >= 0 && (under != s.chosen || message == WM_LBUTTONDOWN)) Choose(e, under);
            if (under >= 0 && message == WM_LBUTTONDOWN) Act(e);
            return;
        }
        case WM_RBUTTONDOWN: Back(e); return;
        default: return;
    }
}

void DrawSlotScreen(Engine* e) {
    const SlotScreen& s = S(e);
    if (!s.mode) return;
    GRAPH_GetBackBuffer();
    const uint32_t black = GRAPH_MakeColor(0, 0, 0), grey = GRAPH_MakeColor(48, 48, 48);
    const uint32_t mark = GRAPH_MakeColor(255, 200, 0), white = GRAPH_MakeColor(255, 255, 255);
    // Reaches 24 below the last row of slots, enough for the help row and the package row under
    // it.
    GRAPH_FillBox(0, 0, ToDisplayX(e, kColumns * SAVE_PICTURE_WIDTH), ToDisplayY(e, SlotY(kColumns * 2) + 3 * kCell),
                  black);
    Row(e, 0, kCell, s.mode == SLOT_SCREEN_SAVE ? " Save the game" : " Load a game", 40);
    for (int32_t i = 0; i < SLOT_SCREEN_SLOTS; ++i) {
        const int32_t x = ToDisplayX(e, SlotX(i)), y = ToDisplayY(e, SlotY(i));
        if (s.pictures[i].pixels)
            GRAPH_BltBitplane(&s.pictures[i], x, y);
        else
            GRAPH_FillBox(x + 2, y + 2, SAVE_PICTURE_WIDTH - 4, SAVE_PICTURE_HEIGHT - 4, grey);
        if (i == s.chosen) Frame(x, y, SAVE_PICTURE_WIDTH, SAVE_PICTURE_HEIGHT, mark);
        Row(e, SlotX(i), SlotY(i) + SAVE_PICTURE_HEIGHT + 4, s.labels[i][0], SLOT_LABEL_LENGTH);
        Row(e, SlotX(i), SlotY(i) + SAVE_PICTURE_HEIGHT + 4 + kCell, s.labels[i][1], SLOT_LABEL_LENGTH);
    }
    // Only Act sets asking, and only when saving, so this text never shows on the load screen.
    const char* help = s.asking                    ? " Save over this slot? Enter: yes  Escape: no"
                       : s.mode == SLOT_SCREEN_SAVE ? " Enter: save  Escape: back  Back: load"
                                                    : " Enter: load  Escape: back  Back: save";
    Row(e, 0, SlotY(kColumns * 2), help, 60);
    if (s.mode == SLOT_SCREEN_LOAD && s.packages[s.chosen][0])
        Row(e, 0, SlotY(kColumns * 2) + kCell, (std::string(" Made with ") + s.packages[s.chosen]).c_str(), 60);
    // The screen's own pointer: the game's stays where the game froze.
    const int32_t px = ToDisplayX(e, s.mouseX), py = ToDisplayY(e, s.mouseY);
    GRAPH_FillBox(px, py, 2, 10, white);
    GRAPH_FillBox(px, py, 10, 2, white);
    GRAPH_ReleaseBackBuffer();
}

// Draws the game afresh, shrinks the back buffer to a PNG, then blacks the buffer so that those
// layers do not stay in it. The result is empty when the devices are down.
std::vector<uint8_t> GamePicture(Engine* e) {
    std::vector<uint8_t> png;
    if (!e->devicesUp) return png;
    DrawGameLayers(e);
    GRAPH_BackBufferThumbnailPng(SAVE_PICTURE_WIDTH, SAVE_PICTURE_HEIGHT, &png);
    GRAPH_GetBackBuffer();
    GRAPH_FillBox(0, 0, e->displayMode.width, e->displayMode.height, GRAPH_MakeColor(0, 0, 0));
    GRAPH_ReleaseBackBuffer();
    return png;
}
