// The one Engine record of the game program: it owns the debug log, the archive, the
// settings, the window and device state, every element list and scene, the console's
// text and the frame statistics. Every engine operation takes it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/PlayState.h"
#include "engine/graph/Graph.h"
#include "platform/win/Win.h"

struct Engine;
struct DebugLog;
struct Archive;
struct CommandMenu;
struct Inventory;
struct MousePointer;
struct Icon;
struct Font;
struct Button;
struct TextOverlay;
struct CommandLine;
struct Scene;
struct SlotScreen;

// The game's global event handler; its receiver is the engine.
using GameCallback = int32_t (*)(Engine* engine, int32_t id, int32_t code, int32_t p1, int32_t p2);

constexpr int32_t TITLE_LENGTH = 128;
constexpr int32_t CONSOLE_COLUMNS = 40;
constexpr int32_t CONSOLE_ROWS = 25;
constexpr int32_t CONSOLE_SCROLLBACK_ROWS = 75;
constexpr int32_t CONSOLE_SCROLLBACK_PAGES = CONSOLE_SCROLLBACK_ROWS / CONSOLE_ROWS;
constexpr int32_t CONSOLE_CELL = 8;  // the console font's glyphs are square
constexpr int32_t CONSOLE_WIDTH = CONSOLE_COLUMNS * CONSOLE_CELL;  // 320 pixels
constexpr int32_t CONSOLE_HEIGHT = CONSOLE_ROWS * CONSOLE_CELL;    // 200 pixels
constexpr int32_t SCALE_ONE = 307200;  // the scale factor of a 1:1 mapping

// Per-second counters for the console's fps and updates commands.
struct FrameStatistics {
    int32_t framesThisSecond;
    int32_t framesLastSecond;
    int32_t averageFrames;
    uint32_t lastStepTime;
    int32_t updatesThisSecond;
    int32_t updatesLastSecond;
    int32_t averageUpdates;
};

// A value of the content's own that saved games keep (save/Save.h, DeclareSavedState).
struct SavedValue {
    const char* name;
    int32_t* value;
};

struct Engine {
    GameCallback gameCallback;
    DebugLog* log;
    int32_t debugFlag;
    WindowHandle window;
    CursorHandle savedCursor;
    int32_t virtualWidth, virtualHeight;
    int32_t messageBoxShown;
    int32_t fadingEnabled;
    char title[TITLE_LENGTH + 1];
    int32_t scaleX, scaleY;
    uint32_t frameTime, lastTickTime;
    DisplayMode displayMode;
    CommandMenu* commandMenu;
    Inventory* inventory;
    MousePointer* mousePointer;
    Icon *firstIcon, *lastIcon;
    Font *firstFont, *lastFont;
    int32_t musicVolume;
    int32_t soundVolume;
    int32_t speechVolume;
    int32_t soundFlags;
    int32_t textFlow;
    int32_t textsEnabled;
    int32_t quitKey;
    int32_t devicesUp;
    int32_t running;
    SpriteSet mainSprites;     // objects, verbs, buttons, icons
    SpriteSet overlaySprites;  // the mouse pointer, over everything else
    Button *firstButton, *lastButton;
    TextOverlay *firstText, *lastText;
    int64_t textsAdded;  // timed texts ever added, which numbers each
    CommandLine* commandLine;
    char consoleScreen[CONSOLE_ROWS][CONSOLE_COLUMNS];
    char consoleScrollback[CONSOLE_SCROLLBACK_ROWS][CONSOLE_COLUMNS];
    int32_t cursorColumn, cursorRow;
    int32_t consoleShown;
    int32_t cursorOn;
    int32_t scrollbackPage;
    int32_t blinkTimer;
    FrameStatistics frameStatistics;
    // The description of the picture last presented (frame/Picture.h); emptied by a
    // device start, so that the first frame after it is always shown.
    std::vector<uint8_t> shownPicture;
    std::vector<uint8_t> describedPicture;  // the frame's own, kept to reuse its memory
    Scene* firstScene;
    Scene* activeScene;
    Archive* archive;
    PlayState play;  // keyboard and gamepad pointer, notes, screenshots
    std::shared_ptr<SlotScreen> slotScreen;  // the save and load screens' (save/SlotScreen.h)
    // What a command's step changed under the pointer (HOVER_*), followed up by the
    // dispatcher once the step is done.
    int32_t hoverStale;
    // Saved games: the save-format version the content declares, the content's own
    // values, and a load in progress, which no notification interrupts.
    int32_t contentSaveVersion;
    std::vector<SavedValue> savedValues;
    int32_t restoring;
};

// A step's change to what lies under the pointer. Kinds only mark it: following it up
// reaches across every kind the pointer can be over (frame/PointerInput.h).
enum : int32_t {
    HOVER_CURRENT = 0,    // nothing changed
    HOVER_HIGHLIGHT = 1,  // a verb's or a button's flags: verbs and buttons highlight anew
    HOVER_MOVED = 2,      // the pointer moved: NOTIFY_POINTER_MOVED and every hit test
};

// Set by CreateEngine and never cleared; the window procedure reaches the engine here.
extern Engine* currentEngine;

// Builds the record with its defaults, its log (mode 0), a directory archive on the
// current directory, and the console banner. Null only when out of memory.
Engine* CreateEngine(const char* title);

// Logs the archive's and the engine's shutdown, then destroys archive and log.
// Stops no device and frees no element: Run has done both.
void DestroyEngine(Engine* engine);

// Setters: each is ignored silently while the engine runs; otherwise it stores the
// value unchanged and logs one Info line.
void SetDisplayMode(Engine* engine, int32_t width, int32_t height, int32_t depth);
void SetFading(Engine* engine, int32_t on);
void SetSoundVolume(Engine* engine, int32_t volume);
void SetMusicVolume(Engine* engine, int32_t volume);
void SetSpeechVolume(Engine* engine, int32_t volume);
void SetSoundFlags(Engine* engine, int32_t flags);
void SetTexts(Engine* engine, int32_t on);
void SetTextFlow(Engine* engine, int32_t value);
void SetVirtualResolution(Engine* engine, int32_t width, int32_t height);

// Sets the log's mode and debugFlag = (mode != 0), running or not.
void SetDebugMode(Engine* engine, int32_t mode);

// Replaces the archive (ignored while running) and logs where it reads from.
void InitArchive(Engine* engine, int32_t mode, const char* address);

// While running: logs and asks the window to close. Otherwise nothing.
void Shutdown(Engine* engine);
