// Notifications: how the engine tells the game what happened. Each goes first to the
// active scene's handler (its answer dropped), then to the game's handler, whose answer
// is returned; with no game handler the answer is 1.
#pragma once
#include <cstdint>

struct Engine;

constexpr int32_t TARGET_ENGINE = -1;

enum : int32_t {
    NOTIFY_ACTIVATE = 256,
    NOTIFY_DEACTIVATE = 257,
    NOTIFY_QUIT_REQUEST = 258,
    NOTIFY_POINTER_MOVED = 259,
    NOTIFY_MOUSE_BUTTON = 260,
    NOTIFY_WINDOW_DEACTIVATED = 261,
    NOTIFY_WINDOW_ACTIVATED = 262,
    NOTIFY_OBJECT_HOVER = 263,
    NOTIFY_OBJECT_CLICKED = 264,
    NOTIFY_FRAME = 265,
};

// Sub-codes in p1 of the inventory's notification.
enum : int32_t {
    INVENTORY_SCROLL_STATE = 1280,
    INVENTORY_ICON_CLICKED = 1281,
    INVENTORY_ICON_HOVER = 1282,
};

// Mouse buttons, in p1 of NOTIFY_MOUSE_BUTTON and of verb and button clicks.
enum : int32_t {
    BUTTON_LEFT = 1,
    BUTTON_RIGHT = 2,
    BUTTON_MIDDLE = 4,
};

// Element kind tags at the head of every interface element record; never read.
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

int32_t SendNotification(Engine* engine, int32_t id, int32_t code, int32_t p1, int32_t p2);

// The game's handler alone, whichever scene is active by now: for what a scene says
// after it stopped being active.
int32_t NotifyGameHandler(Engine* engine, int32_t id, int32_t code, int32_t p1, int32_t p2);
