/*
 * Stands in for the audio device: each start, stop and init is logged in one shared state, which
 * also holds the test's overrides until a reset.
 */
#include "platform/audio/BassNull.h"

namespace {

struct NullAudio {
    std::vector<BassCall> calls;
    std::function<int32_t(int32_t, uint32_t)> answer;
    uint32_t version = 0;
};

NullAudio& A() {
    // Built on first use, so calls from other files' static initialisers find it ready.
    static NullAudio audio;
    return audio;
}

}  // namespace

std::vector<BassCall>& BASS_NullCalls() { return A().calls; }
void BASS_NullOnInit(std::function<int32_t(int32_t, uint32_t)> answer) { A().answer = std::move(answer); }
void BASS_NullSetVersion(uint32_t version) { A().version = version; }
// Empties the list in place, so a reference from BASS_NullCalls stays valid, but references to its
// elements do not.
void BASS_NullReset() { A() = NullAudio{}; }

uint32_t BASS_GetVersion() { return A().version ? A().version : BASS_VERSION; }

int32_t BASS_Init(int32_t device, uint32_t rate, uint32_t flags, WindowHandle) {
    // Logged before the answer is chosen, so refused requests are listed too.
    A().calls.push_back({BassCall::Init, device, rate, flags});
    if (A().answer) return A().answer(device, flags);
    // With the 3D flag, device -1 gets 0 but the silent device -2 still gets 1.
    return device == BASS_SILENT_DEVICE || !(flags & BASS_DEVICE_3D) ? 1 : 0;
}

int32_t BASS_Start() {
    A().calls.push_back({BassCall::Start, 0, 0, 0});
    return 1;
}

int32_t BASS_Free() {
    A().calls.push_back({BassCall::Free, 0, 0, 0});
    return 1;
}
