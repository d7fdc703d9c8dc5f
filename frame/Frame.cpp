#include "frame/Frame.h"

#include "command/Notify.h"
#include "console/Console.h"
#include "engine/Coordinates.h"
#include "engine/Engine.h"
#include "engine/Screenshot.h"
#include "engine/graph/Graph.h"
#include "frame/Layers.h"
#include "frame/Notice.h"
#include "frame/Picture.h"
#include "frame/Pointer.h"
#include "frame/PointerKeys.h"
#include "frame/Reveal.h"
#include "frame/Speech.h"
#include "platform/win/Win.h"
#include "save/SlotScreen.h"
#include "scene/Scene.h"
#include "scene/SceneObject.h"
#include "ui/Font.h"
#include "ui/Inventory.h"

namespace {

// Tests time the loop by presenting a picture that never changes (platform/Testing.h).
bool drawUnchangedFrames = false;

void Tick(Engine* e) {
    if (TimeSince(e->frameTime, e->lastTickTime) < TickInterval) return;
    e->lastTickTime += TickInterval;
    // A backlog is dropped, not caught up: at most one tick per frame.
    if (TimeSince(e->frameTime, e->lastTickTime) >= TickInterval) e->lastTickTime = e->frameTime;
    // The console and the save and load screens freeze the game.
    if (e->consoleShown) {
        ConsoleTick(e);
    } else if (SlotScreenMode(e)) {
        SlotScreenTick(e);
    } else {
        GameTick(e);
        if (e->play.playTicks >= 0) ++e->play.playTicks;
    }
    ++e->frameStatistics.updatesThisSecond;
}

using FrameStep = void (*)(Engine* engine);

// The pointer is drawn over everything but the console; the main set stays current.
void PointerLayer(Engine* e) {
    // A slot screen draws the pointer's images at its own place.
    if (SlotScreenMode(e)) return;
    GRAPH_SetSprites(&e->overlaySprites);
    GRAPH_DrawSprites();
    GRAPH_SetSprites(&e->mainSprites);
}
void ConsoleLayer(Engine* e) {
    if (e->consoleShown) DrawConsole(e);
}

// Over the game's picture (frame/Layers.h), each over the ones before.
const FrameStep kOverLayers[] = {DrawReveal, PointerLayer, ConsoleLayer, DrawSlotScreen};

void AnimateActiveScene(Engine* e) {
    if (e->activeScene) AnimateSceneObjects(e->activeScene);
}

// What moves and ages on each game tick, before the game hears of the frame.
const FrameStep kTickSteps[] = {AnimateActiveScene, AnimatePointer, AnimateCarriedIcons, AgeTextOverlays};

int32_t Average(int32_t average, int32_t count) { return average > 0 ? Add32(average, count) / 2 : count; }

void Statistics(Engine* e) {
    FrameStatistics& s = e->frameStatistics;
    if (TimeSince(e->frameTime, s.lastStepTime) < StatisticsInterval) return;
    s.lastStepTime = e->frameTime;
    s.framesLastSecond = s.framesThisSecond;
    s.updatesLastSecond = s.updatesThisSecond;
    s.averageFrames = Average(s.averageFrames, s.framesThisSecond);
    s.averageUpdates = Average(s.averageUpdates, s.updatesThisSecond);
    s.framesThisSecond = 0;
    s.updatesThisSecond = 0;
}

}  // namespace

void DrawUnchangedFramesForTesting(bool draw) { drawUnchangedFrames = draw; }

int32_t ComposeFrame(Engine* e, int32_t present) {
    if (!e->devicesUp) return 0;
    e->frameTime = WIN_GetTime();
    Tick(e);
    Statistics(e);
    // What the frame shows is said whether or not it is drawn.
    ObserveSpeech(e);
    if (present) {
        ExpireNotice(e);
        std::vector<uint8_t>& described = e->describedPicture;
        const bool known = DescribePicture(e, &described);
        if (known && described == e->shownPicture && !drawUnchangedFrames) return 0;
        // Room to spare, so that a slightly longer description later needs no allocation.
        if (known && e->shownPicture.capacity() < described.size()) e->shownPicture.reserve(described.size() * 2);
        if (known) e->shownPicture.assign(described.begin(), described.end());
        else e->shownPicture.clear();
    }
    ++e->frameStatistics.framesThisSecond;
    DrawGameLayers(e);
    for (FrameStep layer : kOverLayers) layer(e);
    if (present) {
        // Screenshots show the game's picture, without the engine's own notes.
        TakeRequestedScreenshot(e);
        DrawNotice(e);
        GRAPH_Update();
    }
    return 1;
}

void GameTick(Engine* e) {
    for (FrameStep step : kTickSteps) step(e);
    SendNotification(e, TARGET_ENGINE, NOTIFY_FRAME, 0, 0);
    MovePointerByKeys(e);
}

void ConsoleTick(Engine* e) {
    const int32_t noted = e->blinkTimer++;
    if (noted > 8) {
        e->cursorOn = !e->cursorOn;
        e->blinkTimer = 0;
    }
}
