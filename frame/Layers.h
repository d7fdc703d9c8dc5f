// The layers of the game's own picture, in their fixed order: scene background, verb
// menu, inventory, the main sprite set (objects, verbs, buttons, icons), sentence line,
// timed texts. The pointer, the console, the save and load screens and the note are
// drawn over them by the frame.
#pragma once

struct Engine;

void DrawGameLayers(Engine* engine);
