/*
 * Holds the constant data from which SetUpGame builds the game: verbs, pointer, arrow buttons,
 * items, font, sentence line, scenes and their objects. In the verb and item tables a row's
 * position matters, because ids are counted from it; scenes and objects carry their ids
 * themselves. Places and sizes are in pixels, laid out for a picture of 640 by 480.
 */
#include "content/Tables.h"

#include "content/Game.h"

// The index decides a verb's id, code and place in the menu. Index 3 gives 2 + 3 = ID_VERB_OPEN
// and index 6 gives 2 + 6 = ID_VERB_CLOSE, so moving these rows would break the door's rules.
// `image` is only the middle of three file names: "give" becomes m_give.pcx, d_give.pcx and
// h_give.pcx.
const VerbRow kVerbRows[VERB_COUNT] = {
    {.format = "**give~~to", .image = "give"}, {.format = "pick up~~", .image = "pick_up"},
    {.format = "*use~~with", .image = "use"},  {.format = "open~~", .image = "open"},
    {.format = "talk~to~", .image = "talk_to"}, {.format = "push~~", .image = "push"},
    {.format = "close~~", .image = "close"},    {.format = "look~at~", .image = "look_at"},
    {.format = "pull~~", .image = "pull"},
};

// The handlers choose frames by position in this list: 0 over the interface and on the opening
// screen, 1 at rest over a scene, 1 to 6 over an object. The last two files repeat cursor3 and
// cursor2, so that loop goes up and back down without a jump. The hotspot (16, 16) is the middle
// of the 32 x 32 image and matches what PointerMoved sets when it returns to frame 1.
const PointerSetup kPointer = {
    .id = ID_POINTER,
    .shown = 1,
    .frameFiles = "cursor.pcx|cursor1.pcx|cursor2.pcx|cursor3.pcx|cursor4.pcx|cursor3.pcx|cursor2.pcx",
    .x = 320, .y = 240,
    .width = 32, .height = 32,
    .firstFrame = 1, .lastFrame = 1,
    .hotX = 16, .hotY = 16,
    .frameDelay = 1,
    .keyRed = 255, .keyGreen = 0, .keyBlue = 255,
};

// The arrows fill the strip between the menu, which ends at x = 288, and the inventory: 386 + 48 =
// 434 is where the lower one starts, and 434 + 46 = 480 is the bottom of the display. Both start
// with `enabled` at 0 and wait for the inventory's scroll report.
const ButtonSetup kButtons[2] = {
    {.id = ID_ARROW_UP, .enabled = 0, .code = CODE_ARROW_UP, .x = 288, .y = 386, .height = 48, .width = 32,
     .name = "Arrow up", .normalImage = "m_uparrow.pcx", .disabledImage = "d_uparrow.pcx",
     .highlightedImage = "h_uparrow.pcx", .shown = 1},
    {.id = ID_ARROW_DOWN, .enabled = 0, .code = CODE_ARROW_DOWN, .x = 288, .y = 434, .height = 46, .width = 32,
     .name = "Arrow down", .normalImage = "m_dnarrow.pcx", .disabledImage = "d_dnarrow.pcx",
     .highlightedImage = "h_dnarrow.pcx", .shown = 1},
};

// Two rows of five cells show ten icons at a time, fewer than the 14 items that are added, so the
// arrows are needed to reach the rest.
const InventorySetup kInventory = {
    .id = ID_INVENTORY,
    .shown = 1,
    .code = CODE_INVENTORY,
    .x = 322, .y = 386,
    .height = 94, .width = 318,
    .background = "inventory.pcx",
    .rows = 2, .columns = 5,
    .gridX = 0, .gridY = 0,
    .cellWidth = 64, .cellHeight = 48,
};

// Ids run from 1000 for the book to 1013 for the golf club. A new item belongs at the end, with
// ITEM_COUNT raised, because a row put in between would renumber those after it. A '|' separates
// the files of an animation, as in the seven frames of the sushi.
const ItemRow kItems[ITEM_COUNT] = {
    {.name = "book", .frameFiles = "icons\\book.pcx", .twoObjects = 0, .delay = 1},
    {.name = "blue crystal", .frameFiles = "icons\\blue_crystal.pcx", .twoObjects = 1, .delay = 1},
    {.name = "cashcard", .frameFiles = "icons\\cashcard.pcx", .twoObjects = 1, .delay = 1},
    {.name = "butter knife", .frameFiles = "icons\\butter_knife.pcx", .twoObjects = 1, .delay = 1},
    {.name = "helmet", .frameFiles = "icons\\helmet.pcx", .twoObjects = 0, .delay = 1},
    {.name = "remote control", .frameFiles = "icons\\remote_control.pcx", .twoObjects = 0, .delay = 1},
    {.name = "diskette", .frameFiles = "icons\\diskette.pcx", .twoObjects = 1, .delay = 1},
    {.name = "nose glasses", .frameFiles = "icons\\nose_glasses.pcx", .twoObjects = 0, .delay = 1},
    {.name = "peachment", .frameFiles = "icons\\peachment.pcx", .twoObjects = 0, .delay = 1},
    {.name = "prospects", .frameFiles = "icons\\prospects.pcx", .twoObjects = 1, .delay = 1},
    {.name = "small key", .frameFiles = "icons\\small_key.pcx", .twoObjects = 1, .delay = 1},
    {.name = "sushi in fishbowl",
     .frameFiles = "icons\\sushi_1.pcx|icons\\sushi_2.pcx|icons\\sushi_3.pcx|icons\\sushi_4.pcx|icons\\sushi_5.pcx|"
                   "icons\\sushi_6.pcx|icons\\sushi_7.pcx",
     .twoObjects = 1,
     .delay = 3},
    {.name = "yellow crayon", .frameFiles = "icons\\yellow_crayon.pcx", .twoObjects = 1, .delay = 1},
    {.name = "golf club", .frameFiles = "icons\\golf_club.pcx", .twoObjects = 1, .delay = 1},
};

// Entries 9 and 10 of this font's palette are recoloured while the game runs, so a replacement
// image must use them for the text.
const FontSetup kFont = {
    .id = ID_FONT, .image = "font1.dib", .keyRed = 15, .keyGreen = 0, .keyBlue = 0, .pitchParameter = 0};

// The finished sentence is reported with this code, which HandleGameEvent passes on to the rules.
const CommandLineSetup kCommandLine = {
    .id = ID_COMMAND_LINE, .shown = 1, .code = CODE_SENTENCE, .y = INTERFACE_Y, .font = ID_FONT};

// The opening picture takes the full 480 rows because the interface is hidden there. The others
// stop at 368, where INTERFACE_Y begins.
const SceneRow kScenes[SCENE_COUNT] = {
    {.id = ID_OPENING, .name = "Bix2 Opening Screen", .background = "opening.jpg", .width = 640, .height = 480},
    {.id = ID_OFFICE, .name = "Bix's Office", .background = "scenes\\office\\bkg.jpg", .width = 640, .height = 368},
    {.id = ID_SFO, .name = "SFO Airport", .background = "scenes\\air_sfo\\bkg.jpg", .width = 640, .height = 368},
    {.id = ID_LIMA, .name = "LIMA Airport", .background = "scenes\\air_lima\\bkg.jpg", .width = 640, .height = 368},
    {.id = ID_BEDROOM, .name = "Bedroom", .background = "scenes\\bedroom\\bkg.jpg", .width = 640, .height = 368},
};

// Rows without an image, "continue" and "door", give their own rectangle; rows with one leave
// width and height at 0. "continue" covers the whole picture, so a click anywhere on it counts.
// The door is two rows: a named area that can be clicked and a picture, hidden at first, that the
// rules show over it. The drifting cloud's x of 10 holds only until its first frame, and its y of
// 85 is repeated in HandleSceneEvent, so the two must change together.
const ObjectRow kObjects[OBJECT_COUNT] = {
    {.scene = ID_OPENING, .id = ID_CONTINUE, .shown = 1, .name = "continue", .frameFiles = "",
     .x = 0, .y = 0, .width = 640, .height = 480, .depth = 0, .passive = 0, .hasImage = 0, .key = 0},
    {.scene = ID_OFFICE, .id = ID_TELEVISION, .shown = 1, .name = "", .frameFiles = "scenes\\office\\tv.gif",
     .x = 0, .y = 248, .width = 0, .height = 0, .depth = 0, .passive = 1, .hasImage = 1, .key = 1},
    {.scene = ID_OFFICE, .id = ID_OPEN_DOOR_PICTURE, .shown = 0, .name = "", .frameFiles = "scenes\\office\\door.jpg",
     .x = 0, .y = 41, .width = 0, .height = 0, .depth = 10000, .passive = 1, .hasImage = 1, .key = 1},
    {.scene = ID_OFFICE, .id = ID_DOOR, .shown = 1, .name = "door", .frameFiles = "",
     .x = 35, .y = 60, .width = 100, .height = 140, .depth = 10000, .passive = 0, .hasImage = 0, .key = 1},
    {.scene = ID_SFO, .id = ID_CLOUD_1, .shown = 1, .name = "", .frameFiles = "scenes\\air_sfo\\cloud1.jpg",
     .x = 320, .y = 0, .width = 0, .height = 0, .depth = 10000, .passive = 1, .hasImage = 1, .key = 1},
    {.scene = ID_SFO, .id = ID_DRIFTING_CLOUD, .shown = 1, .name = "", .frameFiles = "scenes\\air_sfo\\cloud2.jpg",
     .x = 10, .y = 85, .width = 0, .height = 0, .depth = 10000, .passive = 1, .hasImage = 1, .key = 1},
    {.scene = ID_SFO, .id = ID_CLOUD_3, .shown = 1, .name = "", .frameFiles = "scenes\\air_sfo\\cloud3.jpg",
     .x = 240, .y = 50, .width = 0, .height = 0, .depth = 10000, .passive = 1, .hasImage = 1, .key = 1},
    {.scene = ID_SFO, .id = ID_AIRPORT_TOP, .shown = 1, .name = "", .frameFiles = "scenes\\air_sfo\\top.gif",
     .x = 0, .y = 0, .width = 0, .height = 0, .depth = 10000, .passive = 1, .hasImage = 1, .key = 1},
};
