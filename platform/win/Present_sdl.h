// Shows the graphics library's frames in an SDL window, scaled by the window's scaling
// mode (Display.h). The last frame stays on hand after the device stops, so the window
// can be redrawn while the game is inactive.
#pragma once
#include <cstdint>

#include "platform/win/Scaling.h"

struct SDL_Window;

// `frameSize` hears each frame size the device opens with, so the window can suit it.
void InstallSdlPresenter(SDL_Window* window, void (*frameSize)(int32_t width, int32_t height));
void RemoveSdlPresenter();

// Maps a window position to the back-buffer pixel shown there (clamped to the buffer).
void SdlPresenterToBackBuffer(int32_t* x, int32_t* y);

// Shows the last frame again at the window's present size and scaling; nothing before
// the first frame.
void SdlPresenterRedraw();

// A window system may drop what is drawn into a window it is still showing, moving or
// resizing, without telling: for a while after any change of the window, the kept
// frame is drawn again whenever the loop waits. SdlPresenterWindowChanged starts that
// while; SdlPresenterSettling answers how much of it is left, in milliseconds.
void SdlPresenterWindowChanged();
uint32_t SdlPresenterSettling();

// The size of the frames last shown; false before the device first started.
bool SdlPresenterFrameSize(int32_t* width, int32_t* height);
