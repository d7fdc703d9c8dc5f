// Speaking what the game shows, for players who cannot see it, by any content and with
// no change to it: the sentence line once the hover has rested SPEECH_REST_MS (at once
// after a jump to a target), a scene's name when it becomes active, each timed text as
// it appears, the engine's notes, the save and load screens' title, chosen slot and
// question (and nothing else while they are shown), and the hot spots' names. Each
// frame compares what it saw last with what is there now and says what changed;
// nothing while the console is shown, and no hover twice in a row. With speech off it
// does nothing at all, and no voice is started.
#pragma once
#include <cstdint>

struct Engine;

constexpr uint32_t SPEECH_REST_MS = 250;

// Speech on (starting the voice at the rate, with the engine's speech volume) or off.
// False when on was asked and the voice could not start: speech stays off and the log
// says why, once.
bool SetSpeech(Engine* engine, bool on, int32_t rate);

// F8: on says "Speech on" through the note the key shows; off says "Speech off" and
// then nothing more. Nothing while the console is shown. Answers whether it acted.
bool ToggleSpeech(Engine* engine);

// Once a frame, after its tick: says what changed.
void ObserveSpeech(Engine* engine);

// The voice ends; the game's end.
void EndGameSpeech(Engine* engine);
