// The voice in the browser is the page's (tools/web/page/speech.js): each text goes to
// its polite live region, for a screen reader, and is spoken aloud only where the player
// chose that on the page. The calls hand the text over and return; the page keeps what
// comes before the player's first gesture until then. Without the page (the tests under
// node) there is no voice.
#include <emscripten.h>

#include "platform/System.h"

namespace {

EM_JS(int, PageSpeechStart, (int rate, int volume), {
    if (!Module.speech || typeof Module.speech.start !== "function") return 0;
    Module.speech.start(rate, volume);
    return 1;
});

EM_JS(void, PageSpeechSay, (const char* text, int interrupt), {
    if (Module.speech) Module.speech.say(UTF8ToString(text), interrupt !== 0);
});

EM_JS(void, PageSpeechStop, (), {
    if (Module.speech) Module.speech.stop();
});

EM_JS(void, PageSpeechEnd, (), {
    if (Module.speech) Module.speech.end();
});

bool started = false;

}  // namespace

bool StartSpeech(int32_t rate, int32_t volume, std::string* why) {
    started = PageSpeechStart(rate, volume) != 0;
    if (!started && why) *why = "the page offers no voice";
    return started;
}

void Speak(const std::string& text, bool interrupt) {
    if (started) PageSpeechSay(text.c_str(), interrupt ? 1 : 0);
}

void StopSpeaking() {
    if (started) PageSpeechStop();
}

void EndSpeech() {
    if (started) PageSpeechEnd();
    started = false;
}
