#include "frame/PointerKeys.h"

#include <algorithm>
#include <vector>

#include "command/Notify.h"
#include "engine/Engine.h"
#include "frame/Notice.h"
#include "frame/Pointer.h"
#include "frame/PointerInput.h"
#include "frame/Targets.h"
#include "frame/Ticks.h"
#include "platform/win/Win.h"

namespace {

// Direction bits: keys in the low nibble, the d-pad in the next, so letting go of one
// does not stop the other.
enum : uint32_t { MOVE_LEFT = 1, MOVE_RIGHT = 2, MOVE_UP = 4, MOVE_DOWN = 8, PAD_SHIFT = 4 };
// Click bits, one per key or button that clicks.
enum : uint32_t { CLICK_RETURN = 1, CLICK_SPACE = 2, CLICK_BACK = 4, CLICK_PAD_A = 8, CLICK_PAD_B = 16 };

struct Control {
    uint32_t moves, click;
    int32_t button;  // BUTTON_LEFT or BUTTON_RIGHT for clicks
    int32_t jump;    // +1 next target, -1 previous
};

Control KeyControl(uintptr_t key, bool shift) {
    switch (key) {
        case VK_LEFT: return {MOVE_LEFT, 0, 0, 0};
        case VK_RIGHT: return {MOVE_RIGHT, 0, 0, 0};
        case VK_UP: return {MOVE_UP, 0, 0, 0};
        case VK_DOWN: return {MOVE_DOWN, 0, 0, 0};
        case VK_RETURN: return {0, CLICK_RETURN, BUTTON_LEFT, 0};
        case VK_SPACE: return {0, CLICK_SPACE, BUTTON_LEFT, 0};
        case VK_BACK: return {0, CLICK_BACK, BUTTON_RIGHT, 0};
        case VK_TAB: return {0, 0, 0, shift ? -1 : 1};
        default: return {};
    }
}

Control PadControl(uintptr_t button) {
    switch (button) {
        case PAD_LEFT: return {MOVE_LEFT << PAD_SHIFT, 0, 0, 0};
        case PAD_RIGHT: return {MOVE_RIGHT << PAD_SHIFT, 0, 0, 0};
        case PAD_UP: return {MOVE_UP << PAD_SHIFT, 0, 0, 0};
        case PAD_DOWN: return {MOVE_DOWN << PAD_SHIFT, 0, 0, 0};
        case PAD_A: return {0, CLICK_PAD_A, BUTTON_LEFT, 0};
        case PAD_B: return {0, CLICK_PAD_B, BUTTON_RIGHT, 0};
        case PAD_RIGHT_SHOULDER: return {0, 0, 0, 1};
        case PAD_LEFT_SHOULDER: return {0, 0, 0, -1};
        default: return {};
    }
}

// The smallest display pixel that maps back to at least `v`: with a display larger
// than the virtual screen, every virtual position is reached exactly.
int32_t DisplayFor(int32_t v, int32_t scale, int32_t displaySize) {
    if (scale <= 0 || v <= 0) return 0;
    const int64_t d = (int64_t(v) * scale + SCALE_ONE - 1) / SCALE_ONE;
    return int32_t(std::clamp<int64_t>(d, 0, std::min<int64_t>(displaySize - 1, 0xFFFF)));
}

intptr_t PointerLParam(const Engine* e, int32_t x, int32_t y) {
    const uint32_t dx = uint32_t(DisplayFor(x, e->scaleX, e->displayMode.width));
    const uint32_t dy = uint32_t(DisplayFor(y, e->scaleY, e->displayMode.height));
    return intptr_t(dx | dy << 16);
}

// Where a move to (x, y) really puts the pointer, after the display round trip.
Target Reached(const Engine* e, int32_t x, int32_t y) {
    const uint32_t packed = uint32_t(PointerLParam(e, x, y));
    const int64_t dx = packed & 0xFFFF, dy = packed >> 16;
    return Target{e->scaleX > 0 ? int32_t(dx * SCALE_ONE / e->scaleX) : 0,
                  e->scaleY > 0 ? int32_t(dy * SCALE_ONE / e->scaleY) : 0, 0, 0};
}

// Where the pointer stands once the moves these keys posted are handled: keys that come
// faster than the loop act from there, not from where the pointer stood before them.
Target Place(const Engine* e) {
    const PointerKeys& k = e->play.keys;
    return k.queuedMoves > 0 ? Target{k.queuedX, k.queuedY, 0, 0}
                             : Target{e->mousePointer->x, e->mousePointer->y, 0, 0};
}

void Click(Engine* e, int32_t button) {
    const Target place = Place(e);
    const intptr_t at = PointerLParam(e, place.x, place.y);
    const bool left = button == BUTTON_LEFT;
    WIN_PostMessage(e->window, left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, 0, at);
    WIN_PostMessage(e->window, left ? WM_LBUTTONUP : WM_RBUTTONUP, 0, at);
}

// Jumps to the next or previous target after the one the pointer stands on (the one
// jumped to last, when several share the spot); from elsewhere to the first or last.
void Jump(Engine* e, int32_t step) {
    const std::vector<Target> targets = CollectTargets(e);
    if (targets.empty()) return;
    const Target place = Place(e);
    const int32_t count = int32_t(targets.size()), px = place.x, py = place.y;
    auto standsOn = [&](int32_t i) {
        const Target r = Reached(e, targets[size_t(i)].x, targets[size_t(i)].y);
        return r.x == px && r.y == py;
    };
    int32_t current = -1;
    const int32_t last = e->play.keys.target - 1;
    if (last >= 0 && last < count && standsOn(last)) {
        current = last;
    } else {
        for (int32_t i = 0; i < count && current < 0; ++i)
            if (standsOn(i)) current = i;
    }
    const int32_t next = current < 0 ? (step > 0 ? 0 : count - 1) : (current + step + count) % count;
    e->play.keys.target = next + 1;
    ++e->play.keys.jumps;
    PostPointerMove(e, targets[size_t(next)].x, targets[size_t(next)].y);
}

void ShowControls(Engine* e) {
    ShowNotice(e,
               {"Arrows/stick: move the pointer", "Enter/Space/A: click  Backspace/B: right",
                "Tab/shoulders: next target, Shift: back", "F5/Back: save  F7: load  Escape: quit"},
               6000);
}

int32_t Speed(int32_t heldTicks) {
    const int64_t held = std::min<int64_t>(int64_t(heldTicks) * TickInterval, KEY_RAMP_MS);
    return KEY_SPEED_START + int32_t(held * (KEY_SPEED_TOP - KEY_SPEED_START) / KEY_RAMP_MS);
}

// Stick motion this tick along one axis, proportional to the deflection past the dead
// zone; fractions are carried to the next tick.
int32_t StickStep(int32_t value, int32_t& rest) {
    const int32_t magnitude = std::min(value < 0 ? -value : value, 32767);
    if (magnitude <= STICK_DEAD_ZONE) {
        rest = 0;
        return 0;
    }
    const int64_t scaled = int64_t(magnitude - STICK_DEAD_ZONE) * KEY_SPEED_TOP * 32768 / (32767 - STICK_DEAD_ZONE);
    const int64_t total = rest + (value < 0 ? -scaled : scaled);
    const int64_t whole = total / 32768;
    rest = int32_t(total - whole * 32768);
    return int32_t(whole);
}

int32_t StickValue(intptr_t lParam) { return int32_t(std::clamp<intptr_t>(lParam, -32768, 32767)); }

// Back in the dead zone, the stick has been let go: no fraction waits.
bool StickRests(int32_t value) { return value >= -STICK_DEAD_ZONE && value <= STICK_DEAD_ZONE; }

}  // namespace

bool PointerKeyInput(Engine* e, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    PointerKeys& k = e->play.keys;
    Control c;
    if (message == WM_KEYDOWN) {
        if (wParam == VK_SHIFT) {
            k.shift = 1;
            return true;
        }
        c = KeyControl(wParam, k.shift != 0);
    } else if (message == WM_PAD_BUTTONDOWN) {
        if (wParam == PAD_START) {
            ShowControls(e);
            return true;
        }
        c = PadControl(wParam);
    } else if (message == WM_PAD_STICK) {
        const int32_t value = StickValue(lParam);
        if (wParam == 0) {
            k.stickX = value;
            if (StickRests(value)) k.stickRestX = 0;
        } else if (wParam == 1) {
            k.stickY = value;
            if (StickRests(value)) k.stickRestY = 0;
        }
        return wParam <= 1;
    } else {
        return false;
    }
    if (!c.moves && !c.click && !c.jump) return false;
    if (!PointerShown(e)) return true;
    if (c.moves) {
        if (!(k.heldMoves & 0xFF)) k.heldTicks = 0;
        k.heldMoves |= c.moves;
        k.tappedMoves |= c.moves;
    } else if (c.click) {
        if (!(k.heldClicks & c.click)) Click(e, c.button);
        k.heldClicks |= c.click;
    } else {
        Jump(e, c.jump);
    }
    return true;
}

void ReleasePointerKeys(Engine* e, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    PointerKeys& k = e->play.keys;
    if (message == WM_MOUSEMOVE && k.queuedMoves > 0) --k.queuedMoves;
    if (message == WM_ACTIVATE && (wParam & 0xFFFF) == 0) {
        k.heldMoves = k.tappedMoves = k.heldClicks = 0;
        k.shift = k.stickX = k.stickY = k.stickRestX = k.stickRestY = 0;
        return;
    }
    Control c;
    if (message == WM_KEYUP) {
        if (wParam == VK_SHIFT) k.shift = 0;
        c = KeyControl(wParam, false);
    } else if (message == WM_PAD_BUTTONUP) {
        c = PadControl(wParam);
    } else if (message == WM_PAD_STICK && StickRests(StickValue(lParam))) {
        // Stick motion only reaches the pointer in the game, but letting go counts in
        // every state, as a key's release does.
        if (wParam == 0) k.stickX = k.stickRestX = 0;
        if (wParam == 1) k.stickY = k.stickRestY = 0;
        return;
    } else {
        return;
    }
    k.heldMoves &= ~c.moves;
    k.heldClicks &= ~c.click;
}

void MovePointerByKeys(Engine* e) {
    PointerKeys& k = e->play.keys;
    const uint32_t moves = k.heldMoves | k.tappedMoves;
    k.tappedMoves = 0;
    if (!PointerShown(e)) return;
    const uint32_t both = (moves | moves >> PAD_SHIFT) & 0xF;
    const int32_t speed = Speed(k.heldTicks);
    if (k.heldMoves) ++k.heldTicks;
    int32_t dx = ((both & MOVE_RIGHT) ? speed : 0) - ((both & MOVE_LEFT) ? speed : 0);
    int32_t dy = ((both & MOVE_DOWN) ? speed : 0) - ((both & MOVE_UP) ? speed : 0);
    dx += StickStep(k.stickX, k.stickRestX);
    dy += StickStep(k.stickY, k.stickRestY);
    if (dx == 0 && dy == 0) return;
    const Target p = Place(e);
    const int32_t x = int32_t(std::clamp<int64_t>(int64_t(p.x) + dx, 0, std::max(e->virtualWidth - 1, 0)));
    const int32_t y = int32_t(std::clamp<int64_t>(int64_t(p.y) + dy, 0, std::max(e->virtualHeight - 1, 0)));
    PostPointerMove(e, x, y);
}

void PostPointerMove(Engine* e, int32_t x, int32_t y) {
    PointerKeys& k = e->play.keys;
    const Target reached = Reached(e, x, y);
    k.queuedX = reached.x;
    k.queuedY = reached.y;
    ++k.queuedMoves;
    WIN_PostMessage(e->window, WM_MOUSEMOVE, 0, PointerLParam(e, x, y));
}
