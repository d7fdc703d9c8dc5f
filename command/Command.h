// The one entry point through which game content drives every element: do command
// `command` with p1, p2 to the element whose id is `target`. The kinds are searched in a
// fixed order and the first that takes the command answers; 0 when none does.
#pragma once
#include <cstdint>

#include "command/Codes.h"

struct Engine;

int32_t EngineCommand(Engine* engine, int32_t target, int32_t command, int32_t p1, int32_t p2);

// One kind's turn in the search: true when it took the command, with its answer in
// `result`. Each kind defines its step whole in its own file. A step that changes what
// lies under the pointer (a move, a verb's or a button's flags) marks it in the
// engine's hoverStale, and the dispatcher follows the mark up once the step is done.
using CommandStep = bool (*)(Engine* engine, int32_t target, int32_t command, int32_t p1, int32_t p2,
                             int32_t* result);

// The fades of commands 18 and 19: a blocking loop over the projected picture.
// 1 at once when fading is off; 0 when the projection cannot start.
int32_t FadeIn(Engine* engine, int32_t milliseconds);
// True while a fade runs: from inside its first frame's tick.
bool FadeRunning();
int32_t FadeOut(Engine* engine, int32_t milliseconds);
