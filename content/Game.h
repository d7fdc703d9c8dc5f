// The game "Bix Dunhollow 2": its elements, made when the engine starts, and the two
// handlers that turn the engine's notifications into the game's behaviour.
#pragma once
#include <cstdint>

struct Engine;
struct Scene;

// Element ids and notification codes.
enum : int32_t {
    ID_MENU = 1,  // also the verb of the default action, "walk to"
    ID_VERB_GIVE = 2,
    ID_VERB_OPEN = 5,
    ID_VERB_CLOSE = 8,
    ID_POINTER = 12,
    ID_ARROW_UP = 13,
    ID_ARROW_DOWN = 14,
    ID_INVENTORY = 15,
    ID_COMMAND_LINE = 16,
    ID_FIRST_ITEM = 1000,
    ID_FONT = 2000,
    ID_OPENING = 3000,
    ID_OFFICE = 3001,
    ID_SFO = 3002,
    ID_LIMA = 3003,
    ID_BEDROOM = 3004,
    ID_TELEVISION = 4000,
    ID_OPEN_DOOR_PICTURE = 4001,
    ID_DOOR = 4002,
    ID_CLOUD_1 = 4003,
    ID_DRIFTING_CLOUD = 4004,  // the second cloud
    ID_CLOUD_3 = 4005,
    ID_AIRPORT_TOP = 4006,
    ID_CONTINUE = 4007,

    CODE_FIRST_VERB = 4112,
    CODE_LAST_VERB = 4120,
    CODE_ARROW_UP = 4128,
    CODE_ARROW_DOWN = 4129,
    CODE_INVENTORY = 4130,
    CODE_SENTENCE = 4131,
};

// The interface band starts at the sentence line; the sentence band ends at the menu.
constexpr int32_t INTERFACE_Y = 368;
constexpr int32_t MENU_Y = 386;

// The game's state: four values for the whole process.
extern int32_t pointerY;
extern int32_t previousPointerY;
extern int32_t cloudX;
extern int32_t pointerAnimated;

// Creates every element, in the fixed order; called on the engine's start.
void SetUpGame(Engine* engine);
// Palette entries 9 and 10 of the font to the sentence's normal colours.
void SetNormalTextColours(Engine* engine);

int32_t HandleGameEvent(Engine* engine, int32_t id, int32_t code, int32_t p1, int32_t p2);
int32_t HandleSceneEvent(Scene* scene, int32_t id, int32_t code, int32_t p1, int32_t p2);

// The puzzle rules, for each completed sentence.
void ApplySentenceRules(Engine* engine, int32_t verb, int32_t first, int32_t second);
// 1 when the verbs are equal and the object pairs are equal in either order.
int32_t SentenceMatches(int32_t verbA, int32_t a1, int32_t a2, int32_t verbB, int32_t b1, int32_t b2);

// The promotional texts of the opening screen.
extern const char* const PROMOTION_PROJECT;
extern const char* const PROMOTION_ADDRESS;
