// Scenes and their objects: activation order, hover memory, hit tests, commands,
// animation and handlers that change the scenes under the engine's feet.
#include "content/Game.h"
#include "frame/Pointer.h"
#include "scene/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

// A fixture with two scenes, 3000 and 3001, that share one handler and one background, and with
// none of them active yet. The tests change scenes by command and compare what was heard, in
// order. A note reads {listener, id, code, p1, p2}: the listener is the id of the scene whose
// handler heard it, or 0 for the game's handler. onScene and onGame let a test act from inside a
// notification.
class SceneTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The images are real files so that activation can load them. Tests of failed loading name
        // files that are not written here.
        WriteSolidBmp("bg.bmp", 640, 368, 0x204060);
        WriteSolidBmp("a.bmp", 10, 10, 0xFF0000);
        WriteSolidBmp("b.bmp", 10, 10, 0x00FF00);
        Start();
        AddScene(3000, "Office");
        AddScene(3001, "Airport");
        // The pointer starts at (5, 5), inside any object a test places at (0, 0) with a size of
        // 100, so activating that object's scene hovers it with no pointer move.
        PointerSetup pointer{.id = ID_POINTER, .shown = 1, .frameFiles = "", .x = 5, .y = 5, .width = 32, .height = 32,
            .firstFrame = 1, .lastFrame = 1, .hotX = 16, .hotY = 16, .frameDelay = 1, .keyRed = 255, .keyGreen = 0,
            .keyBlue = 255};
        CreateMousePointer(e, &pointer);
        // Whatever the setup caused to be notified is dropped, so the first note a test sees is
        // its own.
        notes.clear();
    }
    void AddScene(int32_t id, const char* name) {
        SceneSetup s{.id = id, .reserved = 0, .name = name, .backgroundFile = "bg.bmp", .x = 0, .y = 0, .width = 640,
            .height = 368, .viewX = 0, .viewY = 0, .handler = SceneHandler};
        CreateScene(e, &s);
    }
    // By default the object is clickable and has no frame files. Creation order matters to the hit
    // tests, so callers add the object that should win first.
    void AddObject(int32_t scene, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t passive = 0,
                   const char* files = "") {
        // The name "thing" appears in the log line written when the object is freed, which a test
        // below looks for.
        SceneObjectSetup o{.id = id, .shown = 1, .name = "thing", .frameFiles = files, .x = x, .y = y, .width = w,
            .height = h, .depth = 0, .passive = passive, .hasImage = 1, .frameDelay = -1, .holdFrame = 0,
            .holdDelay = 0, .keyRed = 255, .keyGreen = 0, .keyBlue = 255, .twoObjects = 0};
        AddSceneObject(e, scene, &o);
    }
    // Goes through the pointer's own command, because setting the position also runs the hover
    // test on the active scene.
    void PointerTo(int32_t x, int32_t y) { Command(12, CMD_SET_POSITION, x, y); }
};

}  // namespace

TEST_F(SceneTest, ASceneChangeNotifiesInItsOrder) {
    // Lies under the pointer's starting place, so the airport's activation has a hover to report.
    AddObject(3001, 4002, 0, 0, 100, 100);
    Command(3000, CMD_SET_SHOWN, 1);
    notes.clear();
    Command(3001, CMD_SET_SHOWN, 1);
    // The old scene closes completely before the new one is heard, and the new scene's hover comes
    // before its NOTIFY_ACTIVATE.
    EXPECT_EQ(notes, (std::vector<Note>{
                         {3000, 3000, NOTIFY_DEACTIVATE, 0, 0},
                         {0, 3000, NOTIFY_DEACTIVATE, 0, 0},
                         {0, 3000, NOTIFY_OBJECT_HOVER, 0, 0},  // no scene active: the game alone
                         {3001, 3001, NOTIFY_OBJECT_HOVER, 4002, 0},
                         {0, 3001, NOTIFY_OBJECT_HOVER, 4002, 0},
                         {3001, 3001, NOTIFY_ACTIVATE, 0, 0},
                         {0, 3001, NOTIFY_ACTIVATE, 0, 0},
                     }));
    EXPECT_EQ(ActiveSceneId(e), 3001);
    EXPECT_EQ(Command(3001, CMD_GET_SHOWN), 1);
    EXPECT_EQ(Command(3000, CMD_GET_SHOWN), 0);
}

// The office keeps 4002 as its hovered object while the airport is active. On return the pointer
// is still over 4002, so nothing has changed and the office sends no hover. The single hover note
// is the airport's closing one, heard by the game alone.
TEST_F(SceneTest, HoverIsRememberedAcrossReactivation) {
    AddObject(3000, 4002, 0, 0, 100, 100);
    Command(3000, CMD_SET_SHOWN, 1);
    Command(3001, CMD_SET_SHOWN, 1);
    notes.clear();
    Command(3000, CMD_SET_SHOWN, 1);
    EXPECT_TRUE(NotesWith(NOTIFY_OBJECT_HOVER).size() == 1 && NotesWith(NOTIFY_OBJECT_HOVER)[0].id == 3001);
    // Reactivating the active scene runs a full cycle and reloads its images.
    notes.clear();
    // Showing a scene that is already shown is not a no-op: it is deactivated first and activated
    // last.
    Command(3000, CMD_SET_SHOWN, 1);
    EXPECT_EQ(notes.front(), (Note{3000, 3000, NOTIFY_DEACTIVATE, 0, 0}));
    EXPECT_EQ(notes.back(), (Note{0, 3000, NOTIFY_ACTIVATE, 0, 0}));
    EXPECT_NE(FindScene(e, 3000)->backgroundImage, nullptr);
    // Deactivating a scene that is not active does nothing.
    notes.clear();
    // The command still answers 1, so the result does not tell whether anything changed.
    EXPECT_EQ(Command(3001, CMD_SET_SHOWN, 0), 1);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(ActiveSceneId(e), 3000);
}

TEST_F(SceneTest, HitTestsPreferTheFirstCreatedAndSkipPassiveButNotHidden) {
    // Created first and covering both others, it would win each hit if passive objects were not
    // skipped.
    AddObject(3000, 4001, 0, 0, 200, 200, 1);   // passive, in front of all
    AddObject(3000, 4002, 50, 50, 100, 100);    // first clickable
    AddObject(3000, 4003, 50, 50, 200, 200);    // overlaps it
    Command(3000, CMD_SET_SHOWN, 1);
    Command(4002, CMD_SET_SHOWN, 0);  // hidden objects are still hit
    notes.clear();
    // Both clickable boxes contain (60, 60) and the earlier one, 4002, wins. At (160, 160) only
    // 4003 is left, and (300, 300) is outside both.
    PointerTo(60, 60);
    PointerTo(61, 61);  // same object: no new hover
    PointerTo(160, 160);
    PointerTo(300, 300);
    PointerTo(301, 300);
    // Five moves give three changes of hover, to 4002, 4003 and 0, each heard by the scene and
    // then by the game. 263 is NOTIFY_OBJECT_HOVER.
    EXPECT_EQ(NotesWith(NOTIFY_OBJECT_HOVER),
              (std::vector<Note>{{3000, 3000, 263, 4002, 0}, {0, 3000, 263, 4002, 0}, {3000, 3000, 263, 4003, 0},
                                 {0, 3000, 263, 4003, 0}, {3000, 3000, 263, 0, 0}, {0, 3000, 263, 0, 0}}));
    // Hit boxes include their left and top edges and exclude the others.
    EXPECT_EQ(FindScene(e, 3000)->hoverObjectId, 0);
    // 4002 covers 50 to 149 on each axis, since 50 + 100 is already outside. So (149, 149) is its
    // last point, while (150, 50) misses it and falls on the top edge of 4003.
    PointerTo(149, 149);
    EXPECT_EQ(FindScene(e, 3000)->hoverObjectId, 4002);
    PointerTo(150, 50);
    EXPECT_EQ(FindScene(e, 3000)->hoverObjectId, 4003);
}

TEST_F(SceneTest, PressesClickLeftAndClearHoverOtherwise) {
    AddObject(3000, 4002, 0, 0, 100, 100);
    Command(3000, CMD_SET_SHOWN, 1);
    PointerTo(10, 10);
    notes.clear();
    // A left press on the hovered object sends the click, 264, and leaves the hover as it was.
    HitTestSceneObjects(e->activeScene, BUTTON_LEFT);
    EXPECT_EQ(notes, (std::vector<Note>{{3000, 3000, NOTIFY_OBJECT_CLICKED, 4002, 0}, {0, 3000, 264, 4002, 0}}));
    EXPECT_EQ(e->activeScene->hoverObjectId, 4002);
    notes.clear();
    // A right press on the same object sends no click. It resets the hover to 0 and reports that.
    HitTestSceneObjects(e->activeScene, BUTTON_RIGHT);
    EXPECT_EQ(notes, (std::vector<Note>{{3000, 3000, NOTIFY_OBJECT_HOVER, 0, 0}, {0, 3000, 263, 0, 0}}));
    notes.clear();
    // The hover is already 0, so neither the middle press nor the move to empty ground has a
    // change to report, and a left press there clicks nothing.
    HitTestSceneObjects(e->activeScene, BUTTON_MIDDLE);
    PointerTo(300, 300);
    HitTestSceneObjects(e->activeScene, BUTTON_LEFT);
    EXPECT_TRUE(NotesWith(NOTIFY_OBJECT_CLICKED).empty());
    EXPECT_TRUE(NotesWith(NOTIFY_OBJECT_HOVER).empty());
}

TEST_F(SceneTest, ObjectCommandsReachOnlyTheActiveScene) {
    AddObject(3000, 4002, 10, 85, 20, 20, 0, "a.bmp");
    AddObject(3001, 4100, 0, 0, 10, 10);
    Command(3000, CMD_SET_SHOWN, 1);
    // A position is packed into one number as y * 65536 + x, here 5570570.
    EXPECT_EQ(Command(4002, CMD_GET_POSITION), 85 * 65536 + 10);
    EXPECT_EQ(Command(4100, CMD_GET_POSITION), 0);  // another scene's object
    EXPECT_EQ(Command(4002, CMD_SET_POSITION, -5, 7), 1);
    // A negative x borrows from the upper half: 7 * 65536 - 5 is 458747, or 0x0006FFFB. The sum is
    // made unsigned and then cast, as the packed value is defined by wrapping.
    EXPECT_EQ(Command(4002, CMD_GET_POSITION), int32_t(uint32_t(-5) + 7u * 65536u));
    EXPECT_EQ(Command(4002, CMD_SET_DEPTH, 42), 1);
    EXPECT_EQ(Command(4002, CMD_GET_DEPTH), 42);
    // This pointer is valid only until CMD_DELETE below, so the sprite is read before that.
    SceneObject* o = FindSceneObject(e->activeScene, 4002);
    EXPECT_EQ(o->sprite->depth, 42);
    EXPECT_EQ(o->sprite->x, -5);
    // Command codes that an object does not handle answer 0.
    for (int32_t c = 6; c <= 15; ++c) EXPECT_EQ(Command(4002, c, 1, 1), 0) << c;
    EXPECT_EQ(Command(4002, CMD_SET_SHOWN, 0), 1);
    EXPECT_EQ(o->sprite->visible, 0);
    EXPECT_EQ(Command(4002, CMD_GET_SHOWN), 0);
    EXPECT_EQ(Command(4002, CMD_DELETE), 1);
    // A deleted object answers like an id that never existed: 0, the same as for a hidden one.
    EXPECT_EQ(Command(4002, CMD_GET_SHOWN), 0);
    EXPECT_TRUE(Logged("Freeing a single object: thing..."));
    EXPECT_TRUE(Logged("...object freed."));
    EXPECT_EQ(Command(9999, CMD_GET_SHOWN), 0);
}

TEST_F(SceneTest, ObjectsGetSpritesOnlyInTheActiveScene) {
    Command(3000, CMD_SET_SHOWN, 1);
    // Added to the active scene, the object gets its sprite at once. The one added to the airport
    // has to wait for its scene.
    AddObject(3000, 1, 0, 0, 10, 10, 0, "a.bmp");
    AddObject(3001, 2, 0, 0, 10, 10, 0, "a.bmp");
    EXPECT_NE(FindSceneObject(FindScene(e, 3000), 1)->sprite, nullptr);
    EXPECT_EQ(FindSceneObject(FindScene(e, 3001), 2)->sprite, nullptr);
    // The change of scene drops the office's sprites and creates the airport's, so a sprite
    // pointer must not be kept across it.
    Command(3001, CMD_SET_SHOWN, 1);
    EXPECT_EQ(FindSceneObject(FindScene(e, 3000), 1)->sprite, nullptr);
    EXPECT_NE(FindSceneObject(FindScene(e, 3001), 2)->sprite, nullptr);
}

TEST_F(SceneTest, AnimationFollowsDelayAndHoldFrame) {
    // The empty pieces in the list make no frames, which leaves three. A frame stays for its delay
    // plus one tick: 1 + 1 for an ordinary frame, 5 + 1 for the hold frame.
    SceneObjectSetup o{.id = 7, .shown = 1, .name = "tv", .frameFiles = "a.bmp|b.bmp||a.bmp|", .x = 0, .y = 0,
        .width = 0, .height = 0, .depth = 0, .passive = 1, .hasImage = 1, .frameDelay = 1, .holdFrame = 2,
        .holdDelay = 5, .keyRed = 255, .keyGreen = 0, .keyBlue = 255, .twoObjects = 0};
    AddSceneObject(e, 3000, &o);
    Command(3000, CMD_SET_SHOWN, 1);
    SceneObject* tv = FindSceneObject(e->activeScene, 7);
    EXPECT_EQ(tv->frameCount, 3);
    std::vector<int32_t> frames;
    for (int i = 0; i < 14; ++i) {
        // The frame is read after each tick. The second tick already moves to frame 1, so the
        // first pass shows 0 once and later passes show it twice.
        AnimateSceneObjects(e->activeScene);
        frames.push_back(tv->sprite->frame);
    }
    // Frames 0 and 1 for two ticks each, frame 2 (the hold frame) for six.
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 1, 1, 2, 2, 2, 2, 2, 2, 0, 0, 1, 1, 2}));
}

TEST_F(SceneTest, FrameListsSkipEmptyPiecesAndCutLongNames) {
    // At 144 bytes the name is over the 128 that are kept. The cut takes the last 12 x's and
    // ".bmp".
    const std::string longName = std::string(140, 'x') + ".bmp";
    const std::string files = "|a.bmp||" + longName + "|b.bmp|";
    SceneObjectSetup o{.id = 7, .shown = 1, .name = "n", .frameFiles = files.c_str(), .x = 0, .y = 0, .width = 0,
        .height = 0, .depth = 0, .passive = 1, .hasImage = 1, .frameDelay = 1, .holdFrame = 0, .holdDelay = 0,
        .keyRed = 255, .keyGreen = 0, .keyBlue = 255, .twoObjects = 0};
    AddSceneObject(e, 3000, &o);
    SceneObject* obj = FindSceneObject(FindScene(e, 3000), 7);
    ASSERT_EQ(obj->frameCount, 3);
    EXPECT_STREQ(obj->frames->next->location.name, std::string(128, 'x').c_str());
    Command(3000, CMD_SET_SHOWN, 1);
    EXPECT_TRUE(Logged(std::string(128, 'x') + ": failed to load resource."));
    // The object's list still counts three frames, but the sprite holds only the two whose files
    // loaded.
    EXPECT_EQ(obj->sprite->frameCount, 2);
}

TEST_F(SceneTest, AMissingBackgroundLogsOneLineAndTheSceneStillRuns) {
    // The null handler matters too: activation must work for a scene that has nobody to notify.
    SceneSetup s{.id = 3005, .reserved = 0, .name = "Void", .backgroundFile = "nothing.jpg", .x = 0, .y = 0,
        .width = 640, .height = 480, .viewX = 0, .viewY = 0, .handler = nullptr};
    CreateScene(e, &s);
    const size_t before = LogLines().size();
    Command(3005, CMD_SET_SHOWN, 1);
    const auto lines = LogSince(before);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "nothing.jpg: failed to load resource."), 1);
    EXPECT_EQ(ActiveSceneId(e), 3005);
}

TEST_F(SceneTest, SceneListIsNewestFirstAndFindsTheNewerOfTwoIds) {
    // A repeated id is accepted. The list is now the second office, the airport, the first office,
    // and a search from the front finds the second.
    AddScene(3000, "Second office");
    EXPECT_STREQ(FindScene(e, 3000)->name, "Second office");
    EXPECT_EQ(e->firstScene->id, 3000);
    EXPECT_EQ(e->firstScene->next->id, 3001);
    EXPECT_EQ(ActiveSceneId(e), -1);
    Command(3000, CMD_SET_SHOWN, 1);
    // Deleting the active scene leaves none active, and the older scene of the same id is found
    // again.
    Command(3000, CMD_DELETE);
    EXPECT_EQ(ActiveSceneId(e), -1);
    EXPECT_STREQ(FindScene(e, 3000)->name, "Office");
}

TEST_F(SceneTest, HandlersMayActivateOrFreeScenesMidNotification) {
    AddObject(3000, 4002, 0, 0, 100, 100);
    Command(3000, CMD_SET_SHOWN, 1);
    // A handler that frees the scene whose deactivation it hears.
    onScene = [&](Scene* s, int32_t id, int32_t code, int32_t, int32_t) {
        // The office is freed while its own deactivation is still being notified. The change to
        // the airport must finish without touching it again.
        if (code == NOTIFY_DEACTIVATE && id == 3000) {
            onScene = nullptr;
            FreeScene(s);
        }
    };
    Command(3001, CMD_SET_SHOWN, 1);
    EXPECT_EQ(FindScene(e, 3000), nullptr);
    EXPECT_EQ(ActiveSceneId(e), 3001);
    // A handler that activates another scene while hearing a deactivation.
    AddScene(3002, "Bedroom");
    onScene = [&](Scene*, int32_t id, int32_t code, int32_t, int32_t) {
        if (code == NOTIFY_DEACTIVATE && id == 3001) {
            onScene = nullptr;
            ActivateScene(FindScene(e, 3002));
        }
    };
    Command(3001, CMD_SET_SHOWN, 0);
    EXPECT_EQ(ActiveSceneId(e), 3002);
    // The airport's images are dropped although another scene was activated in the middle of its
    // deactivation.
    EXPECT_EQ(FindScene(e, 3001)->imagesLoaded, 0);
    // A handler that deletes the object whose click it hears, and then the scene.
    AddObject(3002, 4005, 0, 0, 100, 100);
    // For a click, p1 is the object and id its scene. Both are deleted while the hit test that
    // sent the note is still running.
    onGame = [&](int32_t id, int32_t code, int32_t p1, int32_t) {
        if (code == NOTIFY_OBJECT_CLICKED) {
            EngineCommand(e, p1, CMD_DELETE, 0, 0);
            EngineCommand(e, id, CMD_DELETE, 0, 0);
        }
        return 1;
    };
    PointerTo(10, 10);
    HitTestSceneObjects(e->activeScene, BUTTON_LEFT);
    EXPECT_EQ(FindScene(e, 3002), nullptr);
    EXPECT_EQ(ActiveSceneId(e), -1);
    // A handler that frees the scene it is activating.
    onScene = [&](Scene* s, int32_t, int32_t code, int32_t, int32_t) {
        // Here the scene goes away during its own activation, so no scene may be left active
        // afterwards.
        if (code == NOTIFY_ACTIVATE) {
            onScene = nullptr;
            FreeScene(s);
        }
    };
    Command(3001, CMD_SET_SHOWN, 1);
    EXPECT_EQ(FindScene(e, 3001), nullptr);
    EXPECT_EQ(ActiveSceneId(e), -1);
}

// Another scene asked for from the handler is activated at once, inside the notification. The
// closing scene itself has to wait until its closing hover is sent, and it comes before a scene
// whose activation was already under way.
TEST_F(SceneTest, ActivationsAskedForDuringADeactivationComeAfterItsClosingHover) {
    struct Case {
        const char* what;
        int32_t activates;  // what the office's handler activates on hearing its own 257, once
        std::function<void()> trigger;
        std::vector<Note> notes;
        int32_t active;
    };
    // The office's own handler hears its 257 first; the game then hears 257 and the
    // closing hover. A scene that activates is heard by its own handler, then the game's.
    const std::vector<Note> officeCloses = {
        {3000, 3000, NOTIFY_DEACTIVATE, 0, 0},
        {0, 3000, NOTIFY_DEACTIVATE, 0, 0},
        {0, 3000, NOTIFY_OBJECT_HOVER, 0, 0},
    };
    // No hover is expected on activation, because these scenes have no objects.
    auto opens = [](int32_t id) {
        return std::vector<Note>{{id, id, NOTIFY_ACTIVATE, 0, 0}, {0, id, NOTIFY_ACTIVATE, 0, 0}};
    };
    // Takes the first list by value, so officeCloses stays unchanged for the next case.
    auto then = [](std::vector<Note> first, const std::vector<Note>& next) {
        first.insert(first.end(), next.begin(), next.end());
        return first;
    };
    const std::vector<Case> cases = {
        {"another scene, while the office is being hidden", 3001, [&] { Command(3000, CMD_SET_SHOWN, 0); },
         {
             {3000, 3000, NOTIFY_DEACTIVATE, 0, 0},
             {3001, 3001, NOTIFY_ACTIVATE, 0, 0},  // from inside the office's handler
             {0, 3001, NOTIFY_ACTIVATE, 0, 0},
             {0, 3000, NOTIFY_DEACTIVATE, 0, 0},
             {0, 3000, NOTIFY_OBJECT_HOVER, 0, 0},  // the office's closing hover: the game alone
         },
         3001},
        {"the office itself, while it is being hidden", 3000, [&] { Command(3000, CMD_SET_SHOWN, 0); },
         then(officeCloses, opens(3000)), 3000},
        {"the office itself, while it is being reactivated", 3000, [&] { Command(3000, CMD_SET_SHOWN, 1); },
         then(officeCloses, opens(3000)), 3000},
        // The airport was asked for first and is activated after.
        {"the office itself, while the airport is being activated", 3000, [&] { Command(3001, CMD_SET_SHOWN, 1); },
         then(then(then(officeCloses, opens(3000)), officeCloses), opens(3001)), 3001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        onScene = nullptr;
        // Each case starts with the office active. No handler is set yet, so getting there
        // triggers no request.
        Command(3000, CMD_SET_SHOWN, 1);
        bool asked = false;
        onScene = [&](Scene* s, int32_t id, int32_t code, int32_t, int32_t) {
            // The last case deactivates the office twice. Without the asked flag the second time
            // would ask again, and the airport would never get its turn. The flag is set before
            // ActivateScene because that call can notify in turn.
            if (code == NOTIFY_DEACTIVATE && s->id == 3000 && id == 3000 && !asked) {
                asked = true;
                ActivateScene(FindScene(e, c.activates));
            }
        };
        notes.clear();
        c.trigger();
        EXPECT_EQ(notes, c.notes);
        EXPECT_EQ(ActiveSceneId(e), c.active);
        for (int32_t id : {3000, 3001}) {
            const Scene* s = FindScene(e, id);
            // Images must belong to the active scene alone, so an interrupted change may not leave
            // the other scene's loaded.
            EXPECT_EQ(s->imagesLoaded, id == c.active ? 1 : 0) << id;
            EXPECT_EQ(s->backgroundImage != nullptr, id == c.active) << id;
        }
    }
}
