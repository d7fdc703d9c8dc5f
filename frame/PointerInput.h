// The one way through for the pointer: moving it, the hit tests that follow a move or a
// press, and the highlight of verbs and buttons. Mouse input, keyboard play and game
// code all move the pointer here.
#pragma once
#include <cstdint>

struct Engine;

// 1 when a mouse pointer exists and is shown.
int32_t PointerShown(const Engine* engine);

// Stores the position of the hot spot and places the sprite, raises
// NOTIFY_POINTER_MOVED, then runs PointerHitTest (0). Highlights stay as they were.
void MovePointer(Engine* engine, int32_t x, int32_t y);

// Verbs and buttons show their highlighted frame while the pointer is over them.
void HighlightUnderPointer(Engine* engine);

// Raises the notification of the verb, else the button, under the pointer.
void ClickUnderPointer(Engine* engine, int32_t mode);

// ClickUnderPointer, then the inventory, then the active scene's objects; each stage
// runs whatever the earlier ones reported. Mode 0 is a move, else the button pressed.
void PointerHitTest(Engine* engine, int32_t mode);

// Follows up what a command's step marked in hoverStale, and clears the mark: after a
// move, NOTIFY_POINTER_MOVED and PointerHitTest (0), as MovePointer; after a verb's or
// a button's flags changed, HighlightUnderPointer.
void FollowHover(Engine* engine);
