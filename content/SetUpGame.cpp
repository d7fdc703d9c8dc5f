#include <string>

#include "command/Command.h"
#include "content/Game.h"
#include "content/Tables.h"
#include "engine/Engine.h"

namespace {

CommandMenuSetup MenuSetup(std::string (&images)[VERB_COUNT][3]) {
    CommandMenuSetup menu{};
    menu.id = ID_MENU;
    menu.x = 0;
    menu.y = MENU_Y;
    menu.height = 94;
    menu.width = 288;
    menu.background = "menu.pcx";
    menu.shown = 1;
    menu.defaultFormat = "walk~to~";
    for (int32_t i = 0; i < VERB_COUNT; ++i) {
        const char* prefixes[3] = {"m_", "d_", "h_"};
        for (int k = 0; k < 3; ++k) images[i][k] = std::string(prefixes[k]) + kVerbRows[i].image + ".pcx";
        menu.verbs[i] = VerbSetup{ID_VERB_GIVE + i,       1,  CODE_FIRST_VERB + i,     6 + 92 * (i % 3),
                                  6 + 28 * (i / 3),       28, 92,                      kVerbRows[i].format,
                                  images[i][0].c_str(),   images[i][1].c_str(),    images[i][2].c_str(), 1};
    }
    return menu;
}

}  // namespace

void SetNormalTextColours(Engine* e) {
    EngineCommand(e, ID_FONT, CMD_SET_PALETTE_ENTRY, 9, NORMAL_TEXT);
    EngineCommand(e, ID_FONT, CMD_SET_PALETTE_ENTRY, 10, NORMAL_SHADE);
}

void SetUpGame(Engine* e) {
    std::string images[VERB_COUNT][3];
    const CommandMenuSetup menu = MenuSetup(images);
    SetupCommandMenu(e, &menu);

    CreateMousePointer(e, &kPointer);

    for (const ButtonSetup& button : kButtons) CreateButton(e, &button);
    SetupInventory(e, &kInventory);

    for (int32_t i = 0; i < ITEM_COUNT; ++i) {
        const ItemRow& item = kItems[i];
        const IconSetup icon{ID_FIRST_ITEM + i, item.name, item.frameFiles, item.delay, 0, item.delay,
                             255,               0,         255,             item.twoObjects};
        CreateIcon(e, &icon);
        EngineCommand(e, ID_INVENTORY, CMD_ADD_ICON, ID_FIRST_ITEM + i, 0);
    }

    CreateTextFont(e, &kFont);
    SetNormalTextColours(e);

    SetupCommandLine(e, &kCommandLine);
    EngineCommand(e, ID_COMMAND_LINE, CMD_SET_SENTENCE, SENTENCE_VERB, ID_MENU);

    for (const SceneRow& row : kScenes) {
        const SceneSetup scene{row.id, 0, row.name, row.background, 0, 0, row.width, row.height, 0, 0, HandleSceneEvent};
        CreateScene(e, &scene);
        for (const ObjectRow& o : kObjects) {
            if (o.scene != row.id) continue;
            const int32_t key = o.key ? 255 : 0;
            const SceneObjectSetup object{o.id,      o.shown, o.name, o.frameFiles, o.x, o.y, o.width,   o.height, o.depth,
                                          o.passive, o.hasImage, 0,   0,            0,   key, 0,         key,      0};
            AddSceneObject(e, row.id, &object);
        }
    }
}
