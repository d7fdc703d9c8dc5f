#include "command/Command.h"
#include "engine/Coordinates.h"
#include "engine/DebugLog.h"
#include "engine/Engine.h"
#include "engine/graph/Graph.h"
#include "frame/Frame.h"
#include "platform/win/Win.h"

namespace {

// A fade's first frame may run a tick whose frame handler asks for a fade again; that
// one would nest without end, so it is refused while the first runs.
bool fadeRunning = false;

// Blocks for `ms`, projecting the composed picture at rising or falling levels. The
// last level (255 in, 0 out) is left to the next regular frame.
int32_t RunFade(Engine* e, int32_t ms, bool in) {
    ComposeFrame(e, 0);
    Logf(e->log, Info, in ? "Fading in at %d msec." : "Fading out at %d msec.", ms);
    if (!GRAPH_PrepareProjection()) return 0;
    const uint32_t start = WIN_GetTime(), end = start + uint32_t(ms);
    uint32_t now = start;
    while (TimeSince(now, end) < 0) {
        const int32_t remaining = TimeSince(end, now);
        const int32_t level = in ? Div32(Mul32(ms - remaining, 255), ms) : Div32(Mul32(remaining, 255), ms);
        if (GRAPH_ProjectScreen(level)) {
            GRAPH_Update();
            now = WIN_GetTime();
        } else {
            now = end;
        }
    }
    return 1;
}

int32_t Fade(Engine* e, int32_t ms, bool in) {
    if (!e->fadingEnabled) return 1;
    if (fadeRunning) {
        Logf(e->log, Warning, "Fade of %d msec. refused: another fade is running.", ms);
        return 0;
    }
    fadeRunning = true;
    const int32_t result = RunFade(e, ms, in);
    fadeRunning = false;
    // The window shows a projected picture now: the next frame is presented whatever
    // it holds.
    e->shownPicture.clear();
    return result;
}

}  // namespace

int32_t FadeIn(Engine* e, int32_t ms) { return Fade(e, ms, true); }
int32_t FadeOut(Engine* e, int32_t ms) { return Fade(e, ms, false); }

bool FadeRunning() { return fadeRunning; }
