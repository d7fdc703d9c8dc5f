// The engine's state as content's commands can change it, for every element kind, as
// bytes: which elements exist, the active scene, every element's flags, places,
// animation and hover, the sentence, the fonts' palettes, the timed texts, the pointer,
// the time since the last tick and the content's own values.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/Engine.h"

// Content declares, once at set-up, its save-format version and the values of its own
// that saved games keep. A save made under another version is not loaded.
void DeclareSavedState(Engine* engine, int32_t contentVersion, std::initializer_list<SavedValue> values);

// The longest timed text or saved value's name a state keeps, the largest state and the
// most records: a game past any is refused when saving, never written unreadable.
constexpr size_t SAVE_MAX_TEXT = 65536;
constexpr size_t SAVE_MAX_STATE_BYTES = 3 << 20;
// The most records the state's lists hold together (buttons, icons, fonts, timed texts,
// scenes, objects, carried items, saved values): what a hostile file can make a reader
// keep in memory.
constexpr uint32_t SAVE_MAX_RECORDS = 16384;

// The state now; `sinceTick` is the time since the last game tick to keep (at most one
// tick). Empty, with the reason in `why`, when it is past the limits above.
std::vector<uint8_t> CaptureState(const Engine* engine, uint32_t sinceTick, std::string* why = nullptr);

// A state saved by an earlier format version (SaveFile.h) in today's form; false when
// there is no way from that version.
bool MigrateState(uint32_t fromVersion, std::vector<uint8_t>* state);

// The state would load into this game: RestoreState's checks, with nothing changed.
bool CheckState(const Engine* engine, const uint8_t* bytes, size_t size, std::string* why);

// Puts the state back without a notification: elements the save lacks are deleted, the
// active scene's images change as an activation changes them, and every sprite shows
// what it showed. False, with nothing changed and the reason in `why`, when the bytes
// are damaged or name an element that this game does not have.
bool RestoreState(Engine* engine, const uint8_t* bytes, size_t size, std::string* why);
