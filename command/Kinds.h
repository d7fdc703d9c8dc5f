// Element kind tags at the head of every interface element record; never read.
#pragma once
#include <cstdint>

enum : int32_t {
    KIND_COMMAND_MENU = 1,
    KIND_VERB = 2,
    KIND_POINTER = 3,
    KIND_BUTTON = 4,
    KIND_INVENTORY = 5,
    KIND_ICON = 6,
    KIND_FONT = 7,
    KIND_COMMAND_LINE = 8,
    KIND_SCENE_OBJECT = 9,
};
