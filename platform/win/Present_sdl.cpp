/*
 * Draws the graphics library's frames into an SDL window through a streaming texture, and plugs
 * into that library as a table of four functions. Installing stores the window, opening makes the
 * renderer and texture, and showing copies pixels into the texture and draws it. All of it works
 * on one shared presenter record. Closing leaves that record alone, so redraws and position
 * mapping still work from the last frame until removal.
 */
#include "platform/win/Present_sdl.h"

#include <SDL.h>

#include "platform/graph/Present.h"
#include "platform/win/Display.h"

namespace {

struct Presenter {
    SDL_Window* window = nullptr;
    void (*frameSize)(int32_t, int32_t) = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;  // kept after the device stops: the last frame
    DisplayMode mode{};
    bool shown = false;  // the texture holds a frame
    // Tick count at which the redraws after a window change end.
    Uint32 settleUntil = 0;
};

// How long after a change of the window its frame is drawn again, and how often.
constexpr Uint32 kSettleMs = 1000;

Presenter p;

int32_t Open(WindowHandle, const DisplayMode& mode) {
    if (!p.window) return GRAPH_ERROR_PRESENTER;
    // Tested before anything is made or replaced, so a minimized window keeps its last frame.
    if (SDL_GetWindowFlags(p.window) & SDL_WINDOW_MINIMIZED) return GRAPH_ERROR_NOT_NOW;
    if (!p.renderer) {
        p.renderer = SDL_CreateRenderer(p.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Without an accelerated renderer the software one is used, and vsync is not asked for
        // there.
        if (!p.renderer) p.renderer = SDL_CreateRenderer(p.window, -1, SDL_RENDERER_SOFTWARE);
        if (!p.renderer) return GRAPH_ERROR_PRESENTER;
    }
    // Reopening with the same size and depth keeps the texture and the frame in it. Any difference
    // drops both, and `shown` goes false so that an empty texture is not redrawn.
    if (p.texture && (mode.width != p.mode.width || mode.height != p.mode.height || mode.depth != p.mode.depth)) {
        SDL_DestroyTexture(p.texture);
        p.texture = nullptr;
        p.shown = false;
    }
    if (!p.texture)
        p.texture = SDL_CreateTexture(p.renderer, mode.depth == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888,
                                      SDL_TEXTUREACCESS_STREAMING, mode.width, mode.height);
    if (!p.texture) return GRAPH_ERROR_PRESENTER;
    p.mode = mode;
    if (p.frameSize) p.frameSize(mode.width, mode.height);
    return GRAPH_OK;
}

// Where the frame goes now: the window may have been resized or rescaled since.
PresentRect CurrentRect() {
    int ww = 0, wh = 0;
    SDL_GetRendererOutputSize(p.renderer, &ww, &wh);
    return ScaleFrame(WIN_GetWindowOptions().scaling, p.mode.width, p.mode.height, ww, wh);
}

void Draw() {
    SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
    // The whole output is cleared because the frame may not cover it; what is left around it shows
    // as black bars.
    SDL_RenderClear(p.renderer);
    const PresentRect r = CurrentRect();
    const SDL_Rect dst{r.x, r.y, r.w, r.h};
    SDL_RenderCopy(p.renderer, p.texture, nullptr, &dst);
    SDL_RenderPresent(p.renderer);
}

// The rows are read by the size and format the texture was made with in Open, so the pixels must
// match that mode.
void Show(const uint8_t* pixels, int32_t pitch, const DisplayMode&) {
    if (!p.texture) return;
    SDL_UpdateTexture(p.texture, nullptr, pixels, pitch);
    p.shown = true;
    Draw();
}

// The texture stays: it is what the window shows until the device is back.
void Close() {}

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

void InstallSdlPresenter(SDL_Window* window, void (*frameSize)(int32_t width, int32_t height)) {
    p.window = window;
    p.frameSize = frameSize;
    GRAPH_SetPresenter(&kPresenter);
}

void RemoveSdlPresenter() {
    // The texture goes first: destroying a renderer also frees its textures, which would leave
    // this pointer dangling.
    if (p.texture) SDL_DestroyTexture(p.texture);
    if (p.renderer) SDL_DestroyRenderer(p.renderer);
    p = Presenter{};
    GRAPH_SetPresenter(nullptr);
}

void SdlPresenterToBackBuffer(int32_t* x, int32_t* y) {
    // Without a texture there is no frame to map to, and the position stays as it was.
    if (!p.texture) return;
    // Window coordinates can differ from renderer pixels on scaled desktops.
    int ww = 0, wh = 0, rw = 0, rh = 0;
    SDL_GetWindowSize(p.window, &ww, &wh);
    SDL_GetRendererOutputSize(p.renderer, &rw, &rh);
    WindowToFrame(x, y, ww, wh, rw, rh, CurrentRect(), p.mode.width, p.mode.height);
}

void SdlPresenterRedraw() {
    if (p.texture && p.shown) Draw();
}

void SdlPresenterWindowChanged() { p.settleUntil = SDL_GetTicks() + kSettleMs; }

uint32_t SdlPresenterSettling() {
    // Unsigned subtraction read as signed carries over the tick counter's wrap: a change at
    // 4294967040 sets `settleUntil` to 744, and the difference is still 1000.
    const int32_t left = int32_t(p.settleUntil - SDL_GetTicks());
    return left > 0 ? uint32_t(left) : 0;
}

bool SdlPresenterFrameSize(int32_t* width, int32_t* height) {
    // The mode is zero until the first successful open and then outlives Close.
    if (p.mode.width <= 0 || p.mode.height <= 0) return false;
    *width = p.mode.width;
    *height = p.mode.height;
    return true;
}
