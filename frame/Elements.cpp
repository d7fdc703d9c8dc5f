/*
 * Loads, unloads and frees all kinds of elements by walking constant tables of functions that take
 * only the engine. LoadElements runs graphics before sounds, and within each the global part
 * before the active scene's. Unloading gives up what the devices hold and keeps the elements,
 * while FreeAllElements ends the elements themselves. Without an active scene the scene functions
 * only write their log lines.
 */
#include "frame/Elements.h"

#include <iterator>

#include "engine/DebugLog.h"
#include "engine/Engine.h"
#include "frame/Button.h"
#include "frame/Pointer.h"
#include "scene/Scene.h"
#include "ui/CommandLine.h"
#include "ui/CommandMenu.h"
#include "ui/Font.h"
#include "ui/Icon.h"
#include "ui/Inventory.h"

namespace {

using KindStep = void (*)(Engine* engine);

// The tables hold functions of the engine alone, so work done per button needs a wrapper like this
// one to walk the list.
void LoadAllButtonImages(Engine* e) {
    for (Button* b = e->firstButton; b; b = b->next) LoadButtonImages(e, b);
}

// The buttons stay in their list without sprites, ready for a later LoadAllButtonImages.
void ReleaseAllButtonSprites(Engine* e) {
    for (Button* b = e->firstButton; b; b = b->next) ReleaseButtonSprite(e, b);
}

// Carried items point to icons: they go first.
void FreeIconsAndItems(Engine* e) {
    DropInventoryItems(e, nullptr);
    FreeIcons(e);
}

// Row order is call order. Each row has its counterpart at the same place in
// kUnloadGlobalGraphics, so a kind added to one table needs its row in the other.
const KindStep kLoadGlobalGraphics[] = {
    LoadCommandMenuGraphics, LoadPointerImages,  LoadAllButtonImages,
    LoadInventoryGraphics,   LoadAllIconGraphics, LoadAllFontGraphics,
};

// Unloading runs in the same order as loading, not in reverse.
const KindStep kUnloadGlobalGraphics[] = {
    UnloadCommandMenuGraphics, ReleasePointerSprite,  ReleaseAllButtonSprites,
    UnloadInventoryGraphics,   UnloadAllIconGraphics, UnloadAllFontGraphics,
};

// Sounds hold nothing to free.
const KindStep kFree[] = {
    FreeCommandMenu, FreeMousePointer, FreeAllButtons, FreeInventory, FreeIconsAndItems,
    FreeFonts,       ClearTextOverlays, FreeCommandLine, FreeAllScenes,
};

// The end is one past the final row, as std::end gives it. Steps return nothing, so a step that
// fails cannot stop the ones after it.
void Walk(Engine* e, const KindStep* first, const KindStep* last) {
    for (const KindStep* step = first; step != last; ++step) (*step)(e);
}

}  // namespace

void LoadElements(Engine* e) {
    LoadGlobalGraphics(e);
    LoadSceneGraphics(e);
    LayoutInventory(e);
    LoadGlobalSounds(e);
    LoadSceneSounds(e);
}

// FreeMousePointer, one of the rows, returns at once when e->running is 0, so that flag must still
// be set here for the pointer to be freed.
void FreeAllElements(Engine* e) { Walk(e, std::begin(kFree), std::end(kFree)); }

void LoadGlobalGraphics(Engine* e) {
    Log(e->log, Info, "Loading global graphics...");
    Walk(e, std::begin(kLoadGlobalGraphics), std::end(kLoadGlobalGraphics));
    Log(e->log, Info, "...global graphics loaded.");
}

void UnloadGlobalGraphics(Engine* e) {
    Log(e->log, Info, "Unloading global graphics...");
    Walk(e, std::begin(kUnloadGlobalGraphics), std::end(kUnloadGlobalGraphics));
    Log(e->log, Info, "...global graphics unloaded.");
}

void LoadSceneGraphics(Engine* e) {
    Log(e->log, Info, "Loading scene graphics...");
    if (e->activeScene) LoadSceneImages(e->activeScene);
    Log(e->log, Info, "...scene graphics loaded.");
}

void UnloadSceneGraphics(Engine* e) {
    Log(e->log, Info, "Unloading scene graphics...");
    if (e->activeScene) FreeSceneImages(e->activeScene);
    Log(e->log, Info, "...scene graphics unloaded.");
}

void LoadGlobalSounds(Engine* e) {
    Log(e->log, Info, "Loading global sounds...");
    Log(e->log, Info, "...global sounds loaded.");
}

void UnloadGlobalSounds(Engine* e) {
    Log(e->log, Info, "Unloading global sounds...");
    Log(e->log, Info, "...global sounds unloaded.");
}

void LoadSceneSounds(Engine* e) {
    Log(e->log, Info, "Loading scene sounds...");
    if (e->activeScene) SceneSoundHook(e->activeScene);
    Log(e->log, Info, "...scene sounds loaded.");
}

void UnloadSceneSounds(Engine* e) {
    Log(e->log, Info, "Unloading scene sounds...");
    // The same call as in LoadSceneSounds, with the same argument: the hook cannot tell from it
    // whether sounds are being loaded or unloaded.
    if (e->activeScene) SceneSoundHook(e->activeScene);
    Log(e->log, Info, "...scene sounds unloaded.");
}
