// Playing without a mouse: arrow keys, the d-pad and the left stick move the pointer,
// Enter, Space and pad A click left, Backspace and pad B click right, Tab, Shift+Tab
// and the shoulder buttons jump to the next or previous target, Start shows the
// controls. Everything becomes the window's own mouse messages, posted to its queue,
// so the pointer, the hit tests and the notifications are exactly the mouse's.
#pragma once
#include <cstdint>

struct Engine;

// Pointer speed of keys and the d-pad: virtual pixels per tick, from first held to
// after KEY_RAMP_MS of holding; the stick's full deflection gives the top speed.
constexpr int32_t KEY_SPEED_START = 2;
constexpr int32_t KEY_SPEED_TOP = 12;
constexpr int32_t KEY_RAMP_MS = 500;
constexpr int32_t STICK_DEAD_ZONE = 8000;

// A key-down or gamepad message for the game interface (console hidden, no message
// box); true when it was one of the pointer controls.
bool PointerKeyInput(Engine* engine, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Key and button releases, a stick back in its dead zone, and losing activation, in
// every state: a key or stick let go while the console was up must not keep the
// pointer moving. Also counts the posted pointer moves as input handles them.
void ReleasePointerKeys(Engine* engine, uint32_t message, uintptr_t wParam, intptr_t lParam);

// One game tick: moves the pointer by the held directions and the stick.
void MovePointerByKeys(Engine* engine);

// Posts the mouse move that puts the pointer at the virtual position (x, y).
void PostPointerMove(Engine* engine, int32_t x, int32_t y);
