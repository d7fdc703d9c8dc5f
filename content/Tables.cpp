#include "content/Tables.h"

#include "content/Game.h"

const VerbRow kVerbRows[VERB_COUNT] = {
    {"**give~~to", "give"}, {"pick up~~", "pick_up"}, {"*use~~with", "use"},
    {"open~~", "open"},     {"talk~to~", "talk_to"},  {"push~~", "push"},
    {"close~~", "close"},   {"look~at~", "look_at"},  {"pull~~", "pull"},
};

const PointerSetup kPointer = {
    ID_POINTER, 1, "cursor.pcx|cursor1.pcx|cursor2.pcx|cursor3.pcx|cursor4.pcx|cursor3.pcx|cursor2.pcx",
    320, 240, 32, 32, 1, 1, 16, 16, 1, 255, 0, 255,
};

const ButtonSetup kButtons[2] = {
    {ID_ARROW_UP, 0, CODE_ARROW_UP, 288, 386, 48, 32, "Arrow up", "m_uparrow.pcx", "d_uparrow.pcx", "h_uparrow.pcx", 1},
    {ID_ARROW_DOWN, 0, CODE_ARROW_DOWN, 288, 434, 46, 32, "Arrow down", "m_dnarrow.pcx", "d_dnarrow.pcx",
     "h_dnarrow.pcx", 1},
};

const InventorySetup kInventory = {ID_INVENTORY, 1, CODE_INVENTORY, 322, 386, 94, 318, "inventory.pcx", 2, 5, 0, 0, 64, 48};

const ItemRow kItems[ITEM_COUNT] = {
    {"book", "icons\\book.pcx", 0, 1},
    {"blue crystal", "icons\\blue_crystal.pcx", 1, 1},
    {"cashcard", "icons\\cashcard.pcx", 1, 1},
    {"butter knife", "icons\\butter_knife.pcx", 1, 1},
    {"helmet", "icons\\helmet.pcx", 0, 1},
    {"remote control", "icons\\remote_control.pcx", 0, 1},
    {"diskette", "icons\\diskette.pcx", 1, 1},
    {"nose glasses", "icons\\nose_glasses.pcx", 0, 1},
    {"peachment", "icons\\peachment.pcx", 0, 1},
    {"prospects", "icons\\prospects.pcx", 1, 1},
    {"small key", "icons\\small_key.pcx", 1, 1},
    {"sushi in fishbowl",
     "icons\\sushi_1.pcx|icons\\sushi_2.pcx|icons\\sushi_3.pcx|icons\\sushi_4.pcx|icons\\sushi_5.pcx|"
     "icons\\sushi_6.pcx|icons\\sushi_7.pcx",
     1, 3},
    {"yellow crayon", "icons\\yellow_crayon.pcx", 1, 1},
    {"golf club", "icons\\golf_club.pcx", 1, 1},
};

const FontSetup kFont = {ID_FONT, "font1.dib", 15, 0, 0, 0};

const CommandLineSetup kCommandLine = {ID_COMMAND_LINE, 1, CODE_SENTENCE, INTERFACE_Y, ID_FONT};

const SceneRow kScenes[SCENE_COUNT] = {
    {ID_OPENING, "Bix2 Opening Screen", "opening.jpg", 640, 480},
    {ID_OFFICE, "Bix's Office", "scenes\\office\\bkg.jpg", 640, 368},
    {ID_SFO, "SFO Airport", "scenes\\air_sfo\\bkg.jpg", 640, 368},
    {ID_LIMA, "LIMA Airport", "scenes\\air_lima\\bkg.jpg", 640, 368},
    {ID_BEDROOM, "Bedroom", "scenes\\bedroom\\bkg.jpg", 640, 368},
};

const ObjectRow kObjects[OBJECT_COUNT] = {
    // scene        id    shown name        frame files                   x    y    w    h    depth  passive image key
    {ID_OPENING, 4007, 1, "continue", "", 0, 0, 640, 480, 0, 0, 0, 0},
    {ID_OFFICE, 4000, 1, "", "scenes\\office\\tv.gif", 0, 248, 0, 0, 0, 1, 1, 1},
    {ID_OFFICE, 4001, 0, "", "scenes\\office\\door.jpg", 0, 41, 0, 0, 10000, 1, 1, 1},
    {ID_OFFICE, 4002, 1, "door", "", 35, 60, 100, 140, 10000, 0, 0, 1},
    {ID_SFO, 4003, 1, "", "scenes\\air_sfo\\cloud1.jpg", 320, 0, 0, 0, 10000, 1, 1, 1},
    {ID_SFO, 4004, 1, "", "scenes\\air_sfo\\cloud2.jpg", 10, 85, 0, 0, 10000, 1, 1, 1},
    {ID_SFO, 4005, 1, "", "scenes\\air_sfo\\cloud3.jpg", 240, 50, 0, 0, 10000, 1, 1, 1},
    {ID_SFO, 4006, 1, "", "scenes\\air_sfo\\top.gif", 0, 0, 0, 0, 10000, 1, 1, 1},
};
