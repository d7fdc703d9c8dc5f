// The Windows voice, under Wine or on Windows: it starts and speaks, or says why not;
// either way nothing it is asked waits for the voice, and it can be ended and started
// again. The outcome is printed as "SAPI spoke" or "Speech is off: REASON", for the log.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/System.h"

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
