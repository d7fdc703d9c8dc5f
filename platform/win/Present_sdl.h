// Shows the graphics library's frames in an SDL window: the back buffer scaled with its
// aspect ratio kept (whole multiples where they fit, letterbox bars otherwise).
#pragma once
#include <cstdint>

struct SDL_Window;

void InstallSdlPresenter(SDL_Window* window);
void RemoveSdlPresenter();

// Maps a window position to the back-buffer pixel shown there (clamped to the buffer).
void SdlPresenterToBackBuffer(int32_t* x, int32_t* y);

// Where a back buffer of bw x bh lands in a window of ww x wh: whole multiples when the
// buffer fits at least once, else the largest aspect-keeping fit; centred.
struct PresentRect {
    int32_t x, y, w, h;
};
PresentRect FitBackBuffer(int32_t bw, int32_t bh, int32_t ww, int32_t wh);
