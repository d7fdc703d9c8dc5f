// A running engine on the null platform: a hand-driven clock, posted messages, every
// notification recorded in order, the log in debug.txt of a fresh directory.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/Command.h"
#include "command/Notify.h"
#include "engine/DebugLog.h"
#include "engine/Devices.h"
#include "engine/Engine.h"
#include "engine/Window.h"
#include "frame/Frame.h"
#include "platform/SpeechRecord.h"
#include "platform/audio/BassNull.h"
#include "platform/Testing.h"
#include "platform/graph/GraphTesting.h"
#include "platform/win/WinNull.h"
#include "scene/Scene.h"
#include "support/Bmp.h"
#include "support/TempDir.h"

struct Note {
    int32_t receiver;  // 0: the game's handler; else the id of the scene whose handler heard it
    int32_t id, code, p1, p2;
    bool operator==(const Note& o) const {
        return receiver == o.receiver && id == o.id && code == o.code && p1 == o.p1 && p2 == o.p2;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Note& n) {
    return out << "{" << n.receiver << ", " << n.id << ", " << n.code << ", " << n.p1 << ", " << n.p2 << "}";
}

class EngineFixture : public ::testing::Test {
public:
    static EngineFixture* current;

    static int32_t GameHandler(Engine*, int32_t id, int32_t code, int32_t p1, int32_t p2) {
        current->notes.push_back({0, id, code, p1, p2});
        return current->onGame ? current->onGame(id, code, p1, p2) : 1;
    }
    static int32_t SceneHandler(Scene* s, int32_t id, int32_t code, int32_t p1, int32_t p2) {
        current->notes.push_back({s->id, id, code, p1, p2});
        if (current->onScene) current->onScene(s, id, code, p1, p2);
        return 0;
    }

protected:
    void SetUp() override {
        current = this;
        WIN_NullReset();
        BASS_NullReset();
        SPEECH_RecordReset();
        GRAPH_SetPlatformVersionForTesting(-1);
        DrawUnchangedFramesForTesting(false);
        e = CreateEngine("Test");
        SetDebugMode(e, 4);
    }

    void TearDown() override {
        if (e->running) Stop();
        DestroyEngine(e);
        WIN_NullReset();
        current = nullptr;
    }

    // Run's start, for the tests to drive its loop by hand.
    void Start(int32_t width = 640, int32_t height = 480, int32_t depth = 16) {
        SetDisplayMode(e, width, height, depth);
        SetVirtualResolution(e, 640, 480);
        e->gameCallback = GameHandler;
        ASSERT_EQ(StartRun(e, nullptr, 0, 0, VK_ESCAPE), 1);
    }

    // Run's end.
    void Stop() { EndRun(e); }

    // Dispatches every queued message, as the loop does.
    void Pump() {
        int32_t quit = 0;
        while (WIN_NullWindow() && DispatchOneMessage(&quit)) {
        }
    }
    void Post(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
        WIN_PostMessage(e->window, message, wParam, lParam);
        Pump();
    }
    void Move(int32_t x, int32_t y) { Post(WM_MOUSEMOVE, 0, intptr_t(x + y * 65536)); }
    void Press(int32_t x, int32_t y, uint32_t down = WM_LBUTTONDOWN) {
        Move(x, y);
        Post(down, 0, intptr_t(x + y * 65536));
    }
    void Key(uint32_t key) { Post(WM_KEYDOWN, key); }
    int32_t Command(int32_t target, int32_t command, int32_t p1 = 0, int32_t p2 = 0) {
        return EngineCommand(e, target, command, p1, p2);
    }

    // One frame `ms` after the last, composed and left in the back buffer to be looked
    // at (presenting would hand it away and start the next one black).
    void Frame(uint32_t ms) {
        WIN_NullAdvanceTime(ms);
        ComposeFrame(e, 0);
    }

    // Log lines after the session header, without prefixes or line ends.
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        const std::string all = ReadFile(DEBUG_LOG_FILE_NAME);
        size_t at = all.find("\r\n");
        while (at != std::string::npos && at + 2 < all.size()) {
            const size_t end = all.find("\r\n", at + 2);
            std::string line = all.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
            lines.push_back(line.size() >= 3 ? line.substr(3) : line);
            at = end;
        }
        return lines;
    }
    // The log lines written after `from` lines.
    std::vector<std::string> LogSince(size_t from) const {
        const auto all = LogLines();
        return from >= all.size() ? std::vector<std::string>{} : std::vector<std::string>(all.begin() + long(from), all.end());
    }
    bool Logged(const std::string& line) const {
        for (const auto& l : LogLines())
            if (l == line) return true;
        return false;
    }
    bool LoggedStarting(const std::string& start) const {
        for (const auto& l : LogLines())
            if (l.compare(0, start.size(), start) == 0) return true;
        return false;
    }
    std::vector<Note> NotesWith(int32_t code) const {
        std::vector<Note> out;
        for (const Note& n : notes)
            if (n.code == code) out.push_back(n);
        return out;
    }

    TempDir dir;
    Engine* e = nullptr;
    std::vector<Note> notes;
    std::function<int32_t(int32_t, int32_t, int32_t, int32_t)> onGame;
    std::function<void(Scene*, int32_t, int32_t, int32_t, int32_t)> onScene;
};

inline EngineFixture* EngineFixture::current = nullptr;
