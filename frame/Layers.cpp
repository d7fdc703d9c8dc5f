/*
 * Draws the game's own picture from back to front by calling a fixed array of layer functions,
 * skipping elements that do not exist.
 */
#include "frame/Layers.h"

#include "engine/Engine.h"
#include "engine/graph/Graph.h"
#include "scene/Scene.h"
#include "ui/CommandLine.h"
#include "ui/CommandMenu.h"
#include "ui/Font.h"
#include "ui/Inventory.h"

namespace {

using FrameStep = void (*)(Engine* engine);

void SceneLayer(Engine* e) {
    if (e->activeScene) DrawSceneBackground(e->activeScene);
}
void CommandMenuLayer(Engine* e) {
    if (e->commandMenu) DrawCommandMenu(e);
}
void InventoryLayer(Engine* e) {
    if (e->inventory) DrawInventory(e);
}
// Scene objects, verbs, buttons and carried icons, ordered by the graphics library.
void MainSpriteLayer(Engine*) { GRAPH_DrawSprites(); }
void CommandLineLayer(Engine* e) {
    if (e->commandLine) DrawCommandLine(e);
}

// Later entries cover earlier ones. MainSpriteLayer draws whichever sprite set is current, so the
// main set must be selected when the walk starts.
const FrameStep kGameLayers[] = {
    SceneLayer, CommandMenuLayer, InventoryLayer, MainSpriteLayer, CommandLineLayer, DrawTextOverlays,
};

}  // namespace

void DrawGameLayers(Engine* e) {
    for (FrameStep layer : kGameLayers) layer(e);
}
