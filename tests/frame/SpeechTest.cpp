// What the game says, heard by the recording voice: a table of player actions, each
// against the utterances it brings, in order, on the driven clock; the voice's start
// with the settings' volume and the options' rate; and speech off, which starts no voice
// and says nothing.
#include <algorithm>
#include <functional>

#include "content/Game.h"
#include "engine/Options.h"
#include "frame/Reveal.h"
#include "frame/Speech.h"
#include "platform/SpeechRecord.h"
#include "platform/win/Display.h"
#include "support/GameFixture.h"
#include "ui/Font.h"

namespace {

class Speech : public GameFixture {
protected:
    // The record of voice calls is shared by the tests, so it is emptied on both sides of each
    // one: here before any engine call that could start a voice, and in TearDown after the base
    // class has finished, so that nothing recorded while the game closes reaches the next test.
    void SetUp() override {
        GameFixture::SetUp();
        SPEECH_RecordReset();
        UseOptions(WindowOptions{}, "bix2.ini");
    }
    void TearDown() override {
        GameFixture::TearDown();
        SPEECH_RecordReset();
    }
    // Frames every 10 ms for `ms`, handling what input posts between them.
    void Wait(uint32_t ms) {
        // A time that is no multiple of 10 rounds up to a whole frame: Wait(20) is two frames,
        // Wait(25) three.
        for (uint32_t t = 0; t < ms; t += 10) {
            Pump();
            Frame(10);
        }
        // What the last frame posted is handled too, before the caller looks at the record.
        Pump();
    }
    void Tap(uint32_t key) {
        Key(key);
        Post(WM_KEYUP, key);
    }
    // Into the office, the pointer on the floor, and everything said so far heard.
    void EnterOffice() {
        Wait(200);
        Tap(VK_RETURN);
        ASSERT_EQ(ActiveSceneId(e), ID_OFFICE);
        Move(400, 300);
        // Longer than the 250 ms a hover needs, so the text for the floor is said here and cleared
        // below, not in the middle of the test. A failed ASSERT above leaves only this helper; the
        // test itself goes on.
        Wait(400);
        SPEECH_RecordedCalls().clear();
    }
    // Reading empties the record, starts and stops included, so each call returns only what was
    // said since the one before.
    std::vector<std::string> Heard() {
        std::vector<std::string> texts = SPEECH_RecordedTexts();
        SPEECH_RecordedCalls().clear();
        return texts;
    }
};

// Equal, where an expected text ending in "..." stands for every text it starts.
bool SaidAsExpected(const std::vector<std::string>& said, const std::vector<std::string>& expected) {
    // The counts must agree first: an extra or missing utterance fails, and expected[i] below
    // stays in range.
    if (said.size() != expected.size()) return false;
    for (size_t i = 0; i < said.size(); ++i) {
        const std::string& x = expected[i];
        // The length test comes first because size() - 3 is unsigned and would wrap for a shorter
        // text.
        const bool prefix = x.size() >= 3 && x.compare(x.size() - 3, 3, "...") == 0;
        // For "Slot 2, Bix's Office, 20..." the first 24 characters are compared and the rest is
        // left open. A said text shorter than that compares unequal.
        if (prefix ? said[i].compare(0, x.size() - 3, x, 0, x.size() - 3) != 0 : said[i] != x) return false;
    }
    return true;
}

// An empty `said` is a check too: the action must bring silence.
struct Step {
    const char* action;
    std::function<void()> act;
    std::vector<std::string> said;
};

}  // namespace

TEST_F(Speech, EachPlayerActionSaysWhatItShouldInOrder) {
    WIN_NullSetTime(1000);
    // Volume and rate are both set before the game starts, since the first recorded call is
    // expected to carry them.
    SetSpeechVolume(e, 80);
    ASSERT_TRUE(SetSpeech(e, true, -20));
    StartGame();
    ASSERT_FALSE(SPEECH_RecordedCalls().empty());
    EXPECT_EQ(SPEECH_RecordedCalls()[0].kind, SpeechCall::Start);
    EXPECT_EQ(SPEECH_RecordedCalls()[0].rate, -20);
    EXPECT_EQ(SPEECH_RecordedCalls()[0].volume, 80);
    Wait(200);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Bix2 Opening Screen", PROMOTION_PROJECT, PROMOTION_ADDRESS}))
        << "the opening: the scene's name, then its timed texts in order";

    // One continuous session: each step begins with the pointer, screen and speech state the last
    // one left, so steps can't be reordered or removed alone. Saving over slot 2, for instance,
    // needs the earlier step that filled it.
    const std::vector<Step> steps = {
        {"a scene change", [&] { Tap(VK_RETURN); Wait(400); }, {"Bix's Office", "walk to"}},
        {"resting on the door", [&] { Move(85, 130); Wait(300); }, {"walk to door"}},
        {"resting on the door still", [&] { Wait(1000); }, {}},
        {"moving on before 250 ms",
         [&] {
             // Of the three rests, 100, 100 and 300 ms, only the last outlasts 250 ms, so the door
             // is never named.
             Move(400, 300);
             Wait(100);
             Move(85, 130);
             Wait(100);
             Move(400, 300);
             Wait(300);
         },
         {"walk to"}},
        {"back on the door and off again before 250 ms",
         [&] {
             // The door gets 200 ms, too short to be said, and the floor's text was the last one
             // spoken, so coming back to it says nothing.
             Move(85, 130);
             Wait(200);
             Move(400, 300);
             Wait(300);
         },
         {}},
        {"Tab, said at once", [&] { Tap(VK_TAB); Frame(10); }, {"walk to door"}},
        {"Tab again, onto a verb", [&] { Tap(VK_TAB); Frame(10); }, {"walk to"}},
        {"the hot-spot key", [&] { Key(REVEAL_KEY_CODE); Wait(20); }, {"door"}},
        {"the hot-spot key held and let go",
         [&] {
             Wait(200);
             Post(WM_KEYUP, REVEAL_KEY_CODE);
             Wait(20);
         },
         {}},
        {"the pad's Y", [&] { Post(WM_PAD_BUTTONDOWN, PAD_Y); Wait(20); Post(WM_PAD_BUTTONUP, PAD_Y); },
         {"door"}},
        {"F8 off", [&] { WIN_NullSystemKey(SYSTEM_KEY_SPEECH); Wait(20); }, {"Speech off"}},
        {"nothing while off",
         [&] {
             Move(85, 130);
             Wait(400);
             Key(REVEAL_KEY_CODE);
             Wait(20);
             Post(WM_KEYUP, REVEAL_KEY_CODE);
         },
         {}},
        {"F8 on", [&] { WIN_NullSystemKey(SYSTEM_KEY_SPEECH); Wait(20); }, {"Speech on"}},
        {"the save screen",
         [&] {
             Key(VK_F5);
             Wait(20);
         },
         {"Save game", "Slot 1, empty"}},
        {"the next slot, and a key the screen ignores",
         [&] {
             Key(VK_RIGHT);
             Wait(20);
             Key(REVEAL_KEY_CODE);
             Wait(20);
             Post(WM_KEYUP, REVEAL_KEY_CODE);
         },
         {"Slot 2, empty"}},
        {"saving, the note after the screen",
         [&] {
             Key(VK_RETURN);
             Wait(20);
         },
         {"Saved to slot 2"}},
        {"saving over it asks first",
         [&] {
             Key(VK_F5);
             Wait(20);
             Key(VK_RIGHT);
             Wait(20);
             Key(VK_RETURN);
             Wait(20);
             // The first Escape answers no to the question.
             Key(VK_ESCAPE);
             Key(VK_ESCAPE);
             Wait(20);
         },
         {"Save game", "Slot 1, empty", "Slot 2, Bix's Office, 20...", "Save over slot 2? Enter: yes  Escape: no"}},
        {"the console open",
         [&] {
             Key(VK_F12);
             Move(400, 300);
             Wait(400);
             WIN_NullSystemKey(SYSTEM_KEY_SPEECH);
             Key(REVEAL_KEY_CODE);
             Wait(20);
             Post(WM_KEYUP, REVEAL_KEY_CODE);
             Key(VK_F12);
             // Shorter than the hover delay, so this checks that closing the console brings no
             // text of its own.
             Wait(20);
         },
         {}},
    };
    for (const Step& step : steps) {
        step.act();
        // Taken once into a variable, because a second Heard() for the failure message would find
        // the record empty.
        const std::vector<std::string> said = Heard();
        EXPECT_TRUE(SaidAsExpected(said, step.said)) << step.action << ": said " << ::testing::PrintToString(said);
    }
}

TEST_F(Speech, TheHoverReplacesWhatIsSaidAndTheConsoleSilencesIt) {
    WIN_NullSetTime(1000);
    ASSERT_TRUE(SetSpeech(e, true, 0));
    StartGame();
    EnterOffice();
    Move(85, 130);
    Wait(300);
    // Exactly one call, flagged to cut off whatever is being spoken.
    ASSERT_EQ(SPEECH_RecordedCalls().size(), 1u);
    EXPECT_TRUE(SPEECH_RecordedCalls()[0].interrupt);
    SPEECH_RecordedCalls().clear();
    Key(VK_F12);
    Wait(20);
    ASSERT_EQ(SPEECH_RecordedCalls().size(), 1u);
    EXPECT_EQ(SPEECH_RecordedCalls()[0].kind, SpeechCall::Stop);
}

TEST_F(Speech, OffStartsNoVoiceAndSaysNothing) {
    // SetSpeech is not called, so speech has its default; the actions are ones that speak in the
    // table above.
    StartGame();
    Wait(200);
    Tap(VK_RETURN);
    Move(85, 130);
    Wait(400);
    Tap(VK_TAB);
    Key(REVEAL_KEY_CODE);
    Wait(20);
    EXPECT_TRUE(SPEECH_RecordedCalls().empty());
}

TEST_F(Speech, AMissingVoiceLeavesSpeechOffAndIsLoggedOnce) {
    SPEECH_RecordFailStart("no speech server");
    EXPECT_FALSE(SetSpeech(e, true, 0));
    StartGame();
    // With the call before the start, speech is asked for three times, yet the log may hold the
    // reason only once.
    WIN_NullSystemKey(SYSTEM_KEY_SPEECH);
    WIN_NullSystemKey(SYSTEM_KEY_SPEECH);
    int said = 0;
    for (const std::string& line : LogLines()) said += line == "Speech stays off: no speech server.";
    EXPECT_EQ(said, 1);
    EXPECT_EQ(e->play.speech.on, 0);
    EXPECT_EQ(std::string(e->play.notice.text[0]), "No voice found: speech stays off");
    EXPECT_TRUE(SPEECH_RecordedTexts().empty());
}

TEST_F(Speech, F8StartsTheVoiceAtTheOptionsRateAndTextsReachItAsUtf8) {
    SetSpeechVolume(e, 250);  // a damaged settings file: the voice takes 0..100
    // Off, but the rate of 30 is kept for the F8 below.
    SetSpeech(e, false, 30);
    StartGame();
    EnterOffice();
    EXPECT_TRUE(SPEECH_RecordedCalls().empty());
    WIN_NullSystemKey(SYSTEM_KEY_SPEECH);
    // Checked with no frame in between: the key press itself starts the voice.
    ASSERT_FALSE(SPEECH_RecordedCalls().empty());
    EXPECT_EQ(SPEECH_RecordedCalls()[0].kind, SpeechCall::Start);
    EXPECT_EQ(SPEECH_RecordedCalls()[0].rate, 30);
    EXPECT_EQ(SPEECH_RecordedCalls()[0].volume, 100);
    const std::vector<std::string> log = LogLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "Speech on: the system's voice speaks at rate 30, volume 100."), log.end());
    Wait(20);
    // Drops the start and whatever the switch-on said, leaving only the overlay's text to be
    // heard.
    SPEECH_RecordedCalls().clear();
    // Single-byte characters go in and two-byte UTF-8 comes out: E9 becomes C3 A9, BF becomes C2
    // BF, ED becomes C3 AD.
    AddTextOverlay(e, "caf\xe9 \xbfs\xed?", 10, 10, ID_FONT, 20);
    Wait(20);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"caf\xc3\xa9 \xc2\xbfs\xc3\xad?"}));
}
