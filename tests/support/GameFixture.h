// The whole game on the null platform: the real package and handlers, and a presenter
// that lets 40 ms pass with each presented frame, since fades read the clock.
#pragma once
#include <string>

#include "archive/Archive.h"
#include "content/Game.h"
#include "platform/graph/Present.h"
#include "support/EngineFixture.h"
#include "ui/CommandLine.h"

class GameFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        pointerY = previousPointerY = cloudX = pointerAnimated = 0;
        InitArchive(e, ARCHIVE_PACKAGE, GAME_PACKAGE_PATH);
        GRAPH_SetPresenter(&kClockedPresenter);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        GRAPH_SetPresenter(nullptr);
    }

    // Every notification is recorded on its way to the game's handler.
    void StartGame(int32_t width = 640, int32_t height = 480, int32_t depth = 16) {
        onGame = [this](int32_t id, int32_t code, int32_t p1, int32_t p2) { return HandleGameEvent(e, id, code, p1, p2); };
        Start(width, height, depth);
    }
    std::string Sentence() const { return e->commandLine ? e->commandLine->text : ""; }

    static inline const GraphPresenter kClockedPresenter = {
        [](WindowHandle, const DisplayMode&) { return int32_t(GRAPH_OK); },
        [](const uint8_t*, int32_t, const DisplayMode&) { WIN_NullAdvanceTime(40); }, [] {},
        [](int32_t* w, int32_t* h) { *w = 1024, *h = 768; }};
};
