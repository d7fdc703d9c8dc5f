// What the engine keeps for playing without a mouse and for its own short on-screen
// notes: held pointer keys, the gamepad's stick, the last target jumped to, the note
// shown, a screenshot waiting for the next frame, and the time played.
#pragma once
#include <cstdint>
#include <string>

// Keyboard and gamepad pointer control.
struct PointerKeys {
    uint32_t heldMoves;    // one bit per held direction key or d-pad button
    uint32_t tappedMoves;  // directions pressed since the last tick, so a tap moves too
    uint32_t heldClicks;   // click keys and buttons held, so repeats click once
    int32_t shift;         // a Shift key is held
    int32_t heldTicks;     // ticks since a direction was first held
    int32_t stickX, stickY;        // the left stick, -32768..32767
    int32_t stickRestX, stickRestY;  // sub-pixel remainders of stick motion, in 1/32768 px
    int32_t target;        // 1 + index of the last target jumped to; 0 for none
    int32_t queuedMoves;   // pointer moves these keys posted that input has not yet handled
    int32_t queuedX, queuedY;  // where the last of them puts the pointer
    uint32_t jumps;        // jumps to a target so far, which speech follows
};

constexpr int32_t NOTICE_LENGTH = 40;
constexpr int32_t NOTICE_ROWS = 4;

// A short text drawn over the frame until `until`.
struct Notice {
    char text[NOTICE_ROWS][NOTICE_LENGTH + 1];
    int32_t rows;
    uint32_t until;
    int32_t shown;
    uint32_t serial;  // one more with every note shown
};

// The hot-spot key: the controls holding it (frame/Reveal.h's REVEAL_ bits).
struct Reveal {
    uint32_t held;
};

// Speaking what the player points at and reads (frame/Speech.h): the choice, and what
// was last seen of everything spoken, so that only changes are said.
struct SpeechState {
    int32_t on;          // asked for, and the voice started
    int32_t rate;        // -100 slowest .. 100 fastest
    int32_t missingSaid; // the log has told why there is no voice
    std::string sentence;      // the sentence line as last seen
    uint32_t sentenceChanged;  // the engine time it changed
    int32_t sentenceWaiting;   // changed and not yet said
    std::string spoken;        // the last text handed to the voice
    uint32_t jumps;            // the pointer keys' jumps seen
    const void* scene;         // the active scene seen, and its id
    int32_t sceneId;
    int64_t textSerial;        // the newest timed text seen
    uint32_t noticeSerial;     // the note seen
    int32_t slotMode, slotChosen, slotAsking;
    int32_t revealShown;
    int32_t consoleSeen;       // the console was shown last frame
};

struct PlayState {
    PointerKeys keys;
    Notice notice;
    int32_t screenshotRequested;
    // Game ticks played, which saves keep; -1 after loading a save that did not keep them.
    int64_t playTicks;
    // A click, key or pad press reached the game since the run started or since the
    // last autosave: only then is there something for an autosave to keep.
    int32_t actedSinceAutosave;
    int32_t autosaveOff;  // bix2.ini's "autosave = off"
    Reveal reveal;
    SpeechState speech;
};
