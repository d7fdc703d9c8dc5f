// The command codes of EngineCommand, for the elements that answer them.
#pragma once
#include <cstdint>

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
