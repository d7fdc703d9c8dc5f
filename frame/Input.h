// Input routing: every window message passes here first. Engine keys (quit, console),
// then either the game interface (pointer, buttons, hit tests) or the console.
#pragma once
#include <cstdint>

struct Engine;

// lParam of messages made by console output rather than by the user.
constexpr intptr_t CONSOLE_OUTPUT_MARK = 65535;
constexpr uint32_t CONSOLE_KEY = 123;  // F12

void HandleInput(Engine* engine, uint32_t message, uintptr_t wParam, intptr_t lParam);

// 1 when a mouse pointer exists and is shown.
int32_t PointerShown(const Engine* engine);

// Verbs and buttons show their highlighted frame while the pointer is over them.
void HighlightUnderPointer(Engine* engine);

// Raises the notification of the verb, else the button, under the pointer.
void ClickUnderPointer(Engine* engine, int32_t mode);

// ClickUnderPointer, then the inventory, then the active scene's objects; each stage
// runs whatever the earlier ones reported. Mode 0 is a move, else the button pressed.
void PointerHitTest(Engine* engine, int32_t mode);
