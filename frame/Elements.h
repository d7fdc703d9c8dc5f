// The element kinds' tables for the engine's life cycle: what the devices load and
// unload for each kind, and how each kind is freed. Each table keeps its fixed order,
// one row per kind; the engine's core walks them without knowing any kind.
#pragma once

struct Engine;

// Frees every element and scene, in the fixed order; Run calls it once after the
// devices have stopped.
void FreeAllElements(Engine* engine);

// LoadGlobalGraphics, LoadSceneGraphics, the inventory's layout, LoadGlobalSounds,
// LoadSceneSounds: what StartDevices does once the sprite sets exist.
void LoadElements(Engine* engine);

// Each global one walks its table, in the order normal play loads the kinds.
void LoadGlobalGraphics(Engine* engine);
void UnloadGlobalGraphics(Engine* engine);
void LoadSceneGraphics(Engine* engine);
void UnloadSceneGraphics(Engine* engine);
void LoadGlobalSounds(Engine* engine);
void UnloadGlobalSounds(Engine* engine);
void LoadSceneSounds(Engine* engine);
void UnloadSceneSounds(Engine* engine);
