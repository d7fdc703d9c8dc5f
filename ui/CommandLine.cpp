/*
 * Keeps the engine's single sentence record and rebuilds its text whenever a part changes. A
 * command enters through CommandLineCommandStep, SetSentencePart stores the verb, object or
 * hovered id, and ComposeSentence takes the format from the command menu and the names from icons
 * and the active scene. A complete sentence is sent as a notification, whose handler may come back
 * into these functions or free the record. DrawCommandLine only paints the text left by the last
 * composition. The functions that set, read or compose the sentence expect the record to exist;
 * the command step checks that first.
 */
#include "ui/CommandLine.h"

#include <cstring>
#include <new>
#include <string>

#include "command/Codes.h"
#include "command/Notify.h"
#include "engine/Coordinates.h"
#include "engine/DebugLog.h"
#include "engine/Engine.h"
#include "engine/Images.h"
#include "engine/NewRecord.h"
#include "scene/Scene.h"
#include "scene/SceneObject.h"
#include "ui/CommandMenu.h"
#include "ui/Font.h"
#include "ui/Icon.h"

namespace {

// What one composition pass gathers. The name pointers are borrowed from icons and scene objects
// and serve only until the text is built.
struct Composition {
    bool formatEmpty = true;
    std::string word, suffix, preposition;
    // Number of leading '*' to strip from the word, and also the mode: 0 takes one object, 1 lets
    // the first object's own flag decide, 2 takes two objects whatever that flag says.
    int32_t stars = 0;
    bool twoObjects = false;
    const char* firstName = nullptr;
    const char* secondName = nullptr;
    const char* hoveredName = nullptr;
};

// Returns an empty string, not null, for verb 0, an unknown verb or an absent menu;
// ComposeSentence then produces no text and no completion.
const char* FindFormat(const Engine* e, int32_t verb) {
    const CommandMenu* m = e->commandMenu;
    if (!m || verb == 0) return "";
    if (verb == m->id) return m->defaultFormat;
    for (const Verb* v : m->verbs)
        if (v && v->id == verb) return v->format;
    return "";
}

// Splits "word~suffix~preposition"; a part without its '~' is empty.
void ParseFormat(const char* format, Composition& c) {
    const std::string f(format);
    c.formatEmpty = f.empty();
    // For "*give~~to" the first '~' is at 5, so the word is "*give" and the rest is "~to"; its '~'
    // at 0 gives an empty suffix and the preposition "to". Without a '~' the word is the whole
    // format.
    const size_t first = f.find('~');
    c.word = f.substr(0, first);
    if (first != std::string::npos) {
        const std::string rest = f.substr(first + 1);
        const size_t second = rest.find('~');
        c.suffix = rest.substr(0, second);
        if (second != std::string::npos) c.preposition = rest.substr(second + 1);
    }
    if (!c.word.empty() && c.word[0] == '*') {
        c.twoObjects = true;
        c.stars = c.word.size() > 1 && c.word[1] == '*' ? 2 : 1;
    }
}

// The later choice survives and the earlier one is dropped.
void MoveSecondToFirst(CommandLine* l) {
    l->firstObject = l->secondObject;
    l->secondObject = 0;
}

// Names the three ids from one kind of thing; a name found later replaces an earlier
// one. Answers true when composition must start over.
template <class Find>
bool NameThings(CommandLine* l, Composition& c, Find find) {
    if (l->firstObject) {
        if (auto* thing = find(l->firstObject)) {
            c.firstName = thing->name;
            // With one star, a first object whose flag is zero turns the sentence into a
            // one-object one. If a second object was already chosen it takes the first place, and
            // since its own flag has not been consulted yet, composition starts over with it.
            if (c.twoObjects && c.stars == 1) {
                c.twoObjects = thing->twoObjects != 0;
                if (!c.twoObjects && l->secondObject) {
                    MoveSecondToFirst(l);
                    return true;
                }
            }
        }
    }
    if (l->secondObject)
        if (auto* thing = find(l->secondObject)) c.secondName = thing->name;
    if (l->hovered)
        if (auto* thing = find(l->hovered)) c.hoveredName = thing->name;
    return false;
}

// The sentences whose completion handlers are running, innermost first. A handler
// that answers its sentence with a command keeping that sentence complete (setting the
// hover, say) would otherwise hear it again, without end.
struct RaisedSentence {
    int32_t verb, first, second;
    bool dropLogged;
    RaisedSentence* outer;
};
// Head of a chain whose entries live on the stacks of the SetSentencePart calls in progress, so
// each call must unlink its entry before it returns.
RaisedSentence* raising = nullptr;

// Searches the whole chain, so a sentence that comes back through another sentence's handler is
// found too, not just a direct repeat.
RaisedSentence* BeingRaised(int32_t verb, int32_t first, int32_t second) {
    for (RaisedSentence* r = raising; r; r = r->outer)
        if (r->verb == verb && r->first == first && r->second == second) return r;
    return nullptr;
}

// Parts are joined with one space; an empty part adds nothing, not even its space.
void Append(std::string& text, const char* part) {
    // Null is accepted because callers pass names that may not have been found.
    if (!part || !*part) return;
    if (!text.empty()) text += ' ';
    text += part;
}

}  // namespace

void SetupCommandLine(Engine* e, const CommandLineSetup* setup) {
    if (!e->running) return;
    // The old line goes before the new one is allocated, so a failed allocation leaves the engine
    // without a line.
    FreeCommandLine(e);
    if (!setup) return;
    BeginLine(e->log, "Setting up command line...");
    CommandLine* l = NewRecord<CommandLine>(e, "failed: out of memory.");
    if (!l) return;
    l->kind = KIND_COMMAND_LINE;
    l->id = setup->id;
    l->shown = setup->shown;
    l->code = setup->code;
    l->y = setup->y;
    l->font = setup->font;
    e->commandLine = l;
    Log(e->log, Info, "success.");
}

void FreeCommandLine(Engine* e) {
    delete e->commandLine;
    e->commandLine = nullptr;
}

// Besides the text, this may change the record's objects, so callers must read them afterwards.
bool ComposeSentence(Engine* e) {
    CommandLine* l = e->commandLine;
    Composition c;
    // Two passes are enough: a restart happens only after the second object was moved, which
    // leaves it 0, so the next pass has nothing left to move.
    for (int32_t pass = 0; pass < 2; ++pass) {
        c = Composition{};
        ParseFormat(FindFormat(e, l->verb), c);
        // A verb without a star takes one object. If two are stored, from an earlier verb or
        // because another was just chosen, the later one is kept.
        if (!c.twoObjects && l->secondObject) MoveSecondToFirst(l);
        // Icons are asked before the scene, so a scene object with the same id has the last word
        // on the name. The restart also discards names found for the objects as they stood before
        // the move.
        if (NameThings(l, c, [e](int32_t id) { return FindIcon(e, id); })) continue;
        if (Scene* s = e->activeScene)
            if (NameThings(l, c, [s](int32_t id) { return FindSceneObject(s, id); })) continue;
        break;
    }
    l->text[0] = 0;
    if (c.formatEmpty) return false;
    std::string text = c.word.substr(size_t(c.stars));
    Append(text, c.suffix.c_str());
    bool complete = false;
    if (c.firstName) {
        // Keeps the first object from being named again as the second while the pointer still
        // rests on it, as in "give book to book".
        if (l->firstObject == l->hovered) c.hoveredName = nullptr;
        if (!c.twoObjects) {
            // The hovered name replaces the chosen one in the text only; the stored object, which
            // the notification carries, stays as it is.
            Append(text, c.hoveredName ? c.hoveredName : c.firstName);
            complete = true;
        } else {
            Append(text, c.firstName);
            Append(text, c.preposition.c_str());
            // Completion depends on a name having been found, not just on an id being set. An id
            // that matches nothing leaves the sentence waiting.
            if (c.secondName) {
                Append(text, c.hoveredName ? c.hoveredName : c.secondName);
                complete = true;
            } else {
                // A preview: with "book" chosen and the pointer on the door the text already reads
                // "give book to door", but it is incomplete until the door is set as an object.
                Append(text, c.hoveredName);
            }
        }
    } else {
        Append(text, c.hoveredName);
    }
    CopyText(l->text, text.c_str(), SENTENCE_LENGTH);
    return complete;
}

// Any selector, even an unknown one, recomposes and raises the sentence if it is complete, so a
// hover change on a complete sentence raises it again. The parts are not cleared here after
// raising.
int32_t SetSentencePart(Engine* e, int32_t selector, int32_t value) {
    CommandLine* l = e->commandLine;
    switch (selector) {
        case SENTENCE_VERB: l->verb = value; break;
        // Fills the first object, then the second; a further value replaces the second. With a
        // two-object verb, 5, 7 and 9 in turn leave 5 and 9.
        case SENTENCE_OBJECT: (l->firstObject == 0 ? l->firstObject : l->secondObject) = value; break;
        case SENTENCE_HOVER: l->hovered = value; break;
        case SENTENCE_CLEAR: l->verb = l->firstObject = l->secondObject = l->hovered = 0; break;
        default: break;
    }
    if (ComposeSentence(e)) {
        // Read after composing, which may have moved the objects; the record is not
        // touched after raising, since the handler may replace or free it.
        const int32_t verb = l->verb, code = l->code, first = l->firstObject, second = l->secondObject;
        if (RaisedSentence* same = BeingRaised(verb, first, second)) {
            // One warning per raised sentence, however often its handler completes it again.
            if (!same->dropLogged)
                Logf(e->log, Warning,
                     "Sentence (verb %d, objects %d and %d) completed again inside its own handler: not raised.",
                     verb, first, second);
            same->dropLogged = true;
            return 1;
        }
        RaisedSentence current{verb, first, second, false, raising};
        raising = &current;
        SendNotification(e, verb, code, first, second);
        // Restored from the local entry, which outlives whatever the handler did to the line.
        raising = current.outer;
    }
    return 1;
}

int32_t GetSentencePart(const Engine* e, int32_t selector) {
    const CommandLine* l = e->commandLine;
    switch (selector) {
        case 0: return l->verb;
        // Packs both ids into one number: first 5 and second 7 give 7 * 65536 + 5 = 458757. Only
        // the low 16 bits of the first id are kept.
        case 1: return Add32(l->firstObject & 0xFFFF, Mul32(l->secondObject, 65536));
        case 2: return l->hovered;
        default: return 0;
    }
}

void DrawCommandLine(Engine* e) {
    const CommandLine* l = e->commandLine;
    if (!l || !l->shown) return;
    GRAPH_GetBackBuffer();
    const Font* font = FindFont(e, l->font);
    if (l->text[0] && font) {
        const int32_t width = GRAPH_TextLength(&font->glyphFont, l->text);
        // The width is measured on the loaded glyphs, so x is already in display pixels and,
        // unlike y, is not converted. A text 200 wide on a display of 640 starts at 220; one wider
        // than the display starts at a negative x and overhangs both sides.
        const int32_t x = Sub32(e->displayMode.width, width) / 2;
        GRAPH_TextOut(&font->glyphFont, x, ToDisplayY(e, l->y), l->text);
    }
    GRAPH_ReleaseBackBuffer();
}

// False means that the target is not this line or the command is unknown to it; the result is then
// left untouched.
bool CommandLineCommandStep(Engine* e, int32_t target, int32_t command, int32_t p1, int32_t p2, int32_t* result) {
    CommandLine* l = e->commandLine;
    if (!l || l->id != target) return false;
    switch (command) {
        case CMD_SET_POSITION: l->y = p1; *result = 1; return true;
        case CMD_GET_POSITION: *result = l->y; return true;
        case CMD_SET_SHOWN: l->shown = p1; *result = 1; return true;
        case CMD_GET_SHOWN: *result = l->shown; return true;
        case CMD_DELETE: FreeCommandLine(e); *result = 1; return true;
        // The handler may have freed the line by the time this returns, so the record must not be
        // used after the call.
        case CMD_SET_SENTENCE: *result = SetSentencePart(e, p1, p2); return true;
        case CMD_GET_SENTENCE: *result = GetSentencePart(e, p1); return true;
        default: return false;
    }
}
