// The voice of the tests: it says nothing and keeps every call.
#include "platform/SpeechRecord.h"

#include "platform/System.h"

namespace {

std::vector<SpeechCall> calls;
std::string failure;
bool started = false;

}  // namespace

// The live list, not a copy: later calls appear in it, and growth can invalidate references to its
// elements.
std::vector<SpeechCall>& SPEECH_RecordedCalls() { return calls; }

std::vector<std::string> SPEECH_RecordedTexts() {
    std::vector<std::string> texts;
    for (const SpeechCall& c : calls)
        if (c.kind == SpeechCall::Say) texts.push_back(c.text);
    return texts;
}

void SPEECH_RecordFailStart(const std::string& why) { failure = why; }

void SPEECH_RecordReset() {
    calls.clear();
    failure.clear();
    started = false;
}

// A failed start is not recorded and leaves `started` as it was; a repeated successful start is
// recorded again.
bool StartSpeech(int32_t rate, int32_t volume, std::string* why) {
    if (!failure.empty()) {
        if (why) *why = failure;
        return false;
    }
    started = true;
    calls.push_back({SpeechCall::Start, "", false, rate, volume});
    return true;
}

// Kept only between a successful start and EndSpeech, so a test sees no text spoken without a
// voice.
void Speak(const std::string& text, bool interrupt) {
    if (started) calls.push_back({SpeechCall::Say, text, interrupt, 0, 0});
}

void StopSpeaking() {
    if (started) calls.push_back({SpeechCall::Stop, "", false, 0, 0});
}

// A second end, or one without a start, records nothing.
void EndSpeech() {
    if (!started) return;
    started = false;
    calls.push_back({SpeechCall::End, "", false, 0, 0});
}
