// The load screen over hostile slots costs the process no more memory than over good
// ones: each is read, checked and dropped before the next, and no picture is decoded
// that is not a slot's size. Measured as the peak resident size of a forked process.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "save/Bytes.h"
#include "save/SaveFile.h"
#include "save/SaveState.h"
#include "save/SlotScreen.h"
#include "save/Slots.h"
#include "support/OnSystem.h"
#include "support/Png.h"
#include "support/SaveGameFixture.h"

namespace {

class SaveMemory : public SaveGame {
protected:
    // What opening the load screen raised the peak resident size by, in KB, measured in
    // a child so that each run starts from the same process.
    long PeakRiseOfTheLoadScreen() {
        int out[2];
        if (pipe(out) != 0) return -1;
        const pid_t child = fork();
        if (child == 0) {
            rusage before{}, after{};
            getrusage(RUSAGE_SELF, &before);
            Key(VK_F7);
            getrusage(RUSAGE_SELF, &after);
            const long rise = after.ru_maxrss - before.ru_maxrss;
            const bool shown = SlotScreenMode(e) == SLOT_SCREEN_LOAD;
            const long answer = shown ? rise : -1;
            if (write(out[1], &answer, sizeof answer) != sizeof answer) _exit(1);
            _exit(0);
        }
        close(out[1]);
        long rise = -1;
        if (read(out[0], &rise, sizeof rise) != sizeof rise) rise = -1;
        close(out[0]);
        int status = 0;
        waitpid(child, &status, 0);
        return rise;
    }
};

TEST_F(SaveMemory, EightHostileSlotsCostNoMoreThanEightGoodOnes) {
    if (kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer keeps freed memory back, as no player's process does";
    StartFresh();
    for (int32_t slot = 1; slot <= SAVE_SLOT_COUNT; ++slot) ASSERT_TRUE(SaveGameToSlot(e, slot, GamePicture(e), 0));
    const long good = PeakRiseOfTheLoadScreen();
    ASSERT_GE(good, 0);
    // A picture declaring 16384 x 16384, and a state that reads: as many empty timed
    // texts as a state may hold, each far larger in memory than in the file.
    ByteWriter state;
    const std::vector<uint8_t> real = CaptureState(e, 0);
    PutBytes(state, real.data(), 9);  // each kind's field count
    PutU32(state, 0);                 // the time since the last tick
    PutI32(state, -1);                // no active scene
    for (int i = 0; i < 2; ++i) PutU8(state, 0);  // no pointer, no menu
    PutU32(state, 0);                             // buttons
    PutU8(state, 0);                              // no inventory
    for (int i = 0; i < 2; ++i) PutU32(state, 0);  // icons, fonts
    PutU32(state, SAVE_MAX_RECORDS);
    for (uint32_t t = 0; t < SAVE_MAX_RECORDS; ++t) {
        PutU8(state, 0);
        PutString(state, "");
        for (uint8_t f = 0; f < real[5]; ++f) PutI32(state, 0);
    }
    PutU8(state, 0);   // no sentence line
    PutU32(state, 0);  // scenes
    PutU32(state, 0);  // values
    SaveFile hostile;
    hostile.formatVersion = SAVE_FORMAT_VERSION;
    hostile.info.title = e->title;
    hostile.info.contentVersion = e->contentSaveVersion;
    hostile.picture = Png(16384, 16384);
    hostile.state = state.bytes;
    const std::vector<uint8_t> bytes = EncodeSaveFile(hostile);
    ASSERT_FALSE(bytes.empty());
    for (int32_t slot = 1; slot <= SAVE_SLOT_COUNT; ++slot)
        WriteFile(SlotPath(slot), std::string(bytes.begin(), bytes.end()));
    ASSERT_EQ(ReadSlot(e, 1).state, SLOT_READY) << "the hostile state must read whole to cost its most";
    const long hostileRise = PeakRiseOfTheLoadScreen();
    ASSERT_GE(hostileRise, 0);
    EXPECT_LE(hostileRise, good + 16 * 1024) << "KB over eight good slots: " << hostileRise - good;
    RecordProperty("peak_rise_good_kb", std::to_string(good));
    RecordProperty("peak_rise_hostile_kb", std::to_string(hostileRise));
}

}  // namespace
