// The player's eight save slots and the autosave: files "slot1.sav" to "slot8.sav" and
// "autosave.sav" in the "saves" folder of the player's data. Saving and loading through
// them, as the screens, the console and the autosave do.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "save/SaveFile.h"

struct Engine;

constexpr int32_t SAVE_SLOT_COUNT = 8;
// The autosave's number where a slot's is taken: its file, its entry, NOTIFY_GAME_LOADED.
constexpr int32_t AUTOSAVE_SLOT = 0;
// The thumbnail each slot keeps of the frame it was saved from.
constexpr int32_t SAVE_PICTURE_WIDTH = 160, SAVE_PICTURE_HEIGHT = 120;

enum SlotState : int32_t {
    SLOT_EMPTY = 0,
    SLOT_READY = 1,          // loads
    SLOT_DAMAGED = 2,        // cut, changed, empty, unreadable
    SLOT_NEWER = 3,          // from a later version of the game
    SLOT_OTHER_CONTENT = 4,  // another game, or another save-format version of this one
};

struct SlotEntry {
    int32_t state = SLOT_EMPTY;
    SaveFile file;  // the info and picture read; the state only when ready
    std::string why;  // what keeps it from loading, for the log
};

// The package the game runs on, in words: its resources' count and a checksum of its
// directory ("folder" without a package).
std::string PackageIdentity(const Engine* engine);

// The slot's file (1..8; AUTOSAVE_SLOT the autosave's).
std::string SlotPath(int32_t slot);

// What the slot (or the autosave) holds, read and checked as a load would check it (an earlier format's
// state migrated); its picture only when its header says a slot's size. Never fails.
SlotEntry ReadSlot(const Engine* engine, int32_t slot);

// The slot's state in the player's words: "empty", "damaged", "newer version",
// "other game"; empty for a ready slot.
const char* SlotStateText(int32_t state);

// Saves the game into the slot (1..8) with the picture given (PNG) and the state now,
// `sinceTick` after the last tick. False when the slot is no slot, the state is past
// what a save holds, or the file cannot be written; the log says why, `note` says it in
// a player's words ("disk full", "read-only", "in use", "too large", "failed"), and the
// slot's old save stays as it was.
bool SaveGameToSlot(Engine* engine, int32_t slot, const std::vector<uint8_t>& picture, uint32_t sinceTick,
                    std::string* note = nullptr);

// The game now as a save keeps it: its info but the serial, the picture given, the state
// `sinceTick` after the last tick, the time played. The state is empty, with the reason
// in `why`, past what a save holds.
SaveFile CaptureGame(Engine* engine, const std::vector<uint8_t>& picture, uint32_t sinceTick, std::string* why);
// Numbers what CaptureGame took after all nine files and writes it into the slot (or
// the autosave) as SaveGameToSlot does.
bool WriteGame(Engine* engine, int32_t slot, SaveFile file, const std::string& why, std::string* note = nullptr);

// Loads the slot's save (or the autosave), then raises NOTIFY_GAME_LOADED (p1 the slot,
// 0 for the autosave); the time played is the save's. False, with the
// game unchanged and the log saying why, when the slot is no slot, holds nothing
// loadable, or names an element the game does not have.
bool LoadGameFromSlot(Engine* engine, int32_t slot);
