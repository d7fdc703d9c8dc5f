/*
 * Runs the screen on which the player picks a slot to save to or load from while the game stands
 * frozen. Opening notes the time since the last tick, takes the game's picture when saving, and
 * reads the slots into a list; input then moves the choice or acts on it, and drawing paints the
 * list over the dimmed game. All of this works on one record held by the engine, whose mode says
 * whether the screen is shown. Closing frees the pictures and sets the tick time back, so it must
 * come before the save or load itself.
 */
#include "save/SlotScreen.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#include "command/Command.h"
#include "console/Console.h"
#include "engine/Coordinates.h"
#include "engine/Engine.h"
#include "engine/Text.h"
#include "engine/graph/Graph.h"
#include "frame/Layers.h"
#include "frame/Notice.h"
#include "frame/Pointer.h"
#include "platform/win/Win.h"
#include "save/Slots.h"
#include "ui/CommandLine.h"
#include "ui/CommandMenu.h"
#include "ui/Font.h"

namespace {

// The frame with "Saving..." presented at once, before the write, as the frame loop
// would draw it over the game frozen behind the screen.
void PresentSaving(Engine* e) {
    if (!e->devicesUp) return;
    DrawGameLayers(e);
    DrawSlotScreen(e);
    GRAPH_Update();
}

// The panel's layout at the virtual 640 x 480, scaled with the frame as the game's own
// interface is: two columns of entries, each a picture with four lines beside it.
constexpr int32_t kPanelX = 16, kPanelY = 8, kPanelWidth = 608, kPanelHeight = 464;
constexpr int32_t kBorder = 2;  // the verb menu's frame
constexpr int32_t kTitleX = 32, kTitleY = 16;
constexpr int32_t kColumns = 2;
constexpr int32_t kFirstX = 32, kFirstY = 44, kColumnWidth = 296, kRowHeight = 76;
constexpr int32_t kPictureWidth = 80, kPictureHeight = 60;
// Four lines of 18 take 72, which fits the row height of 76.
constexpr int32_t kTextGap = 10, kLineHeight = 18;
constexpr int32_t kHelpY = 426, kPackageY = 446;
constexpr int32_t kNoteMs = 3000;
// How bright the frozen game stays behind the panel, of 255.
constexpr int32_t kDimLevel = 96;

// The record is made at first need and then kept, closed or open. Null when there is no memory for
// it.
SlotScreen* Record(Engine* e) {
    if (!e->slotScreen) e->slotScreen = std::shared_ptr<SlotScreen>(new (std::nothrow) SlotScreen{});
    return e->slotScreen.get();
}

SlotScreen& S(Engine* e) {
    static SlotScreen none{};  // out of memory: no screen opens
    SlotScreen* s = Record(e);
    return s ? *s : none;
}

// Called after a change to what the screen shows; a new way to change it must call this too.
void Changed(Engine* e) { ++S(e).revision; }

// Entries fill row by row: index 3 is in column 1 of row 1, at x = 32 + 296 = 328 and y = 44 + 76
// = 120. A ninth entry, index 8, starts at y = 348 and its picture ends at 408, above the help
// line.
int32_t EntryX(int32_t index) { return kFirstX + (index % kColumns) * kColumnWidth; }
int32_t EntryY(int32_t index) { return kFirstY + (index / kColumns) * kRowHeight; }

// A virtual box on the display: its edges scale, so that boxes side by side stay so.
struct Box {
    int32_t x, y, width, height;
};
Box OnDisplay(const Engine* e, int32_t x, int32_t y, int32_t width, int32_t height) {
    const int32_t left = ToDisplayX(e, x), top = ToDisplayY(e, y);
    return {left, top, ToDisplayX(e, x + width) - left, ToDisplayY(e, y + height) - top};
}
Box PictureBox(const Engine* e, int32_t index) {
    return OnDisplay(e, EntryX(index), EntryY(index), kPictureWidth, kPictureHeight);
}

void FreePictures(SlotScreen& s) {
    // Goes over the whole array, not just the first `count`, so it does not depend on how long the
    // last list was.
    for (SlotScreenEntry& entry : s.entries) GRAPH_FreeBitplane(&entry.picture);
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // The year is taken to begin in March, so January and February belong to the year before and a
    // leap day comes last.
    y -= m <= 2;
    // Rounds down for negative years too: year -1 gives (-1 - 399) / 400 = -1, where plain
    // division would give 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Days since 1 March; the fraction yields the uneven month lengths. 1 April is month 1: (153 +
    // 2) / 5 = 31.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 is the count from 1 March of year 0 to 1970-01-01.
    // That date itself gives 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}
void CivilFromDays(int64_t z, int64_t* y, int64_t* m, int64_t* d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days passed so far, so that 365 divides evenly into years. For
    // 1970-01-01, doe is 135080: (135080 - 92 + 3 - 0) / 365 = 369, the year 1969 counted from
    // March.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // The month counted from March, 0 to 11. Day 306 gives 1532 / 153 = 10, which becomes January,
    // and the year then goes up by one.
    const int64_t mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp + (mp < 10 ? 3 : -9);
    *y = yoe + era * 400 + (*m <= 2);
}

int64_t SecondsOf(const struct tm& t) {
    // Reads the fields as if they were UTC, whichever clock they came from; tm counts years from
    // 1900 and months from 0.
    return DaysFromCivil(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday) * 86400 + t.tm_hour * 3600 + t.tm_min * 60 +
           t.tm_sec;
}

// The local clock's lead on UTC at that moment, where the system's time_t reaches it, or
// else now: a time_t of 32 bits ends in 2038, and a save's date may lie past it.
int64_t LocalOffset(int64_t at) {
    // The cast there and back shows whether time_t can hold the value.
    const time_t t = int64_t(time_t(at)) == at ? time_t(at) : std::time(nullptr);
    struct tm local {}, utc {};
    // With no offset to be had, the date is shown in UTC.
    if (!localtime_r(&t, &local) || !gmtime_r(&t, &utc)) return 0;
    // Both break down the same moment, so their difference is the offset: one hour ahead of UTC
    // gives 3600.
    return SecondsOf(local) - SecondsOf(utc);
}

// "2023-11-14 22:13" on the player's clock; empty for no date.
std::string DateText(int64_t savedAt) {
    // Far enough from the ends of 64 bits that nothing below overflows.
    if (savedAt <= 0 || savedAt > (int64_t(1) << 48)) return "";
    const int64_t local = savedAt + LocalOffset(savedAt);
    // Rounds down, since a date just after 1970 can fall before it on a clock behind UTC: 3600 at
    // five hours behind is -14400, day -1 and second 72000, so 1969-12-31 20:00.
    const int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    const int64_t seconds = local - days * 86400;
    int64_t y = 0, m = 0, d = 0;
    CivilFromDays(days, &y, &m, &d);
    char text[96];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld", static_cast<long long>(y),
                  static_cast<long long>(m), static_cast<long long>(d), static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60));
    return text;
}

// Reads the entries the screen lists: the slots, after the autosave on the load screen
// when there is one; their labels and pictures at their size on the display.
void ListEntries(Engine* e, int32_t mode) {
    SlotScreen& s = S(e);
    // Must come before the entries are overwritten below, which would lose the old pictures
    // without freeing them.
    FreePictures(s);
    s.count = 0;
    // Counting up from AUTOSAVE_SLOT puts the autosave first on the load screen.
    for (int32_t slot = mode == SLOT_SCREEN_LOAD ? AUTOSAVE_SLOT : 1; slot <= SAVE_SLOT_COUNT; ++slot) {
        const SlotEntry read = ReadSlot(e, slot);
        // An absent autosave takes no place in the list. An index is therefore not a slot number:
        // with an autosave, slot 1 is at index 1, without one at index 0. Use entry.slot.
        if (slot == AUTOSAVE_SLOT && read.state == SLOT_EMPTY) continue;
        SlotScreenEntry& entry = s.entries[s.count];
        entry = SlotScreenEntry{};
        entry.slot = slot;
        entry.state = read.state;
        entry.serial = read.file.info.serial;
        entry.savedAt = read.file.info.savedAt;
        const std::string name = slot == AUTOSAVE_SLOT ? "Autosave" : "Slot " + std::to_string(slot);
        CopyText(entry.name, name.c_str(), SLOT_LABEL_LENGTH);
        // The scene's line doubles as the reason why a slot cannot be loaded.
        const char* scene = read.state == SLOT_EMPTY   ? "empty"
                            : read.state != SLOT_READY ? SlotStateText(read.state)
                                                       : read.file.info.sceneName.c_str();
        CopyText(entry.scene, scene, SLOT_LABEL_LENGTH);
        // The other states leave both lines blank. DecodeSaveFile leaves playMs at -1 for a newer
        // format, which PlayTimeText shows as "--".
        if (read.state == SLOT_READY || read.state == SLOT_OTHER_CONTENT || read.state == SLOT_NEWER) {
            CopyText(entry.when, DateText(read.file.info.savedAt).c_str(), SLOT_LABEL_LENGTH);
            CopyText(entry.played, PlayTimeText(read.file.playMs).c_str(), SLOT_LABEL_LENGTH);
        }
        const std::string package = read.state == SLOT_EMPTY                          ? std::string()
                                    : read.file.info.package == PackageIdentity(e) ? "this package"
                                                                                   : read.file.info.package;
        CopyText(entry.package, package.c_str(), 2 * SLOT_LABEL_LENGTH);
        // An entry whose picture does not load is listed all the same; DrawEntry frames its empty
        // place.
        if (GRAPH_LoadPngBitplane(read.file.picture.data(), read.file.picture.size(), &entry.picture,
                                  e->displayMode.depth)) {
            // Three times and four times the box over the picture's 160 x 120.
            const Box box = PictureBox(e, s.count);
            // One divisor serves both directions because 160 * 3 = 120 * 4 = 480. A box of 80 x 60
            // gives 240 / 480 both ways, half the size.
            GRAPH_StretchBitplane(&entry.picture, box.width * 3, box.height * 4, SAVE_PICTURE_WIDTH * 3);
        }
        // Raised last, because PictureBox above takes the count as this entry's index.
        ++s.count;
    }
}

// Entry a was saved after entry b: by serial, and by date where serials tie.
bool Newer(const SlotScreenEntry& a, const SlotScreenEntry& b) {
    return a.serial != b.serial ? a.serial > b.serial : a.savedAt > b.savedAt;
}

// Saving starts on the first empty slot, or else on the oldest save; loading starts on the newest
// save that is ready. With serials 7, 3 and 9 and no empty slot, saving picks index 1 and loading
// index 2. With nothing ready to load, index 0 is chosen.
int32_t FirstChoice(const SlotScreen& s, int32_t mode) {
    int32_t best = -1;
    for (int32_t i = 0; i < s.count; ++i) {
        if (mode == SLOT_SCREEN_SAVE) {
            if (s.entries[i].state == SLOT_EMPTY) return i;
            if (best < 0 || Newer(s.entries[best], s.entries[i])) best = i;
        } else if (s.entries[i].state == SLOT_READY && (best < 0 || Newer(s.entries[i], s.entries[best]))) {
            best = i;
        }
    }
    return best < 0 ? 0 : best;
}

void Note(Engine* e, const std::string& text) { ShowNotice(e, {text.c_str()}, kNoteMs); }

void Choose(Engine* e, int32_t index) {
    SlotScreen& s = S(e);
    if (s.count <= 0) return;
    // Wraps at both ends. The remainder of a negative number is negative in C++, hence the added
    // count: -1 of 8 entries becomes 7.
    const int32_t chosen = (index % s.count + s.count) % s.count;
    if (chosen == s.chosen && !s.asking) return;
    s.chosen = chosen;
    // The question named the entry chosen before, so a yes must not carry over to the new one.
    s.asking = 0;
    Changed(e);
}

void Act(Engine* e) {
    SlotScreen& s = S(e);
    const SlotScreenEntry& entry = s.entries[s.chosen];
    const int32_t slot = entry.slot;
    if (s.mode == SLOT_SCREEN_SAVE) {
        // The first call on a filled slot only asks; a second one that finds `asking` still set
        // goes on to write.
        if (entry.state != SLOT_EMPTY && !s.asking) {
            s.asking = 1;
            Changed(e);
            return;
        }
        // The player sees the save begin before a write that may take a while.
        s.asking = 0;
        // Set before the frame is drawn, as SlotQuestionText turns it into "Saving...". The screen
        // must also still be open then, or DrawSlotScreen draws nothing.
        s.saving = 1;
        Changed(e);
        PresentSaving(e);
        // Copied because CloseSlotScreen clears the picture in the record.
        const std::vector<uint8_t> picture = s.frozen;
        const uint32_t sinceTick = s.sinceTick;
        CloseSlotScreen(e);
        std::string why;
        // The condition is evaluated first, so `why` is filled by the time the failure text reads
        // it.
        Note(e, SaveGameToSlot(e, slot, picture, sinceTick, &why) ? "Saved to slot " + std::to_string(slot)
                                                                  : "The game could not be saved: " + why);
        return;
    }
    if (entry.state != SLOT_READY) {
        Note(e, entry.state == SLOT_EMPTY ? "Nothing to load in that slot" : "That save cannot be loaded");
        return;
    }
    // Closing sets the tick time for the game that was frozen, so it comes before the load, whose
    // state brings its own time since the tick. If the load fails, the player is back in the game
    // with a notice.
    CloseSlotScreen(e);
    const std::string loaded = slot == AUTOSAVE_SLOT ? std::string("Loaded the autosave")
                                                     : "Loaded slot " + std::to_string(slot);
    Note(e, LoadGameFromSlot(e, slot) ? loaded : std::string("The game could not be loaded"));
}

// Escape, B, a right click: a question goes away first, then the screen.
void Back(Engine* e) {
    if (S(e).asking) {
        S(e).asking = 0;
        Changed(e);
        return;
    }
    CloseSlotScreen(e);
}

void Switch(Engine* e, int32_t mode) {
    // Closing first moves lastTickTime on by the time the screen was shown, so opening again
    // measures the same remainder: 40 ms at the first opening are still 40 ms after five seconds
    // here. Opening to save also takes a fresh picture, since closing dropped the old one.
    CloseSlotScreen(e);
    OpenSlotScreen(e, mode);
}

// Just the pictures can be hit, not the text beside them; -1 for anywhere else.
int32_t EntryAt(const Engine* e, const SlotScreen& s, int32_t x, int32_t y) {
    for (int32_t i = 0; i < s.count; ++i) {
        const Box b = PictureBox(e, i);
        if (InsideBox(x, y, b.x, b.y, b.width, b.height)) return i;
    }
    return -1;
}

void Key(Engine* e, uintptr_t key) {
    SlotScreen& s = S(e);
    switch (key) {
        case VK_ESCAPE: Back(e); break;
        case VK_RETURN:
        case VK_SPACE: Act(e); break;
        case VK_LEFT: Choose(e, s.chosen - 1); break;
        case VK_RIGHT: Choose(e, s.chosen + 1); break;
        // A step of a whole row. With eight entries, up from index 0 wraps to 6 in the same
        // column; with nine it wraps to 7, in the other one.
        case VK_UP: Choose(e, s.chosen - kColumns); break;
        case VK_DOWN: Choose(e, s.chosen + kColumns); break;
        case VK_TAB: Choose(e, s.chosen + (e->play.keys.shift ? -1 : 1)); break;
        case VK_SHIFT: e->play.keys.shift = 1; break;
        default: break;
    }
}

void PadButton(Engine* e, uintptr_t button) {
    SlotScreen& s = S(e);
    switch (button) {
        case PAD_A: Act(e); break;
        case PAD_B: Back(e); break;
        case PAD_BACK: Switch(e, s.mode == SLOT_SCREEN_SAVE ? SLOT_SCREEN_LOAD : SLOT_SCREEN_SAVE); break;
        case PAD_LEFT: Choose(e, s.chosen - 1); break;
        case PAD_RIGHT:
        case PAD_RIGHT_SHOULDER: Choose(e, s.chosen + 1); break;
        case PAD_LEFT_SHOULDER: Choose(e, s.chosen - 1); break;
        case PAD_UP: Choose(e, s.chosen - kColumns); break;
        case PAD_DOWN: Choose(e, s.chosen + kColumns); break;
        default: break;
    }
}

// ---- Drawing in the game's interface look

struct Look {
    // Null when the sentence line has no usable font; Text then draws nothing.
    const GraphFont* font;  // the sentence line's
    uint32_t fill, frame, mark, empty;
};

// A pixel of an image in the display format.
bool PixelOf(const Bitplane* b, int32_t x, int32_t y, int32_t depth, uint32_t* color) {
    // On failure `color` is left as it was, so the colours LookOf sets beforehand stand.
    if (!b || !b->pixels || b->bitsPerPixel != depth || x < 0 || y < 0 || x >= b->width || y >= b->height)
        return false;
    const uint8_t* row = b->pixels + size_t(y) * size_t(b->pitch);
    // A depth other than 16 is read as four bytes a pixel. Copying with memcpy needs no alignment
    // of the row.
    if (depth == 16) {
        uint16_t v;
        std::memcpy(&v, row + size_t(x) * 2, 2);
        *color = v;
    } else {
        std::memcpy(color, row + size_t(x) * 4, 4);
    }
    return true;
}

Look LookOf(Engine* e) {
    Look look{};
    // Colours for when the menu or the font is missing; what follows replaces those it can read.
    look.fill = GRAPH_MakeColor(30, 37, 54);
    look.frame = GRAPH_MakeColor(90, 104, 128);
    look.mark = GRAPH_MakeColor(224, 116, 0);
    // The verb menu's frame and body; its text colour marks the choice.
    if (const CommandMenu* m = e->commandMenu) {
        const Bitplane* b = m->backgroundImage;
        const int32_t depth = e->displayMode.depth;
        // The corner pixel lies on the menu's frame, the middle one on its body.
        PixelOf(b, 0, 0, depth, &look.frame);
        if (b) PixelOf(b, b->width / 2, b->height / 2, depth, &look.fill);
    }
    const Font* font = e->commandLine ? FindFont(e, e->commandLine->font) : nullptr;
    if (font && font->bitplane.pixels) {
        look.font = &font->glyphFont;
        // Palette entry 9 is the text's colour (blue, green, red).
        if (const uint8_t* p = font->bitplane.palette) look.mark = GRAPH_MakeColor(p[9 * 3 + 2], p[9 * 3 + 1], p[9 * 3]);
    }
    // Taken last, since the frame's colour may just have been replaced.
    look.empty = look.frame;
    return look;
}

void Border(const Box& b, int32_t thickness, uint32_t color) {
    // The four strips lie inside the box, so a caller that wants the border around something
    // passes a larger box.
    GRAPH_FillBox(b.x, b.y, b.width, thickness, color);
    GRAPH_FillBox(b.x, b.y + b.height - thickness, b.width, thickness, color);
    GRAPH_FillBox(b.x, b.y, thickness, b.height, color);
    GRAPH_FillBox(b.x + b.width - thickness, b.y, thickness, b.height, color);
}

// The text, cut with "..." to `width` display pixels.
void Text(const Engine* e, const Look& look, int32_t x, int32_t y, const std::string& text, int32_t width) {
    if (!look.font || text.empty()) return;
    std::string shown = text, cut = text;
    // `cut` is the text without dots and `shown` is what gets measured: "Slot 12" becomes "Slot
    // 1...", then "Slot ...". The loop ends at the latest with "..." alone, which is drawn even if
    // it is too wide.
    while (!cut.empty() && GRAPH_TextLength(look.font, shown.c_str()) > width) {
        cut.pop_back();
        shown = cut + "...";
    }
    GRAPH_TextOut(look.font, ToDisplayX(e, x), ToDisplayY(e, y), shown.c_str());
}

void DrawEntry(Engine* e, const Look& look, const SlotScreen& s, int32_t i) {
    const SlotScreenEntry& entry = s.entries[i];
    const Box box = PictureBox(e, i);
    // At least one pixel, or a display smaller than the virtual screen could lose the border.
    const int32_t thickness = ToDisplayX(e, kBorder) > 0 ? ToDisplayX(e, kBorder) : 1;
    if (entry.picture.pixels)
        GRAPH_BltBitplane(&entry.picture, box.x, box.y);
    else
        Border(box, thickness, look.empty);
    if (i == s.chosen)
        Border({box.x - thickness, box.y - thickness, box.width + 2 * thickness, box.height + 2 * thickness},
               thickness, look.mark);
    const int32_t x = EntryX(i) + kPictureWidth + kTextGap, y = EntryY(i);
    // Measured between scaled edges, as Text expects. In the first column that is from 122 to 318
    // virtual, which stops short of the next picture at 328.
    const int32_t width = ToDisplayX(e, EntryX(i) + kColumnWidth - kTextGap) - ToDisplayX(e, x);
    const char* lines[] = {entry.name, entry.scene, entry.when, entry.played};
    for (int32_t l = 0; l < 4; ++l) Text(e, look, x, y + l * kLineHeight, lines[l], width);
}

// The game's pointer images at the screen's own place and count; the pointer's record
// is put back as it was.
void DrawPointer(Engine* e, const SlotScreen& s) {
    MousePointer* p = e->mousePointer;
    if (!p || !p->sprite) return;
    Sprite* sprite = p->sprite;
    // The sprite belongs to the game, so the four fields changed below are put back from this copy
    // after drawing.
    const Sprite kept = *sprite;
    sprite->x = s.mouseX - ToDisplayX(e, p->hotX);
    sprite->y = s.mouseY - ToDisplayY(e, p->hotY);
    sprite->frame = s.pointerFrame;
    sprite->visible = 1;
    // The main list must be set again afterwards, or later drawing would go on using the
    // overlay's.
    GRAPH_SetSprites(&e->overlaySprites);
    GRAPH_DrawSprites();
    GRAPH_SetSprites(&e->mainSprites);
    sprite->x = kept.x;
    sprite->y = kept.y;
    sprite->frame = kept.frame;
    sprite->visible = kept.visible;
}

}  // namespace

std::string PlayTimeText(int64_t ms) {
    if (ms < 0) return "--";
    // Whole minutes, rounded down: 7,500,000 ms are 125 minutes, shown as "2 h 05 min".
    const int64_t minutes = ms / 60000;
    char text[48];
    if (minutes < 60)
        std::snprintf(text, sizeof text, "%lld min", static_cast<long long>(minutes));
    else
        std::snprintf(text, sizeof text, "%lld h %02lld min", static_cast<long long>(minutes / 60),
                      static_cast<long long>(minutes % 60));
    return text;
}

void OpenSlotScreen(Engine* e, int32_t mode) {
    if (FadeRunning()) {
        Note(e, "Not while the picture fades");
        return;
    }
    if (!e->devicesUp || !Record(e)) return;
    SlotScreen& s = S(e);
    // Measured first, so that taking the picture and reading the files do not count as game time.
    s.sinceTick = uint32_t(TimeSince(WIN_GetTime(), e->lastTickTime));
    if (mode == SLOT_SCREEN_SAVE) s.frozen = GamePicture(e);
    // The list must be there before FirstChoice looks through it.
    ListEntries(e, mode);
    s.mode = mode;
    s.asking = 0;
    s.saving = 0;
    s.chosen = FirstChoice(s, mode);
    s.pointerTick = 0;
    // From here on the screen moves its own copy of the pointer, in display pixels; the game's
    // stays where it was.
    if (const MousePointer* p = e->mousePointer) {
        s.mouseX = ToDisplayX(e, p->x);
        s.mouseY = ToDisplayY(e, p->y);
        s.pointerFrame = p->frame;
    }
    Changed(e);
}

void CloseSlotScreen(Engine* e) {
    // Closing a closed screen does nothing; going on would set the tick time from an old
    // remainder.
    if (!e->slotScreen || !e->slotScreen->mode) return;
    SlotScreen& s = *e->slotScreen;
    FreePictures(s);
    s.mode = SLOT_SCREEN_NONE;
    s.asking = 0;
    s.saving = 0;
    s.frozen.clear();
    // The game goes on from the moment it froze: the time shown meanwhile is not owed.
    e->lastTickTime = WIN_GetTime() - s.sinceTick;
    Changed(e);
}

const SlotScreen* ShownSlotScreen(const Engine* e) {
    // The record outlives the screen, so a closed one counts as none.
    return e->slotScreen && e->slotScreen->mode ? e->slotScreen.get() : nullptr;
}

int32_t SlotScreenMode(const Engine* e) { return e->slotScreen ? e->slotScreen->mode : SLOT_SCREEN_NONE; }

int32_t SlotScreenChoice(const Engine* e) {
    const SlotScreen* s = ShownSlotScreen(e);
    return s ? s->chosen : 0;
}

bool SlotScreenAsking(const Engine* e) {
    const SlotScreen* s = ShownSlotScreen(e);
    return s && s->asking;
}

const char* SlotScreenTitle(int32_t mode) { return mode == SLOT_SCREEN_SAVE ? "Save game" : "Load game"; }

std::string SlotChoiceText(const Engine* e, int32_t choice) {
    const SlotScreen* s = ShownSlotScreen(e);
    if (!s || choice < 0 || choice >= s->count) return "";
    const SlotScreenEntry& entry = s->entries[choice];
    // A full entry reads like "Slot 2, Harbour, 2023-11-14 22:13, 2 h 05 min", an empty one "Slot
    // 3, empty".
    std::string text = std::string(entry.name) + ", " + entry.scene;
    if (entry.when[0]) text += std::string(", ") + entry.when;
    if (entry.played[0]) text += std::string(", ") + entry.played;
    return text;
}

std::string SlotQuestionText(const Engine* e) {
    const SlotScreen* s = ShownSlotScreen(e);
    if (!s) return "";
    if (s->saving) return "Saving...";
    if (s->asking) return "Save over slot " + std::to_string(s->entries[s->chosen].slot) + "? Enter: yes  Escape: no";
    return s->mode == SLOT_SCREEN_SAVE ? "Enter: save  Escape: back  Back: load" : "Enter: load  Escape: back  Back: save";
}

bool SlotPictureBox(const Engine* e, int32_t choice, int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
    const SlotScreen* s = ShownSlotScreen(e);
    // When this fails, the four outputs are not touched.
    if (!s || choice < 0 || choice >= s->count) return false;
    const Box b = PictureBox(e, choice);
    *x = b.x, *y = b.y, *width = b.width, *height = b.height;
    return true;
}

void SlotScreenInput(Engine* e, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    SlotScreen& s = S(e);
    switch (message) {
        case WM_KEYDOWN: Key(e, wParam); return;
        case WM_KEYUP:
            // The game's own key record is kept up to date here, so that Shift let go on this
            // screen is not still held after it.
            if (wParam == VK_SHIFT) e->play.keys.shift = 0;
            return;
        case WM_PAD_BUTTONDOWN: PadButton(e, wParam); return;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN: {
            // x is in the low 16 bits and y in the high ones: 0x00C80140 is x 320, y 200. A
            // negative coordinate turns into a large one, such as 65535 for -1.
            const uint32_t packed = uint32_t(lParam);
            s.mouseX = int32_t(packed & 0xFFFF);
            s.mouseY = int32_t(packed >> 16);
            Changed(e);
            const int32_t under = EntryAt(e, s, s.mouseX, s.mouseY);
            // Movement within the chosen picture does not call Choose, which would withdraw an
            // open question.
            if (under >= 0 && (under != s.chosen || message == WM_LBUTTONDOWN)) Choose(e, under);
            if (under >= 0 && message == WM_LBUTTONDOWN) Act(e);
            return;
        }
        case WM_RBUTTONDOWN: Back(e); return;
        default: return;
    }
}

void SlotScreenTick(Engine* e) {
    SlotScreen& s = S(e);
    const MousePointer* p = e->mousePointer;
    // A negative delay means that the pointer is not animated.
    if (!s.mode || !p || p->frameDelay < 0) return;
    // A delay of 2 changes the image at every third tick, a delay of 0 at every tick.
    if (++s.pointerTick <= p->frameDelay) return;
    s.pointerTick = 0;
    // Runs from the first to the last frame and around: 4, 5, 6, 4 for frames 4 to 6. A frame
    // outside the range starts over at the first.
    s.pointerFrame = s.pointerFrame < p->firstFrame || s.pointerFrame >= p->lastFrame ? p->firstFrame
                                                                                     : s.pointerFrame + 1;
    Changed(e);
}

void DrawSlotScreen(Engine* e) {
    if (!ShownSlotScreen(e)) return;
    const SlotScreen& s = S(e);
    // The frozen game, dimmed, behind the panel.
    if (GRAPH_PrepareProjection()) GRAPH_ProjectScreen(kDimLevel);
    const Look look = LookOf(e);
    GRAPH_GetBackBuffer();
    const Box panel = OnDisplay(e, kPanelX, kPanelY, kPanelWidth, kPanelHeight);
    GRAPH_FillBox(panel.x, panel.y, panel.width, panel.height, look.fill);
    Border(panel, ToDisplayX(e, kBorder) > 0 ? ToDisplayX(e, kBorder) : 1, look.frame);
    // The title's left margin is kept on the right as well: from 32 to 592 virtual.
    const int32_t textWidth = ToDisplayX(e, kPanelX + kPanelWidth - kTitleX) - ToDisplayX(e, kTitleX);
    Text(e, look, kTitleX, kTitleY, SlotScreenTitle(s.mode), textWidth);
    for (int32_t i = 0; i < s.count; ++i) DrawEntry(e, look, s, i);
    Text(e, look, kTitleX, kHelpY, SlotQuestionText(e), textWidth);
    if (s.mode == SLOT_SCREEN_LOAD && s.entries[s.chosen].package[0])
        Text(e, look, kTitleX, kPackageY, std::string("Made with ") + s.entries[s.chosen].package, textWidth);
    GRAPH_ReleaseBackBuffer();
    // Drawn last, so that the pointer lies over the panel.
    DrawPointer(e, s);
}

std::vector<uint8_t> GamePicture(Engine* e) {
    std::vector<uint8_t> png;
    if (!e->devicesUp) return png;
    // Draws the game without the slot screen, so the picture shows the game alone.
    DrawGameLayers(e);
    GRAPH_BackBufferThumbnailPng(SAVE_PICTURE_WIDTH, SAVE_PICTURE_HEIGHT, &png);
    GRAPH_GetBackBuffer();
    // Blackens the back buffer, so the frame drawn for the picture does not stay in it.
    GRAPH_FillBox(0, 0, e->displayMode.width, e->displayMode.height, GRAPH_MakeColor(0, 0, 0));
    GRAPH_ReleaseBackBuffer();
    return png;
}
