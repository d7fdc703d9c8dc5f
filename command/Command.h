// The one entry point through which game content drives every element: do command
// `command` with p1, p2 to the element whose id is `target`. The kinds are searched in a
// fixed order and the first that takes the command answers; 0 when none does.
#pragma once
#include <cstdint>

struct Engine;

enum : int32_t {
    CMD_SET_POSITION = 1,
    CMD_GET_POSITION = 2,
    CMD_SET_SHOWN = 3,
    CMD_GET_SHOWN = 4,
    CMD_DELETE = 5,
    CMD_SET_ANIMATION = 7,
    CMD_SET_HOTSPOT = 8,
    CMD_ADD_ICON = 9,
    CMD_REMOVE_ICON = 10,
    CMD_REPLACE_ICON = 11,
    CMD_SCROLL = 12,
    CMD_SET_PALETTE_ENTRY = 13,
    CMD_SET_SENTENCE = 14,
    CMD_GET_SENTENCE = 15,
    CMD_SET_DEPTH = 16,
    CMD_GET_DEPTH = 17,
    CMD_FADE_IN = 18,
    CMD_FADE_OUT = 19,
};

int32_t EngineCommand(Engine* engine, int32_t target, int32_t command, int32_t p1, int32_t p2);

// One kind's turn in the search: true when it took the command, with its answer in
// `result`. Each element kind defines its own in its own file.
using CommandStep = bool (*)(Engine* engine, int32_t target, int32_t command, int32_t p1, int32_t p2,
                             int32_t* result);

// The fades of commands 18 and 19: a blocking loop over the projected picture.
// 1 at once when fading is off; 0 when the projection cannot start.
int32_t FadeIn(Engine* engine, int32_t milliseconds);
int32_t FadeOut(Engine* engine, int32_t milliseconds);
