// What the recording voice heard, for tests: every call in order, and how a test makes
// the voice missing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SpeechCall {
    enum Kind { Start, Say, Stop, End } kind;
    std::string text;    // Say: the text
    bool interrupt;      // Say: it replaced what was being said
    int32_t rate, volume;  // Start
};

std::vector<SpeechCall>& SPEECH_RecordedCalls();

// The texts said since the last reset, in order.
std::vector<std::string> SPEECH_RecordedTexts();

// Makes StartSpeech fail with this reason; empty lets it start again.
void SPEECH_RecordFailStart(const std::string& why);

// No calls, a voice that starts.
void SPEECH_RecordReset();
