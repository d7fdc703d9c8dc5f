// The save screen (F5, the pad's Back) and the load screen (F7, Back again): eight slots
// with their pictures over the frozen game. While one is shown it takes every key,
// click and pad button, and the game does not tick.
#pragma once
#include <cstdint>
#include <vector>

struct Engine;

// Freezes the game and shows the screen (SLOT_SCREEN_SAVE or SLOT_SCREEN_LOAD): the
// frame as it is now, without the pointer or a note, is kept as the picture to save.
// The save screen chooses the first empty slot, else the oldest; the load screen the
// newest save. Refused, with a note, while a fade runs.
void OpenSlotScreen(Engine* engine, int32_t mode);

// Hides the screen and frees its pictures; the game goes on from where it froze.
void CloseSlotScreen(Engine* engine);

// Every input message while the screen is shown.
void SlotScreenInput(Engine* engine, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Draws the screen over the frame while it is shown.
void DrawSlotScreen(Engine* engine);

// The game's frame without the pointer, notes or screens, shrunk to a slot's picture,
// as PNG; empty when the devices are down. Leaves the back buffer cleared.
std::vector<uint8_t> GamePicture(Engine* engine);
