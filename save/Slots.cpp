/*
 * Turns the running game into numbered save files and back, and reads those files to tell which of
 * them can be loaded. A save goes through CaptureGame and then WriteGame, which reads the existing
 * files to choose the next serial before it encodes and writes. A load goes through ReadSlot,
 * whose checks must end in SLOT_READY before RestoreState may change the game. ReadSlotAt serves
 * both directions, so the serial search and the load see a file through the same checks.
 */
#include "save/Slots.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <utility>

#include "command/Notify.h"
#include "engine/DebugLog.h"
#include "engine/Engine.h"
#include "frame/Ticks.h"
#include "platform/System.h"
#include "save/Bytes.h"
#include "save/SaveState.h"
#include "scene/Scene.h"
#include "settings/Paths.h"

namespace {

// Slot numbers start at 1, so the autosave's 0 passes IsFile but not IsSlot, and 9 or -1 passes
// neither.
bool IsSlot(int32_t slot) { return slot >= 1 && slot <= SAVE_SLOT_COUNT; }
bool IsFile(int32_t slot) { return slot == AUTOSAVE_SLOT || IsSlot(slot); }

std::string Place(int32_t slot) { return slot == AUTOSAVE_SLOT ? "the autosave" : "slot " + std::to_string(slot); }

// Two kinds of failure come back as false, and `missing` tells them apart: with it set the caller
// reports an empty slot, otherwise a damaged one.
bool ReadWhole(const std::string& path, std::vector<uint8_t>* bytes, bool* missing) {
    FileState state;
    const char* reason = nullptr;
    *missing = !LookUpFile(path.c_str(), &state);
    // Only a regular file is opened: a link to a device or a pipe is never touched.
    FileAccess* file = *missing || !state.regular ? nullptr : OpenFileAccess(path.c_str(), &state, &reason);
    if (!file) return false;
    // The size is bounded before the buffer grows, so an oversized file is refused without
    // allocating memory for it.
    bool ok = state.size >= 0 && size_t(state.size) <= SAVE_MAX_FILE_BYTES;
    if (ok) {
        bytes->resize(size_t(state.size));
        ok = ReadFileAt(file, 0, bytes->data(), state.size);
    }
    CloseFileAccess(file);
    return ok;
}

// Joins the parts into one sentence: "Loading", slot 3 and "the devices are down" give "Loading
// slot 3 failed: the devices are down."
void LogFailure(Engine* e, const char* what, int32_t slot, const std::string& why) {
    Log(e->log, Session, (std::string(what) + " " + Place(slot) + " failed: " + why + ".").c_str());
}

}  // namespace

// The package as the archive read it: its entries' names, places and sizes, so that a
// changed package shows as another identity on the load screen.
std::string PackageIdentity(const Engine* e) {
    if (!e->archive || !e->archive->mode) return "folder";
    uint32_t crc = 0, count = 0;
    // Each entry's checksum starts from the one before, so the order of the entries counts as well
    // as their contents.
    for (const PackageEntry* entry = e->archive->entries; entry; entry = entry->next, ++count) {
        ByteWriter w;
        if (entry->name) PutString(w, entry->name);
        PutI32(w, entry->dataOffset);
        PutI32(w, entry->size);
        crc = Crc32(w.bytes.data(), w.bytes.size(), crc);
    }
    char text[64];
    // The checksum is padded to eight hex digits: 12 entries and 0x1A2B give "12 resources,
    // 00001A2B".
    std::snprintf(text, sizeof text, "%u resources, %08X", count, crc);
    return text;
}

namespace {

// Finding the folder looks the player's places up on the disk; a save that reads every
// slot finds it once (in the browser each look is a file-system call that may throw).
std::string SavesFolder() {
    const std::string folder = DataFilePath("saves");
    // Made here, before any path is built on it, so reading a slot also creates the folder.
    MakeFolders(folder);
    return folder;
}

std::string SlotPathIn(const std::string& folder, int32_t slot) {
    return folder + (slot == AUTOSAVE_SLOT ? std::string("/autosave.sav") : "/slot" + std::to_string(slot) + ".sav");
}

SlotEntry ReadSlotAt(const Engine* e, const std::string& path) {
    SlotEntry entry;
    std::vector<uint8_t> bytes;
    bool missing = false;
    if (!ReadWhole(path, &bytes, &missing)) {
        entry.state = missing ? SLOT_EMPTY : SLOT_DAMAGED;
        return entry;
    }
    const SaveStatus status = DecodeSaveFile(bytes.data(), bytes.size(), &entry.file);
    // Swapping with an empty vector gives the raw bytes' memory back now, where clear() could keep
    // it allocated through the checks below.
    std::vector<uint8_t>().swap(bytes);
    // The first test that fails names the state. MigrateState runs only for an older format and
    // changes the state in place, so CheckState further down sees the migrated one.
    if (status == SAVE_NEWER_FORMAT) {
        entry.state = SLOT_NEWER;
    } else if (status == SAVE_DAMAGED ||
               (status == SAVE_OLDER_FORMAT && !MigrateState(entry.file.formatVersion, &entry.file.state))) {
        entry.state = SLOT_DAMAGED;
    } else if (entry.file.info.title != e->title || entry.file.info.contentVersion != e->contentSaveVersion) {
        entry.state = SLOT_OTHER_CONTENT;
    } else if (!CheckState(e, entry.file.state.data(), entry.file.state.size(), &entry.why)) {
        // Listed with its reason rather than as ready and then refused.
        entry.state = entry.why == "the state is damaged" ? SLOT_DAMAGED : SLOT_OTHER_CONTENT;
    } else {
        entry.state = SLOT_READY;
    }
    if (entry.state != SLOT_READY) {
        // Only a ready entry carries a state, so nothing can be restored from a file that failed a
        // check.
        entry.file.state.clear();
        if (entry.why.empty()) entry.why = entry.state == SLOT_EMPTY ? "it is empty" : SlotStateText(entry.state);
    }
    // Only a picture of a slot's own size is ever decoded.
    int32_t width = 0, height = 0;
    if (!PngHeaderSize(entry.file.picture, &width, &height) || width != SAVE_PICTURE_WIDTH ||
        height != SAVE_PICTURE_HEIGHT)
        entry.file.picture.clear();
    return entry;
}

}  // namespace

std::string SlotPath(int32_t slot) { return SlotPathIn(SavesFolder(), slot); }

SlotEntry ReadSlot(const Engine* e, int32_t slot) {
    // A number outside 0..8 gives a default entry, which is SLOT_EMPTY, without looking at the
    // disk.
    if (!IsFile(slot)) return SlotEntry();
    return ReadSlotAt(e, SlotPath(slot));
}

const char* SlotStateText(int32_t state) {
    switch (state) {
        case SLOT_EMPTY: return "empty";
        case SLOT_DAMAGED: return "damaged";
        case SLOT_NEWER: return "newer version";
        case SLOT_OTHER_CONTENT: return "other game";
        default: return "";
    }
}

// Leaves the serial to WriteGame. An empty state in the result means the capture failed, and `why`
// has to be handed on with the file.
SaveFile CaptureGame(Engine* e, const std::vector<uint8_t>& picture, uint32_t sinceTick, std::string* why) {
    SaveFile file;
    file.formatVersion = SAVE_FORMAT_VERSION;
    file.info.title = e->title;
    file.info.contentVersion = e->contentSaveVersion;
    file.info.package = PackageIdentity(e);
    file.info.sceneName = e->activeScene ? e->activeScene->name : "";
    file.info.savedAt = int64_t(std::time(nullptr));
    // A loaded file may already say the most a file may say; played on, it stays there
    // rather than making every later save one that cannot be written.
    file.playMs = e->play.playTicks >= 0 ? std::min(e->play.playTicks * TickInterval, SAVE_MAX_PLAY_MS) : -1;
    file.picture = picture;
    file.state = CaptureState(e, sinceTick, why);
    return file;
}

bool WriteGame(Engine* e, int32_t slot, SaveFile file, const std::string& reason, std::string* note) {
    const char* what = slot == AUTOSAVE_SLOT ? "Autosaving to" : "Saving to";
    std::string why = reason;
    file.info.serial = 1;
    const std::string folder = IsFile(slot) ? SavesFolder() : std::string();
    // Raises the serial past every one found, the target's own old file included, so the new save
    // ranks as the newest. With serials 4, 7 and 2 on disk it goes from 1 to 5, then 8, and stays
    // 8. Nothing is read when there is no state to write.
    for (int32_t other = AUTOSAVE_SLOT; other <= SAVE_SLOT_COUNT && !file.state.empty() && IsFile(slot); ++other) {
        const SlotEntry entry = ReadSlotAt(e, SlotPathIn(folder, other));
        // At the top of the range serials tie, and the dates tell the newest.
        if (entry.state != SLOT_EMPTY && entry.file.info.serial >= file.info.serial)
            file.info.serial = entry.file.info.serial < INT64_MAX ? entry.file.info.serial + 1 : INT64_MAX;
    }
    // Empty bytes stand for both failures, a capture without a state and an encoding that was
    // refused. Either way it returns before the slot's file is touched.
    const std::vector<uint8_t> bytes = file.state.empty() ? std::vector<uint8_t>() : EncodeSaveFile(file);
    if (bytes.empty()) {
        // Capture's own reason is kept if there is one. The shift turns bytes into whole
        // megabytes, as 8388608 >> 20 is 8.
        if (why.empty()) why = "the save would be larger than " + std::to_string(SAVE_MAX_FILE_BYTES >> 20) + " MB";
        LogFailure(e, what, slot, why);
        if (note) *note = "too large";
        return false;
    }
    WriteFailure failure = WRITE_FAILED;
    // The slot is tested first, so no path is built for a number that has no file; `failure` then
    // still holds WRITE_FAILED for the note.
    if (!IsFile(slot) || !WriteFileWhole(SlotPathIn(folder, slot), bytes, &why, &failure)) {
        LogFailure(e, what, slot, why);
        if (note) *note = WriteFailureText(failure);
        return false;
    }
    Log(e->log, Session, slot == AUTOSAVE_SLOT ? "Game autosaved." : ("Game saved to slot " + std::to_string(slot) + ".").c_str());
    return true;
}

bool SaveGameToSlot(Engine* e, int32_t slot, const std::vector<uint8_t>& picture, uint32_t sinceTick,
                    std::string* note) {
    // The autosave is refused here; it is written by calling CaptureGame and WriteGame directly.
    if (!IsSlot(slot)) return false;
    std::string why;
    SaveFile file = CaptureGame(e, picture, sinceTick, &why);
    return WriteGame(e, slot, std::move(file), why, note);
}

bool LoadGameFromSlot(Engine* e, int32_t slot) {
    if (!IsFile(slot)) return false;
    if (!e->devicesUp) {
        LogFailure(e, "Loading", slot, "the devices are down");
        return false;
    }
    // Read again from the disk, so the decision rests on the file as it is now and not on an
    // earlier listing.
    const SlotEntry entry = ReadSlot(e, slot);
    if (entry.state != SLOT_READY) {
        LogFailure(e, "Loading", slot, entry.why);
        return false;
    }
    std::string why;
    if (!RestoreState(e, entry.file.state.data(), entry.file.state.size(), &why)) {
        LogFailure(e, "Loading", slot, why);
        return false;
    }
    // Set only after the restore succeeded, so a refused load keeps the running game's time.
    // Dividing undoes CaptureGame's multiplication, dropping any part of a tick, and a negative
    // time stays -1, not known.
    e->play.playTicks = entry.file.playMs >= 0 ? entry.file.playMs / TickInterval : -1;
    Log(e->log, Session, ("Game loaded from " + Place(slot) + ".").c_str());
    // Sent last, when the state and the time played are both the save's.
    SendNotification(e, TARGET_ENGINE, NOTIFY_GAME_LOADED, slot, 0);
    return true;
}
