// A fresh game for saved games' tests on the null platform: random play, what follows a
// load on the same clock, and the game's own picture.
#pragma once
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "command/Codes.h"
#include "content/Tables.h"
#include "engine/Coordinates.h"
#include "frame/Layers.h"
#include "support/GameFixture.h"
#include "ui/Font.h"

inline uint64_t Digest(const uint8_t* bytes, size_t size) {
    uint64_t h = 1469598103934665603u;
    for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211u;
    return h;
}

// The back buffer's pixels, whatever was drawn into it last.
inline uint64_t BackBufferDigest() {
    const GraphSurface b = GRAPH_BackBuffer();
    return b.pixels ? Digest(b.pixels, size_t(b.pitch) * size_t(b.height)) : 0;
}

// Presenting clears the back buffer, composing alone does not: frames here
// start black, as every presented frame does.
inline void ClearBackBuffer() {
    const GraphSurface b = GRAPH_BackBuffer();
    GRAPH_GetBackBuffer();
    GRAPH_FillBox(0, 0, b.width, b.height, 0);
    GRAPH_ReleaseBackBuffer();
}

inline const int32_t kTargets[] = {
    ID_MENU,       ID_VERB_GIVE,      ID_VERB_OPEN,    ID_VERB_CLOSE, ID_POINTER,        ID_ARROW_UP,
    ID_ARROW_DOWN, ID_INVENTORY,      ID_COMMAND_LINE, ID_FIRST_ITEM, ID_FIRST_ITEM + 1, ID_FIRST_ITEM + 2,
    ID_FONT,       ID_OPENING,        ID_OFFICE,       ID_SFO,        ID_TELEVISION,     ID_OPEN_DOOR_PICTURE,
    ID_DOOR,       ID_DRIFTING_CLOUD, ID_CONTINUE};
inline const int32_t kCommands[] = {CMD_SET_POSITION, CMD_SET_SHOWN,   CMD_SET_ANIMATION, CMD_SET_HOTSPOT,
                             CMD_ADD_ICON,     CMD_REMOVE_ICON, CMD_SCROLL,        CMD_SET_PALETTE_ENTRY,
                             CMD_SET_SENTENCE, CMD_SET_DEPTH,   CMD_DELETE};

class SaveGame : public GameFixture {
protected:
    void StartFresh() {
        TearDown();
        SetUp();
        WIN_NullSetTime(1000);
        StartGame();
        Steps(60);
    }
    // The game's own picture now: no pointer, note or screen.
    uint64_t GamePictureDigest() {
        ClearBackBuffer();
        DrawGameLayers(e);
        return BackBufferDigest();
    }
    void Steps(int32_t count, uint32_t ms = 20) {
        for (int32_t i = 0; i < count; ++i) {
            Pump();
            Frame(ms);
        }
    }
    // A value at an end of 32 bits, or just inside one.
    static int32_t Extreme(std::mt19937& random) {
        const int32_t ends[] = {INT32_MAX, INT32_MAX - 5, INT32_MIN, INT32_MIN + 5, -1};
        return ends[random() % std::size(ends)];
    }
    // Random play: commands of every kind to every element, moves, clicks and
    // frames.
    void Play(std::mt19937& random, int32_t actions) {
        auto pick = [&](int32_t n) { return int32_t(random() % uint32_t(n)); };
        for (int32_t a = 0; a < actions; ++a) {
            switch (pick(6)) {
                case 0:
                    Move(pick(640), pick(480));
                    break;
                case 1:
                    Press(pick(640), pick(480), pick(4) ? WM_LBUTTONDOWN : WM_RBUTTONDOWN);
                    break;
                case 2:
                    Steps(1 + pick(4), uint32_t(5 + pick(60)));
                    break;
                case 3: {
                    // Now and then a long text, or one at the ends of the coordinates.
                    const std::string text = pick(8) ? "saved text" : std::string(size_t(4000 + pick(2000)), 'w');
                    AddTextOverlay(e, text.c_str(), pick(10) ? pick(600) : Extreme(random),
                                   pick(10) ? pick(460) : Extreme(random), ID_FONT, pick(200) - 20);
                    break;
                }
                default: {
                    const int32_t command = kCommands[pick(std::size(kCommands) - (pick(12) ? 1 : 0))];
                    const int32_t p1 = pick(20) == 0 ? Extreme(random) : pick(4) ? pick(640) : pick(3);
                    const int32_t p2 = pick(20) == 0 ? Extreme(random) : pick(3) ? pick(2) : pick(480);
                    Command(kTargets[pick(std::size(kTargets))], command, p1, p2);
                    break;
                }
            }
        }
    }
    // What follows, on the same clock: frames and moves, the game's notifications
    // and the pixels of each frame.
    std::pair<std::vector<Note>, std::vector<uint64_t>> Continue(uint32_t seed) {
        std::mt19937 random(seed);
        notes.clear();
        std::vector<uint64_t> frames;
        for (int32_t i = 0; i < 200; ++i) {
            if (i % 7 == 3) Move(int32_t(random() % 640), int32_t(random() % 480));
            ClearBackBuffer();
            Frame(16 + random() % 40);
            frames.push_back(BackBufferDigest());
        }
        return {notes, frames};
    }
};
