/*
 * Decides what the game does when the engine reports something. Clicks on verbs, icons and scene
 * objects become parts of the sentence line; when that line reports a finished sentence,
 * ApplySentenceRules acts on it and a new sentence begins with "walk to". HandleSceneEvent serves
 * the scenes, with their fades, the opening screen and the moving cloud. Elements are reached by
 * id through commands, so they must have been created by SetUpGame first. The four variables below
 * carry state from one notification to the next and are declared there as saved state.
 */
#include <initializer_list>

#include "command/Command.h"
#include "command/Notify.h"
#include "content/Game.h"
#include "content/Tables.h"
#include "engine/Engine.h"
#include "scene/Scene.h"
#include "scene/SceneObject.h"
#include "ui/CommandLine.h"
#include "ui/Font.h"
#include "ui/Inventory.h"

// The pointer's height at the last two moves; comparing them shows when it crosses into or out of
// a band.
int32_t pointerY = 0;
int32_t previousPointerY = 0;
// Kept when the scene is left, so the cloud goes on from where it stopped.
int32_t cloudX = 0;
// 1 while the pointer runs the animation that ObjectHover started.
int32_t pointerAnimated = 0;

// Short enough to end before the address line begins at x = 220: the font is taller
// than the 12 pixels between the two lines.
const char* const PROMOTION_PROJECT = "Next: Quillmoor";
const char* const PROMOTION_ADDRESS = "www.example.com/bix2";

namespace {

int32_t Command(Engine* e, int32_t target, int32_t command, int32_t p1 = 0, int32_t p2 = 0) {
    return EngineCommand(e, target, command, p1, p2);
}

void Sentence(Engine* e, int32_t part, int32_t value) { Command(e, ID_COMMAND_LINE, CMD_SET_SENTENCE, part, value); }

void RestartSentence(Engine* e) {
    Sentence(e, SENTENCE_CLEAR, 0);
    Sentence(e, SENTENCE_VERB, ID_MENU);
}

// Frames and hotspot change together, since the point that counts as the pointer's position
// differs between the two looks. Clearing the flag stops a later hover of 0 from putting frame 1
// back over the interface.
void PointerLook(Engine* e, int32_t first, int32_t last, int32_t hotX, int32_t hotY) {
    Command(e, ID_POINTER, CMD_SET_ANIMATION, first, last);
    Command(e, ID_POINTER, CMD_SET_HOTSPOT, hotX, hotY);
    pointerAnimated = 0;
}

bool InSentenceBand(int32_t y) { return y >= INTERFACE_Y && y < MENU_Y; }

void PointerMoved(Engine* e) {
    previousPointerY = pointerY;
    // The position comes packed with y in the upper 16 bits: 400 * 65536 + 100 gives y = 400.
    pointerY = (Command(e, ID_POINTER, CMD_GET_POSITION) >> 16) & 0xFFFF;
    // Outside the opening screen the look changes only on a crossing, such as from 350 to 370, so
    // moving about within the picture does not interrupt an object's animation.
    if ((previousPointerY < INTERFACE_Y && pointerY >= INTERFACE_Y) || ActiveSceneId(e) == ID_OPENING)
        PointerLook(e, 0, 0, 0, 0);
    else if (pointerY < INTERFACE_Y && previousPointerY >= INTERFACE_Y)
        PointerLook(e, 1, 1, 16, 16);
    // The colours matter only while the sentence line is shown. The heights above are updated
    // before this return, so the next move still compares with the right one.
    if (!Command(e, ID_COMMAND_LINE, CMD_GET_SHOWN)) return;
    if (!InSentenceBand(previousPointerY) && InSentenceBand(pointerY)) {
        Command(e, ID_FONT, CMD_SET_PALETTE_ENTRY, 9, BAND_TEXT);
        Command(e, ID_FONT, CMD_SET_PALETTE_ENTRY, 10, BAND_SHADE);
    } else if (!InSentenceBand(pointerY) && InSentenceBand(previousPointerY)) {
        SetNormalTextColours(e);
    }
}

void InventoryReport(Engine* e, int32_t subCode, int32_t value) {
    switch (subCode) {
        case INVENTORY_SCROLL_STATE:
            // Bit 0 of the value is for the up arrow and bit 1 for the down arrow: 2 sends 0 to
            // the first and 1 to the second. The last argument is 0 here, where ShowInterface
            // passes 1 to reach the shown flags.
            Command(e, ID_ARROW_UP, CMD_SET_SHOWN, value & 1 ? 1 : 0, 0);
            Command(e, ID_ARROW_DOWN, CMD_SET_SHOWN, value & 2 ? 1 : 0, 0);
            break;
        case INVENTORY_ICON_HOVER: Sentence(e, SENTENCE_HOVER, value); break;
        case INVENTORY_ICON_CLICKED: Sentence(e, SENTENCE_OBJECT, value); break;
        default: break;
    }
}

// An object of 0 means that the pointer is over none.
void ObjectHover(Engine* e, int32_t object) {
    Sentence(e, SENTENCE_HOVER, object);
    if (object) {
        Command(e, ID_POINTER, CMD_SET_ANIMATION, 1, 6);
        pointerAnimated = 1;
        return;
    }
    if (pointerAnimated) Command(e, ID_POINTER, CMD_SET_ANIMATION, 1, 1);
    pointerAnimated = 0;
}

// Shows or hides the sentence line, the menu and the inventory (their shown flags)
// and the arrows (also their shown flags, selected by p2 = 1).
void ShowInterface(Engine* e, int32_t shown) {
    for (int32_t id : {ID_COMMAND_LINE, ID_MENU, ID_INVENTORY}) Command(e, id, CMD_SET_SHOWN, shown, 0);
    for (int32_t id : {ID_ARROW_UP, ID_ARROW_DOWN}) Command(e, id, CMD_SET_SHOWN, shown, 1);
}

// Fades with the pointer hidden, so it does not hang over the dark picture.
void FadeWithoutPointer(Engine* e, int32_t command, int32_t ms) {
    Command(e, ID_POINTER, CMD_SET_SHOWN, 0, 0);
    Command(e, TARGET_ENGINE, command, ms, 0);
    Command(e, ID_POINTER, CMD_SET_SHOWN, 1, 0);
}

}  // namespace

int32_t SentenceMatches(int32_t verbA, int32_t a1, int32_t a2, int32_t verbB, int32_t b1, int32_t b2) {
    // The pair (1003, 4002) matches (4002, 1003), so "use knife with door" and "use door with
    // knife" would meet the same rule.
    return verbA == verbB && ((a1 == b1 && a2 == b2) || (a1 == b2 && a2 == b1)) ? 1 : 0;
}

void ApplySentenceRules(Engine* e, int32_t verb, int32_t first, int32_t) {
    // Passing 0 as the verb on both sides makes this rule hold for whatever verb is chosen.
    if (SentenceMatches(0, first, 0, 0, ID_CONTINUE, 0)) Command(e, ID_OFFICE, CMD_SET_SHOWN, 1, 0);
    if (SentenceMatches(verb, first, 0, ID_VERB_OPEN, ID_DOOR, 0)) Command(e, ID_OPEN_DOOR_PICTURE, CMD_SET_SHOWN, 1, 0);
    if (SentenceMatches(verb, first, 0, ID_VERB_CLOSE, ID_DOOR, 0)) Command(e, ID_OPEN_DOOR_PICTURE, CMD_SET_SHOWN, 0, 0);
    // The door's state has no variable of its own: the open-door picture's shown flag is the
    // state, set and cleared by the two rules above.
    if (SentenceMatches(verb, first, 0, ID_MENU, ID_DOOR, 0) && Command(e, ID_OPEN_DOOR_PICTURE, CMD_GET_SHOWN))
        Command(e, ID_SFO, CMD_SET_SHOWN, 1, 0);
}

int32_t HandleGameEvent(Engine* e, int32_t id, int32_t code, int32_t p1, int32_t p2) {
    if (code >= CODE_FIRST_VERB && code <= CODE_LAST_VERB) {
        // `id` is the verb button's own id, which is also the verb number that the rules compare.
        if (p1 == BUTTON_LEFT) Sentence(e, SENTENCE_VERB, id);
        return 1;
    }
    switch (code) {
        case CODE_ARROW_UP:
            if (p1 == BUTTON_LEFT) Command(e, ID_INVENTORY, CMD_SCROLL, 0, 0);
            break;
        case CODE_ARROW_DOWN:
            if (p1 == BUTTON_LEFT) Command(e, ID_INVENTORY, CMD_SCROLL, 1, 0);
            break;
        case CODE_INVENTORY: InventoryReport(e, p1, p2); break;
        case CODE_SENTENCE:
            // Here `id` carries the verb, and p1 and p2 the two objects. The restart has to follow
            // the rules, so that the next click begins a new sentence.
            ApplySentenceRules(e, id, p1, p2);
            RestartSentence(e);
            break;
        case NOTIFY_ACTIVATE:
            if (id == TARGET_ENGINE) {
                // The opening scene must exist before it can be shown.
                SetUpGame(e);
                Command(e, ID_OPENING, CMD_SET_SHOWN, 1, 0);
            }
            break;
        case NOTIFY_QUIT_REQUEST: FadeWithoutPointer(e, CMD_FADE_OUT, 2000); break;
        case NOTIFY_POINTER_MOVED: PointerMoved(e); break;
        case NOTIFY_MOUSE_BUTTON:
            if (p1 == BUTTON_RIGHT && p2) RestartSentence(e);
            break;
        case NOTIFY_WINDOW_ACTIVATED: SetNormalTextColours(e); break;
        case NOTIFY_OBJECT_HOVER: ObjectHover(e, p1); break;
        case NOTIFY_OBJECT_CLICKED: Sentence(e, SENTENCE_OBJECT, p1); break;
        default: break;
    }
    return 1;
}

int32_t HandleSceneEvent(Scene* scene, int32_t, int32_t code, int32_t, int32_t) {
    Engine* e = scene->engine;
    const int32_t sceneId = scene->id;
    switch (code) {
        case NOTIFY_ACTIVATE:
            if (sceneId == ID_OPENING) {
                // Hidden before the fade-in, so the opening picture never brightens with the
                // interface over it; on leaving, it returns only after the fade-out.
                ShowInterface(e, 0);
                FadeWithoutPointer(e, CMD_FADE_IN, 2000);
                AddTextOverlay(e, PROMOTION_PROJECT, 50, 450, ID_FONT, 100);
                AddTextOverlay(e, PROMOTION_ADDRESS, 220, 462, ID_FONT, 100);
            } else {
                FadeWithoutPointer(e, CMD_FADE_IN, 1000);
            }
            break;
        case NOTIFY_DEACTIVATE:
            FadeWithoutPointer(e, CMD_FADE_OUT, 1000);
            if (sceneId == ID_OPENING) {
                ClearTextOverlays(e);
                ShowInterface(e, 1);
            }
            break;
        case NOTIFY_FRAME:
            if (sceneId == ID_SFO) {
                const int32_t old = cloudX;
                // x runs from 0 to 640 and then starts again at 0, one pixel for each frame
                // notified to this scene.
                cloudX = old >= 640 ? 0 : old + 1;
                SceneObjectCommand(scene, ID_DRIFTING_CLOUD, CMD_SET_POSITION, cloudX, 85);
            }
            break;
        default: break;
    }
    return 1;
}
