// Input routing: every window message passes here first. Engine keys (quit, console),
// then either the game interface (pointer, buttons, hit tests) or the console.
#pragma once
#include <cstdint>

struct Engine;

// lParam of messages made by console output rather than by the user.
constexpr intptr_t CONSOLE_OUTPUT_MARK = 65535;
constexpr uint32_t CONSOLE_KEY = 123;  // F12

void HandleInput(Engine* engine, uint32_t message, uintptr_t wParam, intptr_t lParam);
