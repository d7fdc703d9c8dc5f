/*
 * Builds the verb panel from setup data, loads and unloads its graphics, and passes pointer input
 * and commands on to the verbs. Records and graphics have separate lives: the menu must be stored
 * in the engine before its graphics are loaded, and they must be unloaded before FreeCommandMenu,
 * which deletes only the records. Verbs hold absolute positions derived from the menu's origin, so
 * moving the menu shifts them, and position commands for a verb convert to and from offsets. The
 * menu's shown flag and the verb's own are kept apart and combined where needed.
 */
#include "ui/CommandMenu.h"

#include <new>

#include "command/Codes.h"
#include "command/Kinds.h"
#include "engine/Coordinates.h"
#include "engine/DebugLog.h"
#include "engine/Engine.h"
#include "engine/Images.h"
#include "engine/NewRecord.h"
#include "frame/Pointer.h"

namespace {

// The verbs' own flags stay unchanged, so a verb hidden by itself remains hidden when the menu is
// shown again. Sprites are absent while the graphics are unloaded.
void ShowCommandMenu(CommandMenu* m, int32_t shown) {
    m->shown = shown;
    for (Verb* v : m->verbs)
        if (v && v->sprite) v->sprite->visible = m->shown && v->shown ? 1 : 0;
}

void FillVerb(Engine* e, const CommandMenu* m, Verb* v, const VerbSetup& s) {
    CopyText(v->format, s.format, 128);
    v->kind = KIND_VERB;
    v->id = s.id;
    v->enabled = s.enabled;
    v->code = s.code;
    OpenImageButtonImages(e, v, s.normalImage, s.disabledImage, s.highlightedImage);
    // The menu's position must be set by now: with the menu at 10 and an offset of 25 the verb
    // lies at 35.
    v->x = Add32(m->x, s.offsetX);
    v->y = Add32(m->y, s.offsetY);
    v->width = s.width;
    v->height = s.height;
    v->shown = s.shown;
}

}  // namespace

void SetupCommandMenu(Engine* e, const CommandMenuSetup* setup) {
    if (!e->running) return;
    if (e->commandMenu) {
        // Must come before the free, because it reaches the images through the menu record.
        UnloadCommandMenuGraphics(e);
        FreeCommandMenu(e);
    }
    if (!setup) return;
    Log(e->log, Info, "Setting up command menu...");
    CommandMenu* m = NewRecord<CommandMenu>(e, "Memory allocation failed.");
    if (!m) return;
    m->kind = KIND_COMMAND_MENU;
    OpenResource(e->archive, setup->background ? setup->background : "", &m->background);
    m->x = setup->x;
    m->y = setup->y;
    m->height = setup->height;
    m->width = setup->width;
    m->shown = setup->shown;
    m->id = setup->id;
    CopyText(m->defaultFormat, setup->defaultFormat, 128);
    for (int32_t i = 0; i < VERB_COUNT; ++i) {
        // A failed allocation costs only this verb: its slot stays null and the menu works with
        // the others.
        m->verbs[i] = new (std::nothrow) Verb{};
        if (m->verbs[i]) FillVerb(e, m, m->verbs[i], setup->verbs[i]);
    }
    // LoadCommandMenuGraphics finds the menu through the engine, so this must precede it. With the
    // devices down, only the records are made here.
    e->commandMenu = m;
    if (e->devicesUp) LoadCommandMenuGraphics(e);
    Log(e->log, Info, "...command menu set up.");
}

void LoadCommandMenuGraphics(Engine* e) {
    CommandMenu* m = e->commandMenu;
    if (!m) return;
    for (Verb* v : m->verbs)
        if (v) LoadImageButton(e, v, m->shown && v->shown ? 1 : 0);
    m->backgroundImage = LoadPanelImage(e, m->background);
}

// Leaves the records in place, so the graphics can be loaded again from them.
void UnloadCommandMenuGraphics(Engine* e) {
    CommandMenu* m = e->commandMenu;
    if (!m) return;
    FreePanelImage(m->backgroundImage);
    for (Verb* v : m->verbs)
        if (v) ReleaseImageButton(v);
}

void FreeCommandMenu(Engine* e) {
    CommandMenu* m = e->commandMenu;
    if (!m) return;
    Log(e->log, Info, "Freeing command menu...");
    for (Verb* v : m->verbs) delete v;
    delete m;
    e->commandMenu = nullptr;
    Log(e->log, Info, "...command menu freed.");
}

// Paints the background only; the verbs appear through their own sprites.
void DrawCommandMenu(Engine* e) {
    const CommandMenu* m = e->commandMenu;
    if (!m || !m->shown || !m->backgroundImage) return;
    GRAPH_GetBackBuffer();
    GRAPH_BltBitplane(m->backgroundImage, ToDisplayX(e, m->x), ToDisplayY(e, m->y));
    GRAPH_ReleaseBackBuffer();
}

void HighlightVerbs(Engine* e) {
    const MousePointer* p = e->mousePointer;
    CommandMenu* m = e->commandMenu;
    if (!p || !p->shown || !m || !m->shown) return;
    for (Verb* v : m->verbs)
        if (v) HighlightImageButton(v, p->x, p->y);
}

const Verb* VerbAt(const Engine* e, int32_t x, int32_t y) {
    const CommandMenu* m = e->commandMenu;
    // The menu's flag needs its own test, since hiding the menu does not clear the verbs' flags.
    // Where verbs overlap, the lower slot wins.
    if (!m || !m->shown) return nullptr;
    for (const Verb* v : m->verbs)
        if (v && ImageButtonTakes(v, x, y)) return v;
    return nullptr;
}

bool ClickVerbs(Engine* e, int32_t button) {
    const MousePointer* p = e->mousePointer;
    // Button 0 stands for no click, and a hidden pointer cannot click.
    if (button == 0 || !p || !p->shown) return false;
    const Verb* v = VerbAt(e, p->x, p->y);
    return v && ClickImageButton(e, v, p->x, p->y, button);
}

void MoveCommandMenu(Engine* e, int32_t x, int32_t y) {
    CommandMenu* m = e->commandMenu;
    // The shift must be taken before the origin is overwritten. Moving the menu from 10 to 30
    // gives 20, which takes a verb at 35 to 55 and keeps its offset of 25. The caller ensures that
    // a menu exists.
    const int32_t dx = Sub32(x, m->x), dy = Sub32(y, m->y);
    m->x = x;
    m->y = y;
    for (Verb* v : m->verbs) {
        if (!v) continue;
        PlaceImageButton(e, v, Add32(v->x, dx), Add32(v->y, dy));
    }
}

// The result is preset to 1 before the target is known, so it has meaning only together with a
// true return.
bool CommandMenuCommandStep(Engine* e, int32_t target, int32_t command, int32_t p1, int32_t p2, int32_t* result) {
    CommandMenu* m = e->commandMenu;
    if (!m) return false;
    *result = 1;
    // The menu's id is compared first, so a verb with the same id is not reached by commands.
    if (m->id == target) {
        switch (command) {
            case CMD_SET_POSITION: MoveCommandMenu(e, p1, p2); break;
            case CMD_GET_POSITION: *result = PackPosition(m->x, m->y); break;
            case CMD_SET_SHOWN: ShowCommandMenu(m, p1); break;
            case CMD_GET_SHOWN: *result = m->shown; break;
            case CMD_DELETE:
                UnloadCommandMenuGraphics(e);
                FreeCommandMenu(e);
                break;
            // An unknown command still counts as handled, with result 0, because the target was
            // found; verbs answer likewise.
            default: *result = 0; break;
        }
        return true;
    }
    for (Verb* v : m->verbs) {
        if (!v || v->id != target) continue;
        switch (command) {
            case CMD_SET_POSITION: PlaceImageButton(e, v, Add32(m->x, p1), Add32(m->y, p2)); break;
            // The inverse of the set command: a verb at 35 in a menu at 10 reports 25, wherever
            // the menu has been moved.
            case CMD_GET_POSITION: *result = PackPosition(Sub32(v->x, m->x), Sub32(v->y, m->y)); break;
            case CMD_SET_SHOWN:
                SetImageButtonFlag(v, p1, p2);
                // The flag may change how a verb under a resting pointer should look, so the
                // highlight is marked stale without waiting for a move.
                e->hoverStale = HOVER_HIGHLIGHT;
                break;
            case CMD_GET_SHOWN: *result = ImageButtonFlag(v, p2); break;
            default: *result = 0; break;
        }
        return true;
    }
    return false;
}
