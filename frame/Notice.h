// The engine's own short notes over the picture (the controls, a saved screenshot):
// up to four rows of the console's font in the top left corner, for a few seconds.
#pragma once
#include <cstdint>
#include <initializer_list>

struct Engine;

// Replaces the note; rows longer than 40 characters are cut.
void ShowNotice(Engine* engine, std::initializer_list<const char*> rows, int32_t milliseconds);

// Ends the note once its time is over.
void ExpireNotice(Engine* engine);
// Draws the note into the back buffer while it is shown.
void DrawNotice(Engine* engine);
