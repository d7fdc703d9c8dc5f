// The Windows voice, under Wine or on Windows: it starts and speaks, or says why not;
// either way nothing it is asked waits for the voice, and it can be ended and started
// again. The outcome is printed as "SAPI spoke" or "Speech is off: REASON", for the log.
// And the engine with this voice: speech on either starts it or leaves the log's one
// line of why not.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/DebugLog.h"
#include "engine/Engine.h"
#include "frame/Speech.h"
#include "platform/System.h"
#include "support/TempDir.h"

TEST(SapiSpeech, StartsSpeaksAndEndsOrSaysWhyNot) {
    std::string why;
    const bool on = StartSpeech(0, 100, &why);
    // Asked of a voice that is off, or before any start: nothing, and no harm.
    Speak("Bix Dunhollow 2", false);
    Speak("The office", true);
    StopSpeaking();
    if (!on) {
        EXPECT_NE(why, "");
        std::printf("Speech is off: %s\n", why.c_str());
        EndSpeech();
        return;
    }
    // Started again: the new rate and volume, at once.
    EXPECT_TRUE(StartSpeech(100, 20, &why));
    Speak("Fast and quiet, then cut short by the next line.", false);
    Speak("Open door", true);
    Speak(std::string("<silence msec=\"9999\"/> markup is read as text \xC3\xA9"), false);
    EndSpeech();
    EndSpeech();  // twice: nothing
    ASSERT_TRUE(StartSpeech(-100, 0, &why)) << why;
    Speak("Slow and silent", false);
    EndSpeech();
    std::printf("SAPI spoke\n");
}

TEST(SapiSpeech, TheEngineStartsItOrLogsOnceWhySpeechStaysOff) {
    TempDir dir;
    Engine* e = CreateEngine("Probe");
    ASSERT_NE(e, nullptr);
    SetDebugMode(e, 4);
    const bool on = SetSpeech(e, true, 0);
    EXPECT_EQ(SetSpeech(e, true, 0), on);  // asked again, as F8 does
    EndGameSpeech(e);
    DestroyEngine(e);
    const std::string log = ReadFile(DEBUG_LOG_FILE_NAME);
    int lines = 0;
    for (size_t at = log.find("Speech stays off: "); at != std::string::npos; at = log.find("Speech stays off: ", at + 1))
        ++lines;
    EXPECT_EQ(lines, on ? 0 : 1) << log;
    if (!on) {
        const size_t at = log.find("Speech stays off: ");
        std::printf("The log: %s\n", log.substr(at, log.find("\r\n", at) - at).c_str());
    }
}
