// The frames of one walk around the office, composed with speech off and then with
// speech on (the recording voice), each in a function of its own, so that one run under
// callgrind counts both: tools/measure_speech.sh prints their ratio. (Kept apart from
// the compiler, which would otherwise fold the two into one.)
#include <cstdio>

#include "tests/bench/BenchGame.h"
#include "archive/Archive.h"
#include "command/Command.h"
#include "command/Notify.h"
#include "content/Game.h"
#include "engine/Devices.h"
#include "engine/Engine.h"
#include "engine/Window.h"
#include "frame/Elements.h"
#include "frame/Frame.h"
#include "frame/Speech.h"
#include "platform/SpeechRecord.h"
#include "platform/Testing.h"
#include "platform/win/WinNull.h"
#include "scene/Scene.h"

namespace {

constexpr int kFrames = 300;

// Through the opening, whose end shows the interface.
Engine* StartOffice() {
    Engine* e = StartGame(640, 480, 32, ID_OPENING);
    EngineCommand(e, ID_OFFICE, CMD_SET_SHOWN, 1, 0);
    return e;
}

// The pointer goes between the floor and the door every 40 frames, 10 ms apart, so
// that hovers change, rest and are said; every frame is drawn and presented.
void Walk(Engine* e) {
    int32_t quit = 0;
    for (int i = 0; i < kFrames; ++i) {
        if (i % 40 == 0) {
            const bool door = (i / 40) % 2 == 1;
            WIN_PostMessage(e->window, WM_MOUSEMOVE, 0, door ? intptr_t(85 + 130 * 65536) : intptr_t(400 + 300 * 65536));
            while (DispatchOneMessage(&quit)) {
            }
        }
        WIN_NullAdvanceTime(10);
        ComposeFrame(e, 1);
    }
}

__attribute__((noipa)) void FramesWithSpeechOff(Engine* e) { Walk(e); }
__attribute__((noipa)) void FramesWithSpeechOn(Engine* e) { Walk(e); }

}  // namespace

int main() {
    DrawUnchangedFramesForTesting(true);
    Engine* off = StartOffice();
    FramesWithSpeechOff(off);
    StopGame(off);
    Engine* on = StartOffice();
    SetSpeech(on, true, 0);
    FramesWithSpeechOn(on);
    std::printf("said %zu texts\n", SPEECH_RecordedTexts().size());
    StopGame(on);
    return 0;
}
