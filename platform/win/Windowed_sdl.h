// The SDL window's modes, inside the SDL backend: the flags it is made with, the
// system keys, keeping the picture on screen through size changes and exposure.
#pragma once
#include <SDL.h>

#include <cstdint>

// Flags for SDL_CreateWindow under the present options, with the position and size.
Uint32 WindowedCreateFlags();
void WindowedPlacement(int32_t* x, int32_t* y, int32_t* width, int32_t* height);

// The window made (null: gone). Grab and the window's mode follow the options.
void WindowedAttach(SDL_Window* window);

// A key-down: true when it was a system key, acted on and not to be posted.
bool WindowedSystemKey(const SDL_KeyboardEvent& key);
// True for the one text event that follows a system key (Alt+S types "s").
bool WindowedSwallowText();

// Window events that need the picture again: exposure and size changes.
void WindowedWindowEvent(const SDL_WindowEvent& event);

// The device knows its frame size: a window that still has its first size takes the
// size that suits the frame.
void WindowedFrameSize(int32_t width, int32_t height);
