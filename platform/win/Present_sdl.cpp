#include "platform/win/Present_sdl.h"

#include <SDL.h>

#include <algorithm>

#include "platform/graph/Present.h"

namespace {

struct Presenter {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    DisplayMode mode{};
    PresentRect rect{};
};

Presenter p;

int32_t Open(WindowHandle, const DisplayMode& mode) {
    if (!p.window) return GRAPH_ERROR_PRESENTER;
    if (SDL_GetWindowFlags(p.window) & SDL_WINDOW_MINIMIZED) return GRAPH_ERROR_NOT_NOW;
    if (!p.renderer) {
        p.renderer = SDL_CreateRenderer(p.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!p.renderer) p.renderer = SDL_CreateRenderer(p.window, -1, SDL_RENDERER_SOFTWARE);
        if (!p.renderer) return GRAPH_ERROR_PRESENTER;
    }
    p.texture = SDL_CreateTexture(p.renderer, mode.depth == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888,
                                  SDL_TEXTUREACCESS_STREAMING, mode.width, mode.height);
    if (!p.texture) return GRAPH_ERROR_PRESENTER;
    p.mode = mode;
    int ww = 0, wh = 0;
    SDL_GetRendererOutputSize(p.renderer, &ww, &wh);
    p.rect = FitBackBuffer(mode.width, mode.height, ww, wh);
    return GRAPH_OK;
}

void Show(const uint8_t* pixels, int32_t pitch, const DisplayMode&) {
    if (!p.texture) return;
    SDL_UpdateTexture(p.texture, nullptr, pixels, pitch);
    SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
    SDL_RenderClear(p.renderer);
    const SDL_Rect dst{p.rect.x, p.rect.y, p.rect.w, p.rect.h};
    SDL_RenderCopy(p.renderer, p.texture, nullptr, &dst);
    SDL_RenderPresent(p.renderer);
}

void Close() {
    if (p.texture) SDL_DestroyTexture(p.texture);
    p.texture = nullptr;
}

void Desktop(int32_t* w, int32_t* h) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        *w = mode.w;
        *h = mode.h;
    } else {
        *w = 1024;
        *h = 768;
    }
}

const GraphPresenter kPresenter = {Open, Show, Close, Desktop};

}  // namespace

PresentRect FitBackBuffer(int32_t bw, int32_t bh, int32_t ww, int32_t wh) {
    if (bw <= 0 || bh <= 0 || ww <= 0 || wh <= 0) return PresentRect{0, 0, bw, bh};
    int32_t w, h;
    const int32_t whole = std::min(ww / bw, wh / bh);
    if (whole >= 1) {
        w = bw * whole;
        h = bh * whole;
    } else if (int64_t(ww) * bh <= int64_t(wh) * bw) {
        w = ww;
        h = int32_t(int64_t(bh) * ww / bw);
    } else {
        h = wh;
        w = int32_t(int64_t(bw) * wh / bh);
    }
    return PresentRect{(ww - w) / 2, (wh - h) / 2, w, h};
}

void InstallSdlPresenter(SDL_Window* window) {
    p.window = window;
    GRAPH_SetPresenter(&kPresenter);
}

void RemoveSdlPresenter() {
    Close();
    if (p.renderer) SDL_DestroyRenderer(p.renderer);
    p = Presenter{};
    GRAPH_SetPresenter(nullptr);
}

void SdlPresenterToBackBuffer(int32_t* x, int32_t* y) {
    if (!p.texture || p.rect.w <= 0 || p.rect.h <= 0) return;
    // Window coordinates can differ from renderer pixels on scaled desktops.
    int ww = 0, wh = 0, rw = 0, rh = 0;
    SDL_GetWindowSize(p.window, &ww, &wh);
    SDL_GetRendererOutputSize(p.renderer, &rw, &rh);
    const int64_t px = ww > 0 ? int64_t(*x) * rw / ww : *x, py = wh > 0 ? int64_t(*y) * rh / wh : *y;
    const int64_t bx = (px - p.rect.x) * p.mode.width / p.rect.w, by = (py - p.rect.y) * p.mode.height / p.rect.h;
    *x = int32_t(std::clamp<int64_t>(bx, 0, p.mode.width - 1));
    *y = int32_t(std::clamp<int64_t>(by, 0, p.mode.height - 1));
}
