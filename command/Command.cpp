/*
 * Offers each command to the element kinds in turn until one takes it, then brings the hover state
 * up to date before returning that kind's answer.
 */
#include "command/Command.h"

#include "engine/Engine.h"
#include "frame/Button.h"
#include "frame/Pointer.h"
#include "frame/PointerInput.h"
#include "scene/Scene.h"
#include "scene/SceneObject.h"
#include "ui/CommandLine.h"
#include "ui/CommandMenu.h"
#include "ui/Font.h"
#include "ui/Icon.h"
#include "ui/Inventory.h"

namespace {

// Takes only the two fades, and only for target -1; other commands to -1 pass on to the later
// steps.
bool EngineStep(Engine* e, int32_t target, int32_t command, int32_t p1, int32_t, int32_t* result) {
    if (target != -1 || (command != CMD_FADE_IN && command != CMD_FADE_OUT)) return false;
    *result = command == CMD_FADE_IN ? FadeIn(e, p1) : FadeOut(e, p1);
    return true;
}

// The search order. Ids are never checked for uniqueness; where they collide, the
// earlier kind wins.
const CommandStep kSteps[] = {
    EngineStep,        PointerCommandStep, CommandMenuCommandStep, InventoryCommandStep,
    ButtonCommandStep, IconCommandStep,    FontCommandStep,        CommandLineCommandStep,
    SceneCommandStep,  ObjectCommandStep,
};

}  // namespace

int32_t EngineCommand(Engine* e, int32_t target, int32_t command, int32_t p1, int32_t p2) {
    for (CommandStep step : kSteps) {
        int32_t result = 0;
        // Reset before every step, so a mark left by a step that declined does not reach
        // FollowHover.
        e->hoverStale = HOVER_CURRENT;
        if (!step(e, target, command, p1, p2, &result)) continue;
        FollowHover(e);
        return result;
    }
    return 0;
}
