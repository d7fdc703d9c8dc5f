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

// The state now; `sinceTick` is the time since the last game tick to keep.
std::vector<uint8_t> CaptureState(const Engine* engine, uint32_t sinceTick);

// Puts the state back without a notification: elements the save lacks are deleted, the
// active scene's images change as an activation changes them, and every sprite shows
// what it showed. False, with nothing changed and the reason in `why`, when the bytes
// are damaged or name an element that this game does not have.
bool RestoreState(Engine* engine, const uint8_t* bytes, size_t size, std::string* why);
