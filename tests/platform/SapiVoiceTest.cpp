// The Windows voice against a stand-in for SAPI's: this program's own CoCreateInstance
// (the import the speech file calls through) hands it a voice that records every call,
// can fail where SAPI fails, and can be held busy inside Speak. So the calls SAPI gets
// are checked where no real voice speaks, as under Wine.
#include <gtest/gtest.h>
#include <windows.h>
#include <sapi.h>
#include <sperror.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/System.h"

namespace {

// Guards the log, the flags and the count of voices below, which the test and the threads calling
// the voice share. It is not recursive, so code that holds it must not call Record, make a Voice
// or drop a voice's last reference.
std::mutex lock;
// One condition serves waits of several kinds: a test waiting for a call or for the last voice to
// go, a voice waiting for busy or makingHeld to clear. Hence notify_all; notify_one could wake a
// waiter whose condition still fails and leave the right one asleep.
std::condition_variable changed;
std::vector<std::string> calls;  // "speak FLAGS TEXT" ("-" for none), "rate N", "volume N", "release"
bool busy = false;               // Speak waits while set
bool makingHeld = false;         // CoCreateInstance waits while set
// Raised by Voice's constructor and lowered by its last Release. SetUp leaves it alone, so a voice
// that leaks still counts in the tests that follow.
int liveVoices = 0;
// What CoCreateInstance, GetVoice and a voice's first Speak return; a failing code in one of them
// stops the start at that stage.
HRESULT createResult = S_OK, voiceResult = S_OK, probeResult = S_OK;

void Record(const std::string& call) {
    std::lock_guard<std::mutex> hold(lock);
    calls.push_back(call);
    changed.notify_all();
}

// Waits until the calls hold one that equals `call`; false after a minute.
bool Recorded(const std::string& call) {
    std::unique_lock<std::mutex> hold(lock);
    // The whole log is searched each time, so a call made before the wait began counts too. A
    // repeated call can't be told from its first occurrence unless the log is cleared between
    // them.
    return changed.wait_for(hold, std::chrono::minutes(1), [&] {
        for (const std::string& c : calls)
            if (c == call) return true;
        return false;
    });
}

// Hands out a copy, so that a test can walk it without the lock while a voice goes on recording.
std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> hold(lock);
    return calls;
}

std::string Narrow(LPCWSTR text) {
    if (!text) return "-";
    // With -1 as the length, the count includes the closing null: "é" gives 3, so the string gets
    // 2 bytes and the second call's null lands on the string's own terminator. Empty text gives 1
    // and a failure 0; both come back as "".
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string s(size_t(n > 1 ? n - 1 : 0), '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, s.data(), n, nullptr, nullptr);
    return s;
}

// Stands in for an installed voice's token. It has the three IUnknown methods alone, so a caller
// may do no more with it than count references.
struct Token final : IUnknown {
    ULONG references = 1;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the object, and its member with it, is gone after
        // the delete.
        const ULONG left = --references;
        if (!left) delete this;
        return left;
    }
};

struct Voice final : ISpVoice {
    ULONG references = 1;
    // Kept per voice, so each newly made voice answers its own first Speak with probeResult.
    bool probed = false;
    Voice() {
        std::lock_guard<std::mutex> hold(lock);
        ++liveVoices;
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references;
        if (!left) {
            {
                // The lock is let go before Record, which takes it again and would otherwise
                // deadlock. Lowering the count first means that whoever sees "release" in the log
                // sees the lower count as well, and Record's notification also wakes NoVoiceLeft.
                std::lock_guard<std::mutex> hold(lock);
                --liveVoices;
            }
            Record("release");
            delete this;
        }
        return left;
    }
    // A successful call passes a new token with one reference to the caller, who has to release
    // it.
    HRESULT STDMETHODCALLTYPE GetVoice(ISpObjectToken** token) override {
        if (FAILED(voiceResult)) return voiceResult;
        *token = reinterpret_cast<ISpObjectToken*>(static_cast<IUnknown*>(new Token));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Speak(LPCWSTR text, DWORD flags, ULONG*) override {
        if (!probed) {  // the first call: the speech file's check that the voice speaks
            probed = true;
            // The check returns before anything is recorded and without heeding busy, so expected
            // logs begin with the rate and hold no line for it.
            return probeResult;
        }
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%lX", static_cast<unsigned long>(flags));
        // Recorded before the wait below, so once a test sees the line in the log, the voice has
        // taken it and, if busy is set, is held inside this call.
        Record(std::string("speak ") + hex + " " + Narrow(text));
        std::unique_lock<std::mutex> hold(lock);
        // Waiting gives up the lock, so the test can still read the log and clear busy meanwhile.
        changed.wait(hold, [] { return !busy; });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetRate(LONG rate) override {
        Record("rate " + std::to_string(rate));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetVolume(USHORT volume) override {
        Record("volume " + std::to_string(volume));
        return S_OK;
    }
    // What the speech file never calls.
    HRESULT STDMETHODCALLTYPE SetNotifySink(ISpNotifySink*) override { return E_NOTIMPL; }
    // None of these records anything, so a call to one would not show in a test's log.
    HRESULT STDMETHODCALLTYPE SetNotifyWindowMessage(HWND, UINT, WPARAM, LPARAM) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetNotifyCallbackFunction(SPNOTIFYCALLBACK*, WPARAM, LPARAM) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetNotifyCallbackInterface(ISpNotifyCallback*, WPARAM, LPARAM) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetNotifyWin32Event() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE WaitForNotifyEvent(DWORD) override { return E_NOTIMPL; }
    HANDLE STDMETHODCALLTYPE GetNotifyEventHandle() override { return nullptr; }
    HRESULT STDMETHODCALLTYPE SetInterest(ULONGLONG, ULONGLONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetEvents(ULONG, SPEVENT*, ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetInfo(SPEVENTSOURCEINFO*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetOutput(IUnknown*, WINBOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetOutputObjectToken(ISpObjectToken**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetOutputStream(ISpStreamFormat**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Pause() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Resume() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetVoice(ISpObjectToken*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SpeakStream(IStream*, DWORD, ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetStatus(SPVOICESTATUS*, LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Skip(LPCWSTR, LONG, ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPriority(SPVPRIORITY) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPriority(SPVPRIORITY*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetAlertBoundary(SPEVENTENUM) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAlertBoundary(SPEVENTENUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetRate(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetVolume(USHORT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE WaitUntilDone(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetSyncSpeakTimeout(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSyncSpeakTimeout(ULONG*) override { return E_NOTIMPL; }
    HANDLE STDMETHODCALLTYPE SpeakCompleteEvent() override { return nullptr; }
    HRESULT STDMETHODCALLTYPE IsUISupported(LPCWSTR, void*, ULONG, WINBOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DisplayUI(HWND, LPCWSTR, LPCWSTR, void*, ULONG) override { return E_NOTIMPL; }
};

// Gives the caller a voice with one reference, or null and a failing code. The results are looked
// at after the wait, so a held call goes by what is set when it is let go.
HRESULT WINAPI CreateStandIn(REFCLSID kind, LPUNKNOWN, DWORD, REFIID wanted, LPVOID* made) {
    *made = nullptr;
    {
        // The inner block ends the lock before a Voice is made, since its constructor takes the
        // same lock.
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [] { return !makingHeld; });
    }
    if (FAILED(createResult)) return createResult;
    if (!IsEqualCLSID(kind, CLSID_SpVoice) || !IsEqualIID(wanted, IID_ISpVoice)) return REGDB_E_CLASSNOTREG;
    *made = static_cast<ISpVoice*>(new Voice);
    return S_OK;
}

class SapiVoice : public ::testing::Test {
protected:
    void SetUp() override {
        std::lock_guard<std::mutex> hold(lock);
        calls.clear();
        busy = makingHeld = false;
        createResult = voiceResult = probeResult = S_OK;
    }
    void TearDown() override {
        // Speech ends before the lock is taken: the voice's last Release needs that lock, and
        // holding it here would block the very release that the count checks.
        EndSpeech();
        std::lock_guard<std::mutex> hold(lock);
        EXPECT_EQ(liveVoices, 0);
    }
    static void Busy(bool held) { Hold(&busy, held); }
    static void Hold(bool* flag, bool held) {
        std::lock_guard<std::mutex> hold(lock);
        *flag = held;
        changed.notify_all();
    }
    // The voices a hung SAPI was left with are let go once it answers; false after a minute.
    static bool NoVoiceLeft() {
        std::unique_lock<std::mutex> hold(lock);
        return changed.wait_for(hold, std::chrono::minutes(1), [] { return liveVoices == 0; });
    }
};

}  // namespace

// The import the speech file's CoCreateInstance goes through.
extern "C" {
// On Windows a call to an imported function goes through a pointer named __imp_ plus the
// function's name. Defining that pointer here, with C linkage so that the name stays unmangled,
// sends the call to CreateStandIn.
HRESULT(WINAPI* __imp_CoCreateInstance)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*) = CreateStandIn;
}

TEST_F(SapiVoice, SpeaksPlainTextAsynchronouslyAndPurgesWhereALineInterrupts) {
    std::string why;
    ASSERT_TRUE(StartSpeech(55, 40, &why)) << why;
    // Each handed on before the next, which would drop it while it waits.
    Speak("Open door", false);
    ASSERT_TRUE(Recorded("speak 0x11 Open door"));
    Speak("<silence msec=\"500\"/>caf\xC3\xA9", true);
    ASSERT_TRUE(Recorded("speak 0x13 <silence msec=\"500\"/>caf\xC3\xA9"));
    // 0xE9 would open a three-byte sequence in UTF-8, but "t" can't continue one. Taken as
    // Latin-1, each 0xE9 is U+00E9, which the log shows as C3 A9.
    Speak("\xE9t\xE9", false);  // no UTF-8: Latin-1
    ASSERT_TRUE(Recorded("speak 0x11 \xC3\xA9t\xC3\xA9"));
    StopSpeaking();
    ASSERT_TRUE(Recorded("speak 0x3 -"));
    EndSpeech();
    const std::vector<std::string> expected = {
        "rate 6", "volume 40",                           // the start's settings
        "speak 0x11 Open door",                          // SPF_ASYNC | SPF_IS_NOT_XML
        "speak 0x13 <silence msec=\"500\"/>caf\xC3\xA9",  // and SPF_PURGEBEFORESPEAK
        "speak 0x11 \xC3\xA9t\xC3\xA9",
        "speak 0x3 -",                                   // silenced
        "speak 0x2 -", "release",                        // ended: silenced at once
    };
    // Read without waiting, so the release must already have happened when EndSpeech returns.
    EXPECT_EQ(Calls(), expected);
}

TEST_F(SapiVoice, RateAndVolumeComeToSapisScalesAndAStartedVoiceTakesThemAgain) {
    struct Case {
        int32_t rate, volume;
        long sapiRate;
        int sapiVolume;
    };
    // The rate is divided by ten, with halves going away from zero, and kept within -10 to 10: 55
    // gives 5.5 and so 6, -95 gives -10, -94 gives -9, 4 gives 0. The volume is only kept within 0
    // to 100, so 180 becomes 100 and -5 becomes 0.
    const Case cases[] = {{0, 100, 0, 100}, {-100, 0, -10, 0}, {100, 50, 10, 50}, {-95, 1, -10, 1},
                          {-94, 99, -9, 99}, {-5, 40, -1, 40},  {-4, 40, 0, 40},  {4, 40, 0, 40},
                          {5, 40, 1, 40},   {55, 40, 6, 40},   {250, 180, 10, 100}, {-250, -5, -10, 0}};
    std::string why;
    ASSERT_TRUE(StartSpeech(0, 100, &why)) << why;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + ", " + std::to_string(c.volume));
        {
            // Several cases share volume 40; without clearing, the wait below would be met by an
            // earlier case's entry.
            std::lock_guard<std::mutex> hold(lock);
            calls.clear();
        }
        ASSERT_TRUE(StartSpeech(c.rate, c.volume, &why));
        ASSERT_TRUE(Recorded("volume " + std::to_string(c.sapiVolume)));
        // The volume is set after the rate, so waiting for it is enough to have both. An exact
        // match also shows that the running voice was kept, as a replaced one would have logged
        // "release".
        EXPECT_EQ(Calls(), (std::vector<std::string>{"rate " + std::to_string(c.sapiRate),
                                                     "volume " + std::to_string(c.sapiVolume)}));
    }
}

TEST_F(SapiVoice, NothingWaitsForABusyVoiceAndWhatAnInterruptOrTheQueuesEndDropsIsNeverSaid) {
    std::string why;
    ASSERT_TRUE(StartSpeech(0, 100, &why)) << why;
    Busy(true);
    Speak("one", false);
    // Without this wait "one" might still be queued when "four" interrupts, and be dropped with
    // the others.
    ASSERT_TRUE(Recorded("speak 0x11 one"));  // and held there
    // Each returns while the voice is held.
    Speak("two", false);
    Speak("three", false);
    Speak("four", true);
    for (int i = 1; i <= 300; ++i) Speak("line " + std::to_string(i), false);
    Busy(false);
    ASSERT_TRUE(Recorded("speak 0x11 line 300"));
    std::vector<std::string> spoken;
    for (const std::string& c : Calls())
        if (c.rfind("speak", 0) == 0) spoken.push_back(c);
    // "four" purged two and three; of the 301 lines after it, the oldest 45 went.
    ASSERT_EQ(spoken.size(), 1u + 256u);
    EXPECT_EQ(spoken[0], "speak 0x11 one");
    EXPECT_EQ(spoken[1], "speak 0x11 line 45");
    EXPECT_EQ(spoken.back(), "speak 0x11 line 300");
}

TEST_F(SapiVoice, WhereSapiCannotSpeakSpeechStaysOffAndSaysWhy) {
    struct Case {
        HRESULT create, voice, probe;
        const char* why;
    };
    // Each case fails one stage further on: making the voice, finding an installed one, the trial
    // Speak. The reason must carry that stage's code in hexadecimal.
    const Case cases[] = {
        {REGDB_E_CLASSNOTREG, S_OK, S_OK, "SAPI could not make a voice (0x80040154)"},
        {S_OK, SPERR_NOT_FOUND, S_OK, "SAPI could not find an installed voice (0x8004503A)"},
        {S_OK, S_OK, E_NOTIMPL, "SAPI could not speak (0x80004001)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        {
            std::lock_guard<std::mutex> hold(lock);
            calls.clear();
            createResult = c.create;
            voiceResult = c.voice;
            probeResult = c.probe;
        }
        std::string why;
        EXPECT_FALSE(StartSpeech(0, 100, &why));
        EXPECT_EQ(why, c.why);
        // After a failed start these must do nothing: a line let through would be logged as
        // "speak", and so would StopSpeaking's purge.
        Speak("unheard", false);
        StopSpeaking();
        EndSpeech();
        {
            std::lock_guard<std::mutex> hold(lock);
            // The second and third cases do make a voice before failing, so this checks that a
            // failed start releases it.
            EXPECT_EQ(liveVoices, 0);
            createResult = voiceResult = probeResult = S_OK;
        }
        for (const std::string& call : Calls()) EXPECT_EQ(call.rfind("speak", 0), std::string::npos) << call;
    }
    // A later start tries afresh.
    std::string why;
    EXPECT_TRUE(StartSpeech(0, 100, &why)) << why;
}

TEST_F(SapiVoice, AVoiceThatHangsHoldsTheGameOnlyBrieflyAndIsLetGoOnceItAnswers) {
    // Making the voice hangs: the start gives up and says why; the voice made late goes.
    Hold(&makingHeld, true);
    std::string why;
    EXPECT_FALSE(StartSpeech(0, 100, &why));
    EXPECT_EQ(why, "SAPI did not make a voice within 2 seconds");
    Hold(&makingHeld, false);
    // This has to come before the count is checked: until the late voice is made, the count is
    // zero and NoVoiceLeft would pass at once.
    EXPECT_TRUE(Recorded("release"));
    EXPECT_TRUE(NoVoiceLeft());
    // A voice held inside a line: the end gives up waiting, and the voice goes once the
    // line is done.
    ASSERT_TRUE(StartSpeech(0, 100, &why)) << why;
    Busy(true);
    Speak("held", false);
    ASSERT_TRUE(Recorded("speak 0x11 held"));
    // The voice is still held here and is freed only on the next line, so an EndSpeech that waited
    // without limit would never return.
    EndSpeech();
    Busy(false);
    EXPECT_TRUE(NoVoiceLeft());
    // And a later start makes a voice afresh.
    EXPECT_TRUE(StartSpeech(0, 100, &why)) << why;
}
