/*
 * Marks the active scene's objects while a key or pad button is held. Input sets and clears bits
 * in play.reveal.held, and RevealShown decides from them whether the marks appear; the bits
 * survive while the console or a slot screen hides the marks. RevealMarks builds its list anew on
 * each call, and both DrawReveal and the frame's description use it, so what is drawn and what is
 * compared have one source.
 */
#include "frame/Reveal.h"

#include <algorithm>

#include "command/Kinds.h"
#include "engine/Coordinates.h"
#include "engine/Engine.h"
#include "engine/graph/Graph.h"
#include "frame/Targets.h"
#include "save/SlotScreen.h"
#include "scene/Scene.h"
#include "scene/SceneObject.h"
#include "ui/CommandLine.h"
#include "ui/Font.h"

namespace {

constexpr int32_t kMark = 10;  // the mark's side, virtual pixels
constexpr int32_t kGap = 3;    // between the mark and its name

// The key and the pad button have a bit each, so letting go of one leaves the marks up while the
// other is held. Other messages give 0, which changes nothing in either caller.
uint32_t BitOf(uint32_t message, uintptr_t wParam, bool down) {
    if (message == (down ? WM_KEYDOWN : WM_KEYUP) && wParam == REVEAL_KEY_CODE) return REVEAL_KEY;
    if (message == (down ? WM_PAD_BUTTONDOWN : WM_PAD_BUTTONUP) && wParam == PAD_Y) return REVEAL_PAD;
    return 0;
}

const SceneObject* ObjectWithId(const Scene* s, int32_t id) {
    for (const SceneObject* o = s->firstObject; o; o = o->next)
        if (o->id == id) return o;
    return nullptr;
}

// The interface's font: the sentence line's, else the first one loaded.
const Font* InterfaceFont(Engine* e) {
    if (e->commandLine)
        if (const Font* f = FindFont(e, e->commandLine->font); f && f->bitplane.pixels) return f;
    for (const Font* f = e->firstFont; f; f = f->next)
        if (f->bitplane.pixels) return f;
    return nullptr;
}

}  // namespace

bool RevealInput(Engine* e, uint32_t message, uintptr_t wParam) {
    const uint32_t bit = BitOf(message, wParam, true);
    e->play.reveal.held |= bit;
    return bit != 0;
}

void ReleaseReveal(Engine* e, uint32_t message, uintptr_t wParam) {
    // Once the window is inactive the key-up may go to another window, so both bits are cleared
    // here.
    if (message == WM_ACTIVATE && (wParam & 0xFFFF) == 0) e->play.reveal.held = 0;
    e->play.reveal.held &= ~BitOf(message, wParam, false);
}

bool RevealShown(const Engine* e) {
    return e->play.reveal.held && e->activeScene && !e->consoleShown && !SlotScreenMode(e);
}

std::vector<RevealMark> RevealMarks(const Engine* e) {
    std::vector<RevealMark> marks;
    if (!e->activeScene) return marks;
    for (const Target& t : CollectTargets(e)) {
        if (t.kind != KIND_SCENE_OBJECT) continue;
        const SceneObject* o = ObjectWithId(e->activeScene, t.id);
        // Borrows the object's name, so the list must not outlive the scene's objects.
        marks.push_back({t.x, t.y, o ? o->name : ""});
    }
    return marks;
}

void DrawReveal(Engine* e) {
    if (!RevealShown(e)) return;
    const std::vector<RevealMark> marks = RevealMarks(e);
    if (marks.empty()) return;
    const Font* font = InterfaceFont(e);
    const int32_t width = e->displayMode.width, height = e->displayMode.height;
    const uint32_t dark = GRAPH_MakeColor(0, 0, 0), light = GRAPH_MakeColor(255, 220, 0);
    // A side of 10 gives a ring of 2 around a light square of 6; the smallest side, 3, still
    // leaves one light pixel.
    const int32_t side = std::max(ToDisplayX(e, kMark), 3), ring = std::max(side / 5, 1);
    const int32_t gap = ToDisplayX(e, kGap);
    GRAPH_GetBackBuffer();
    for (const RevealMark& m : marks) {
        const int32_t cx = ToDisplayX(e, m.x), cy = ToDisplayY(e, m.y);
        const int32_t x = std::clamp(cx - side / 2, 0, std::max(width - side, 0));
        const int32_t y = std::clamp(cy - side / 2, 0, std::max(height - side, 0));
        GRAPH_FillBox(x, y, side, side, dark);
        GRAPH_FillBox(x + ring, y + ring, side - 2 * ring, side - 2 * ring, light);
        if (!font || !m.name[0]) continue;
        // The name goes right of the mark, or left where the frame ends first; a dark
        // box under it keeps it readable on any picture.
        const int32_t textW = GRAPH_TextLength(&font->glyphFont, m.name), textH = font->bitplane.height / 16;
        int32_t tx = x + side + gap;
        // With a frame 640 wide, x 600, side 10, gap 3 and a name 50 wide, the name would end at
        // 663, so it starts at 547 instead.
        if (tx + textW > width) tx = x - gap - textW;
        // Staying 1 pixel inside the frame leaves room for the box's border. The inner max keeps
        // the upper bound from falling below the lower, which std::clamp requires, when the name
        // is wider than the frame.
        tx = std::clamp(tx, 1, std::max(width - textW - 1, 1));
        const int32_t ty = std::clamp(y + side / 2 - textH / 2, 1, std::max(height - textH - 1, 1));
        GRAPH_FillBox(tx - 1, ty - 1, textW + 2, textH + 2, dark);
        GRAPH_TextOut(&font->glyphFont, tx, ty, m.name);
    }
    GRAPH_ReleaseBackBuffer();
}
