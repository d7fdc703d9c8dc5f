// No voice on this system: speech stays off, and says why.
#include "platform/System.h"

bool StartSpeech(int32_t, int32_t, std::string* why) {
    if (why) *why = "this system has no voice the game can use";
    return false;
}

void Speak(const std::string&, bool) {}
void StopSpeaking() {}
void EndSpeech() {}
