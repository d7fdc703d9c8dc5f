/*
 * Keeps a snapshot of what the game last showed in the engine's play state and speaks the
 * differences. ObserveSpeech drives it: each observer compares its part of the snapshot with the
 * engine, records the new value and passes any text to Say. Baseline retakes the whole snapshot
 * silently, so changes made before speech starts, under the console or behind a slot screen are
 * never announced late. SetSpeech must have started the voice before anything is observed.
 */
#include "frame/Speech.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/Coordinates.h"
#include "engine/DebugLog.h"
#include "engine/Engine.h"
#include "frame/Reveal.h"
#include "platform/System.h"
#include "save/SlotScreen.h"
#include "scene/Scene.h"
#include "ui/CommandLine.h"
#include "ui/Font.h"

namespace {

SpeechState& S(Engine* e) { return e->play.speech; }

// A missing or hidden line reads as empty, so hiding it counts as a change of sentence.
const char* SentenceText(const Engine* e) {
    const CommandLine* l = e->commandLine;
    return l && l->shown ? l->text : "";
}

// The engine's texts are 8-bit characters, read as Latin-1; the voices take UTF-8.
std::string Utf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const unsigned char c : text) {
        if (c < 0x80) {
            out += char(c);
        } else {
            // Two bytes carry the upper two and lower six bits: 0xE9 becomes 0xC3 0xA9.
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Empty text neither interrupts the voice nor replaces `spoken`, which keeps the unconverted text
// so that ObserveSentence can compare it with the sentence line.
void Say(Engine* e, const std::string& text, bool interrupt) {
    if (text.empty()) return;
    S(e).spoken = text;
    Speak(Utf8(text), interrupt);
}

// What is there now becomes what was seen: nothing of it is said.
void Baseline(Engine* e) {
    SpeechState& s = S(e);
    const char* sentence = SentenceText(e);
    if (s.sentence != sentence) s.sentence = sentence;
    s.sentenceWaiting = 0;
    s.jumps = e->play.keys.jumps;
    s.scene = e->activeScene;
    s.sceneId = e->activeScene ? e->activeScene->id : -1;
    s.textSerial = e->textsAdded;
    s.noticeSerial = e->play.notice.serial;
    s.slotMode = SlotScreenMode(e);
    s.slotChosen = SlotScreenChoice(e);
    s.slotAsking = SlotScreenAsking(e);
    s.revealShown = RevealShown(e);
}

// The save and load screens: their title, each slot chosen and the question.
void ObserveSlots(Engine* e) {
    SpeechState& s = S(e);
    const int32_t mode = SlotScreenMode(e), chosen = SlotScreenChoice(e);
    const bool asking = SlotScreenAsking(e);
    // At most one branch speaks per frame. On opening, the title interrupts and the slot queues
    // behind it; closing (mode 0) is only recorded.
    if (mode != s.slotMode) {
        if (mode) {
            Say(e, SlotScreenTitle(mode), true);
            Say(e, SlotChoiceText(e, chosen), false);
        }
    } else if (chosen != s.slotChosen) {
        Say(e, SlotChoiceText(e, chosen), true);
    } else if (asking && !s.slotAsking) {
        Say(e, SlotQuestionText(e), true);
    }
    s.slotMode = mode;
    s.slotChosen = chosen;
    s.slotAsking = asking;
}

void ObserveScene(Engine* e) {
    SpeechState& s = S(e);
    const Scene* scene = e->activeScene;
    const int32_t id = scene ? scene->id : -1;
    // The id is compared too, since a new scene may occupy a freed one's address.
    if (scene == s.scene && id == s.sceneId) return;
    s.scene = scene;
    s.sceneId = id;
    if (scene) Say(e, scene->name, true);
}

void ObserveTexts(Engine* e) {
    SpeechState& s = S(e);
    if (s.textSerial == e->textsAdded) return;
    // Every text added since the last look has a higher serial; several in one frame queue in list
    // order.
    for (const TextOverlay* t = e->firstText; t; t = t->next)
        if (t->serial > s.textSerial && t->text) Say(e, t->text, false);
    s.textSerial = e->textsAdded;
}

void ObserveNotice(Engine* e) {
    SpeechState& s = S(e);
    const Notice& n = e->play.notice;
    if (n.serial == s.noticeSerial) return;
    // Recorded before the shown test, so a notice hidden by now is not said later under the same
    // serial.
    s.noticeSerial = n.serial;
    if (!n.shown) return;
    std::string text;
    for (int32_t r = 0; r < n.rows && r < NOTICE_ROWS; ++r) {
        if (!n.text[r][0]) continue;
        if (!text.empty()) text += ' ';
        text += n.text[r];
    }
    Say(e, text, false);
}

// Speaks only on the change to shown. The first named mark interrupts and the rest queue: "",
// "Door", "Key" gives Door at once, then Key.
void ObserveReveal(Engine* e) {
    SpeechState& s = S(e);
    const bool shown = RevealShown(e);
    if (shown == bool(s.revealShown)) return;
    s.revealShown = shown;
    if (!shown) return;
    bool first = true;
    for (const RevealMark& m : RevealMarks(e)) {
        if (!m.name[0]) continue;
        Say(e, m.name, first);
        first = false;
    }
}

// The hover: said once it has rested, or at once when a jump put the pointer there.
void ObserveSentence(Engine* e) {
    SpeechState& s = S(e);
    const char* now = SentenceText(e);
    if (std::strcmp(s.sentence.c_str(), now) != 0) {
        s.sentence = now;
        // Each change restarts the rest: a sentence changed at 1000 is due at 1250.
        s.sentenceChanged = e->frameTime;
        s.sentenceWaiting = 1;
    }
    const PointerKeys& k = e->play.keys;
    // The jump stays pending until its queued moves are done, then speaks even a repeated sentence
    // and cancels the rest.
    if (k.jumps != s.jumps && k.queuedMoves <= 0) {
        s.jumps = k.jumps;
        s.sentenceWaiting = 0;
        Say(e, s.sentence, true);
        return;
    }
    if (!s.sentenceWaiting || TimeSince(e->frameTime, s.sentenceChanged) < int32_t(SPEECH_REST_MS)) return;
    s.sentenceWaiting = 0;
    // Going from "Door" to nothing and back stays silent, because the empty sentence leaves
    // `spoken` at "Door".
    if (s.sentence != s.spoken) Say(e, s.sentence, true);
}

}  // namespace

bool SetSpeech(Engine* e, bool on, int32_t rate) {
    SpeechState& s = S(e);
    // Stored even when switching off, so ToggleSpeech can start again at this rate.
    s.rate = std::clamp(rate, -100, 100);
    if (!on) {
        s.on = 0;
        return true;
    }
    std::string why;
    if (!StartSpeech(s.rate, std::clamp(e->speechVolume, 0, 100), &why)) {
        s.on = 0;
        if (!s.missingSaid) Logf(e->log, Warning, "Speech stays off: %s.", why.c_str());
        s.missingSaid = 1;
        return false;
    }
    s.on = 1;
    // Where the voice cannot be heard (a machine without sound, a test), the log says it spoke.
    Logf(e->log, Info, "Speech on: the system's voice speaks at rate %d, volume %d.", s.rate,
         std::clamp(e->speechVolume, 0, 100));
    Baseline(e);
    return true;
}

bool ToggleSpeech(Engine* e) {
    if (e->consoleShown) return false;
    SpeechState& s = S(e);
    if (s.on) {
        Speak("Speech off", true);
        // Forgotten so that the same hover can be said after speech returns.
        s.spoken.clear();
        s.on = 0;
        return true;
    }
    SetSpeech(e, true, s.rate);
    return true;
}

void ObserveSpeech(Engine* e) {
    SpeechState& s = S(e);
    if (!s.on) return;
    if (e->consoleShown) {
        // Silent at once; what changes meanwhile is not said afterwards.
        if (!s.consoleSeen) StopSpeaking();
        s.consoleSeen = 1;
        Baseline(e);
        return;
    }
    s.consoleSeen = 0;
    // The old mode is tested too, so ObserveSlots also runs on the frame the screen closes and
    // records that.
    if (SlotScreenMode(e) || s.slotMode) {
        ObserveSlots(e);
        if (SlotScreenMode(e)) {
            // Baseline rereads the slot fields; restoring what ObserveSlots recorded keeps an
            // unspoken change detectable.
            const int32_t mode = s.slotMode, chosen = s.slotChosen, asking = s.slotAsking;
            Baseline(e);
            s.slotMode = mode;
            s.slotChosen = chosen;
            s.slotAsking = asking;
            return;
        }
    }
    // The scene goes first because its name interrupts; texts and notices of the same frame then
    // queue behind it.
    ObserveScene(e);
    ObserveTexts(e);
    ObserveNotice(e);
    ObserveReveal(e);
    ObserveSentence(e);
}

void EndGameSpeech(Engine* e) {
    S(e).on = 0;
    EndSpeech();
}
