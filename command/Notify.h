// Notifications: how the engine tells the game what happened. Each goes first to the
// active scene's handler (its answer dropped), then to the game's handler, whose answer
// is returned; with no game handler the answer is 1.
//
// Re-entry. A notification runs game code inside the engine's own call, and that code
// drives the engine again. While one is being sent, a handler may:
// - issue any EngineCommand to any element, including CMD_DELETE of the very element,
//   object or scene that raised it, and CMD_SET_SHOWN on scenes;
// - thereby raise further notifications, which are sent at once, nested inside its own
//   call: a pointer moved by game code reports NOTIFY_POINTER_MOVED and the hovers
//   before the command returns; an activation reports NOTIFY_ACTIVATE from there.
// The engine guarantees meanwhile:
// - a sender touches nothing it held after sending: clicks and hovers return right
//   after their notification, and each later stage of a hit test (verbs and buttons,
//   the inventory, the active scene's objects) and the highlight after a move read the
//   engine afresh, so an element a handler freed is never used again;
// - both handlers hear every notification: the game's handler is called even when the
//   scene's handler freed or deactivated its scene;
// - a scene asked to activate during its own deactivation is activated after that
//   deactivation and its closing hover are done; a deactivation handler that activates
//   another scene hands over to it; a scene freed by its own handler while it is being
//   activated or deactivated is finished off and not touched again;
// - a fade asked for while another runs (by a NOTIFY_FRAME handler during the fade's
//   first frame) is refused, so fades never nest.
// The cycle of use between this file and scene/ starts here: the scene's handler is
// called through its scene, and the scenes send their notifications through this file.
#pragma once
#include <cstdint>

#include "command/Kinds.h"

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
    // A saved game was loaded: id TARGET_ENGINE, p1 the slot, p2 0.
    NOTIFY_GAME_LOADED = 266,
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

int32_t SendNotification(Engine* engine, int32_t id, int32_t code, int32_t p1, int32_t p2);

// The game's handler alone, whichever scene is active by now: for what a scene says
// after it stopped being active.
int32_t NotifyGameHandler(Engine* engine, int32_t id, int32_t code, int32_t p1, int32_t p2);
