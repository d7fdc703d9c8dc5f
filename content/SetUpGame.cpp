/*
 * Creates the game's elements by turning the rows of the tables into setup records for the engine.
 * Later steps refer to earlier ones by id, which fixes the order: icons join an inventory that
 * exists, the font comes before its colours and before the sentence line that names it, and each
 * scene comes before its objects.
 */
#include <string>

#include "command/Command.h"
#include "content/Game.h"
#include "content/Tables.h"
#include "engine/Engine.h"
#include "save/SaveState.h"

namespace {

// The returned record points into `images`, so the caller's array must outlive its use and its
// strings must not change afterwards.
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
        // Id, code and place all follow from the index. For i = 4, "talk_to", the id is 6, the
        // code 4116 and the offset (6 + 92 * 1, 6 + 28 * 1) = (98, 34), in a grid of three
        // columns.
        menu.verbs[i] = VerbSetup{.id = ID_VERB_GIVE + i, .enabled = 1, .code = CODE_FIRST_VERB + i,
            .offsetX = 6 + 92 * (i % 3), .offsetY = 6 + 28 * (i / 3), .height = 28, .width = 92,
            .format = kVerbRows[i].format, .normalImage = images[i][0].c_str(), .disabledImage = images[i][1].c_str(),
            .highlightedImage = images[i][2].c_str(), .shown = 1};
    }
    return menu;
}

}  // namespace

void SetNormalTextColours(Engine* e) {
    EngineCommand(e, ID_FONT, CMD_SET_PALETTE_ENTRY, 9, NORMAL_TEXT);
    EngineCommand(e, ID_FONT, CMD_SET_PALETTE_ENTRY, 10, NORMAL_SHADE);
}

// Saved games keep the game's own values beside the engine's state. A change to what the
// game keeps needs a new version, so that older saves are listed as another game's.
constexpr int32_t kSaveVersion = 1;

void SetUpGame(Engine* e) {
    // The addresses are those of process-wide variables, so they stay valid after this function
    // returns.
    DeclareSavedState(e, kSaveVersion, {{"pointerY", &pointerY}, {"previousPointerY", &previousPointerY},
                                        {"cloudX", &cloudX}, {"pointerAnimated", &pointerAnimated}});
    // Declared here rather than in MenuSetup so that the file names are still alive when the menu
    // is set up.
    std::string images[VERB_COUNT][3];
    const CommandMenuSetup menu = MenuSetup(images);
    SetupCommandMenu(e, &menu);

    CreateMousePointer(e, &kPointer);

    for (const ButtonSetup& button : kButtons) CreateButton(e, &button);
    SetupInventory(e, &kInventory);

    for (int32_t i = 0; i < ITEM_COUNT; ++i) {
        const ItemRow& item = kItems[i];
        // The id is the row's position plus 1000, so "sushi in fishbowl", at index 11, becomes
        // 1011.
        const IconSetup icon{.id = ID_FIRST_ITEM + i, .name = item.name, .frameFiles = item.frameFiles,
            .frameDelay = item.delay, .holdFrame = 0, .holdDelay = item.delay, .keyRed = 255, .keyGreen = 0,
            .keyBlue = 255, .twoObjects = item.twoObjects};
        CreateIcon(e, &icon);
        EngineCommand(e, ID_INVENTORY, CMD_ADD_ICON, ID_FIRST_ITEM + i, 0);
    }

    CreateTextFont(e, &kFont);
    SetNormalTextColours(e);

    SetupCommandLine(e, &kCommandLine);
    // The same starting verb that RestartSentence sets after each sentence.
    EngineCommand(e, ID_COMMAND_LINE, CMD_SET_SENTENCE, SENTENCE_VERB, ID_MENU);

    for (const SceneRow& row : kScenes) {
        const SceneSetup scene{.id = row.id, .reserved = 0, .name = row.name, .backgroundFile = row.background, .x = 0,
            .y = 0, .width = row.width, .height = row.height, .viewX = 0, .viewY = 0, .handler = HandleSceneEvent};
        CreateScene(e, &scene);
        for (const ObjectRow& o : kObjects) {
            // Each scene takes just its own rows, in table order, so rows of different scenes may
            // stand in any order.
            if (o.scene != row.id) continue;
            // A key of 1 gives the colour (255, 0, 255), the same as for the icons and the
            // pointer; 0 gives (0, 0, 0).
            const int32_t key = o.key ? 255 : 0;
            const SceneObjectSetup object{.id = o.id, .shown = o.shown, .name = o.name, .frameFiles = o.frameFiles,
                .x = o.x, .y = o.y, .width = o.width, .height = o.height, .depth = o.depth, .passive = o.passive,
                .hasImage = o.hasImage, .frameDelay = 0, .holdFrame = 0, .holdDelay = 0, .keyRed = key, .keyGreen = 0,
                .keyBlue = key, .twoObjects = 0};
            AddSceneObject(e, row.id, &object);
        }
    }
}
