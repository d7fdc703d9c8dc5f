// The hot-spot key: while H, the pad's Y or the page's control is held, every scene
// object a click can reach is marked at the point Tab jumps to (frame/Targets.h), with
// its name in the interface font beside the mark, kept inside the frame. It is drawn
// over the game's picture and under the pointer, and leaves nothing once let go.
#pragma once
#include <cstdint>
#include <vector>

struct Engine;

// What holds the key down: bits of Reveal::held.
enum : uint32_t { REVEAL_KEY = 1, REVEAL_PAD = 2 };
constexpr uintptr_t REVEAL_KEY_CODE = 'H';

// A key-down or pad press for the game interface; true when it was the hot-spot key.
bool RevealInput(Engine* engine, uint32_t message, uintptr_t wParam);

// Its release, and losing activation, in every state.
void ReleaseReveal(Engine* engine, uint32_t message, uintptr_t wParam);

// Held, with a scene active and neither the console nor a save or load screen shown.
bool RevealShown(const Engine* engine);

// One marked object: its target point, virtual pixels, and its name (maybe empty).
struct RevealMark {
    int32_t x, y;
    const char* name;
};

// The active scene's reachable objects, in Tab's order.
std::vector<RevealMark> RevealMarks(const Engine* engine);

// Draws the marks while shown.
void DrawReveal(Engine* engine);
