// The game's options: the file, the command line, and the system keys that change them.
#include <filesystem>

#include "engine/Options.h"
#include "frame/Frame.h"
#include "frame/Pointer.h"
#include "platform/graph/Present.h"
#include "support/EngineFixture.h"

namespace {

// Adds two helpers to the engine fixture: one turns text into loaded options, the other counts how
// often a line was logged.
class Options : public EngineFixture {
protected:
    // Goes through a real file, which stays on disk after the call; warnings from the load go to
    // the engine's log, where the tests look for them.
    WindowOptions Load(const std::string& text) {
        WriteFile("bix2.ini", text);
        return LoadOptions(e->log, "bix2.ini");
    }
    int32_t Count(const std::string& line) const {
        int32_t n = 0;
        // A line counts when it matches in full, and the comparison adds 1 or 0.
        for (const auto& l : LogLines()) n += l == line;
        return n;
    }
};

// EXPECT_EQ would look for this operator from inside gtest's templates, where one in an unnamed
// namespace is not found, so the tests write EXPECT_TRUE(a == b). A field added to the struct must
// be added here too, or differences in it go unnoticed.
bool operator==(const WindowOptions& a, const WindowOptions& b) {
    return a.windowed == b.windowed && a.scaling == b.scaling && a.grab == b.grab;
}

}  // namespace

TEST_F(Options, TheFileGivesTheOptionsAndBadValuesFallBackWithALogLine) {
    EXPECT_TRUE(LoadOptions(e->log, "bix2.ini") == (WindowOptions{0, SCALING_INTEGER, 0}));  // no file
    // "Stretch" is accepted despite its capital, the unknown key is passed over, and the mode
    // under [sound] does not touch the window's mode.
    EXPECT_TRUE(Load("[window]\nmode = window\nscaling = Stretch\ngrab = yes\nfuture = 3\n[sound]\nmode = loud\n") ==
                (WindowOptions{1, SCALING_STRETCH, 1}));
    EXPECT_TRUE(Load("[window]\nmode = maximised\nscaling = 2x\ngrab = perhaps\n") == (WindowOptions{0, 0, 0}));
    EXPECT_TRUE(Logged("bix2.ini: mode = \"maximised\" is not a valid value; using fullscreen."));
    EXPECT_TRUE(Logged("bix2.ini: scaling = \"2x\" is not a valid value; using integer."));
    EXPECT_TRUE(Logged("bix2.ini: grab = \"perhaps\" is not a valid value; using off."));
    // One bad value spoils only itself.
    EXPECT_TRUE(Load("[window]\nscaling = fit\ngrab = sometimes\nmode = window\n") == (WindowOptions{1, SCALING_FIT, 0}));
    EXPECT_TRUE(Load("[window]\nscaling = fit\nbroken\n") == (WindowOptions{0, SCALING_FIT, 0}));
    EXPECT_TRUE(Logged("bix2.ini: line 3 is not an option; it is skipped."));
}

TEST_F(Options, SavedOptionsReadBackAndTheFileKeepsWhatTheGameDoesNotKnow) {
    // The three values cover each scaling once, and the later saves go over a file that already
    // has the keys.
    for (const WindowOptions& o : {WindowOptions{1, SCALING_FIT, 1}, WindowOptions{0, SCALING_STRETCH, 0},
                                   WindowOptions{1, SCALING_INTEGER, 0}}) {
        ASSERT_TRUE(SaveOptions("bix2.ini", o));
        EXPECT_TRUE(LoadOptions(e->log, "bix2.ini") == o);
    }
    WriteFile("bix2.ini", "; my notes\n[window]\nscaling = fit\nmonitor = 2\n[cheats]\ngod = on\n");
    ASSERT_TRUE(SaveOptions("bix2.ini", WindowOptions{1, SCALING_STRETCH, 0}));
    // An existing key is rewritten in its place. The missing mode and grab go to the end of
    // [window], before [cheats], and comments, unknown keys and other sections stay as they were.
    EXPECT_EQ(ReadFile("bix2.ini"),
              "; my notes\n[window]\nscaling = stretch\nmonitor = 2\nmode = window\ngrab = off\n[cheats]\ngod = on\n");
}

// The autosave's key, in its own section: on unless the file says off; a fresh file
// names it beside the window's keys.
TEST_F(Options, TheAutosaveIsOnUnlessTheFileTurnsItOff) {
    EXPECT_EQ(LoadGameOptions(e->log, "bix2.ini").autosave, 1);  // no file
    // "No" works like off, a key under [window] is ignored, and an invalid value falls back to on.
    const std::pair<const char*, int32_t> cases[] = {
        {"[game]\nautosave = off\n", 0}, {"[game]\nautosave = No\n", 0},  {"[game]\nautosave = on\n", 1},
        {"[window]\nautosave = off\n", 1}, {"[game]\nautosave = later\n", 1}};
    for (const auto& [text, on] : cases) {
        WriteFile("bix2.ini", text);
        EXPECT_EQ(LoadGameOptions(e->log, "bix2.ini").autosave, on) << text;
    }
    EXPECT_TRUE(Logged("bix2.ini: autosave = \"later\" is not a valid value; using on."));
    // The stored flag is the inverse of the option: autosave 0 becomes autosaveOff 1.
    UseGameOptions(e, GameOptions{0});
    EXPECT_EQ(e->play.autosaveOff, 1);
    // The file has to be gone, since the [game] section is expected in a newly made one; the save
    // test above adds none to an existing file.
    std::filesystem::remove("bix2.ini");
    ASSERT_TRUE(SaveOptions("bix2.ini", WindowOptions{1, SCALING_FIT, 0}));
    const std::string fresh = ReadFile("bix2.ini");
    EXPECT_NE(fresh.find("[game]\n"), std::string::npos) << fresh;
    EXPECT_NE(fresh.find("autosave = on\n"), std::string::npos) << fresh;
    EXPECT_NE(fresh.find("mode = window\n"), std::string::npos) << fresh;
    EXPECT_EQ(LoadGameOptions(e->log, "bix2.ini").autosave, 1);
    WriteFile("bix2.ini", "[game]\nautosave = off\n");
    ASSERT_TRUE(SaveOptions("bix2.ini", WindowOptions{1, SCALING_FIT, 0}));
    EXPECT_EQ(LoadGameOptions(e->log, "bix2.ini").autosave, 0);  // the window's keys leave it be
}

TEST_F(Options, TheCommandLineSetsOptionsForOneRun) {
    struct Case {
        std::vector<const char*> args;
        int32_t result;
        WindowOptions options;
    };
    // Parsing starts from {1, SCALING_FIT, 1}, so an option that is not named keeps that value:
    // "--scaling=integer" alone gives {1, SCALING_INTEGER, 1}. The options are compared for
    // ARGUMENTS_RUN cases; for help and bad arguments they are not checked.
    const Case cases[] = {
        {{}, ARGUMENTS_RUN, {1, SCALING_FIT, 1}},
        {{"--fullscreen", "--no-grab"}, ARGUMENTS_RUN, {0, SCALING_FIT, 0}},
        {{"--window", "--scaling=stretch", "--grab"}, ARGUMENTS_RUN, {1, SCALING_STRETCH, 1}},
        {{"--scaling=integer"}, ARGUMENTS_RUN, {1, SCALING_INTEGER, 1}},
        {{"--window", "--help"}, ARGUMENTS_HELP, {1, SCALING_FIT, 1}},
        {{"-h"}, ARGUMENTS_HELP, {1, SCALING_FIT, 1}},
        {{"--scaling=huge"}, ARGUMENTS_BAD, {1, SCALING_FIT, 1}},
        {{"window"}, ARGUMENTS_BAD, {1, SCALING_FIT, 1}},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"game"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        WindowOptions o{1, SCALING_FIT, 1};
        std::string message;
        EXPECT_EQ(ParseArguments(int(argv.size()), argv.data(), &o, &message), c.result) << argv.size();
        if (c.result == ARGUMENTS_RUN) {
            EXPECT_TRUE(o == c.options) << argv.size();
        }
        if (c.result == ARGUMENTS_BAD) {
            // The message must quote the faulty argument, taken here as the last one, so a new bad
            // case has to end with it.
            EXPECT_NE(message.find(argv.back()), std::string::npos);
        }
    }
    for (const char* option : {"--window", "--fullscreen", "--scaling=MODE", "--grab", "--help", "Alt+Enter", "F10"})
        EXPECT_NE(std::string(HELP_TEXT).find(option), std::string::npos) << option;
}

TEST_F(Options, SystemKeysAreSavedAndAReadOnlyFileIsSaidOnce) {
    Start();
    // Gives the starting options and the file that later key presses save to.
    UseOptions(WindowOptions{0, SCALING_INTEGER, 0}, "bix2.ini");
    WIN_NullSystemKey(SYSTEM_KEY_WINDOW);
    EXPECT_TRUE(LoadOptions(e->log, "bix2.ini") == (WindowOptions{1, SCALING_INTEGER, 0}));
    EXPECT_STREQ(e->play.notice.text[0], "Window");
    WIN_NullSystemKey(SYSTEM_KEY_SCALING);
    WIN_NullSystemKey(SYSTEM_KEY_GRAB);
    EXPECT_TRUE(LoadOptions(e->log, "bix2.ini") == (WindowOptions{1, SCALING_FIT, 1}));
    EXPECT_TRUE(Logged("Window options: window, fit scaling, mouse kept in."));
    // One press took integer to fit, and two more lead back to integer, so the key goes round the
    // three scalings.
    WIN_NullSystemKey(SYSTEM_KEY_SCALING);
    WIN_NullSystemKey(SYSTEM_KEY_SCALING);
    EXPECT_TRUE(WIN_GetWindowOptions() == (WindowOptions{1, SCALING_INTEGER, 1}));

    // Kept to show later that failed saves leave the file's contents alone.
    const std::string saved = ReadFile("bix2.ini");
    std::filesystem::permissions("bix2.ini", std::filesystem::perms::owner_read);
    const std::string failure = "Could not save the options to bix2.ini; they last until the game ends.";
    // The first failed save is logged and adds its text to the notice below the option's own line.
    WIN_NullSystemKey(SYSTEM_KEY_GRAB);
    EXPECT_EQ(Count(failure), 1);
    EXPECT_STREQ(e->play.notice.text[1], "Could not save the options:");
    // Two more saves fail, but the log count stays at 1 and the notice is back to one row. From
    // window, integer and grab on, the three presses lead to fullscreen, fit and grab off, though
    // none of it reaches the file.
    WIN_NullSystemKey(SYSTEM_KEY_WINDOW);
    WIN_NullSystemKey(SYSTEM_KEY_SCALING);
    EXPECT_EQ(Count(failure), 1);
    EXPECT_EQ(e->play.notice.rows, 1);
    EXPECT_EQ(ReadFile("bix2.ini"), saved);
    // The game goes on with the choices all the same.
    EXPECT_TRUE(WIN_GetWindowOptions() == (WindowOptions{0, SCALING_FIT, 0}));
    EXPECT_EQ(e->running, 1);
}

TEST_F(Options, SpeechComesFromTheFileAndTheCommandLineAndF8SavesIt) {
    struct Case {
        const char* file;
        std::vector<const char*> args;
        SpeechOptions speech;
        const char* warning;
    };
    // The rate may carry a sign; 100 is accepted, while 101 and a lone "-" fall back to 0 with a
    // warning. A bad rate leaves speech on, and a command-line switch overrides the file's on or
    // off but keeps its rate.
    const Case cases[] = {
        {"", {}, {0, 0}, nullptr},
        {"[speech]\nspeech = on\nspeech rate = -40\n", {}, {1, -40}, nullptr},
        {"[speech]\nspeech = on\nspeech rate = +100\n", {"--no-speech"}, {0, 100}, nullptr},
        {"[speech]\nspeech = off\n", {"--speech"}, {1, 0}, nullptr},
        {"[speech]\nspeech = loud\n", {}, {0, 0}, "bix2.ini: speech = \"loud\" is not a valid value; using off."},
        {"[speech]\nspeech = on\nspeech rate = 101\n", {}, {1, 0},
         "bix2.ini: speech rate = \"101\" is not a valid value; using 0."},
        {"[speech]\nspeech rate = -\n", {}, {0, 0}, "bix2.ini: speech rate = \"-\" is not a valid value; using 0."},
        {"[window]\nspeech = on\n", {}, {0, 0}, nullptr},  // another section's key
    };
    for (const Case& c : cases) {
        SpeechOptions speech{};
        Load(c.file);
        // The file is read first and the arguments are parsed into the same struct afterwards,
        // which is what lets the command line win.
        LoadOptions(e->log, "bix2.ini", &speech);
        std::vector<const char*> argv{"game"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        WindowOptions o{};
        std::string message;
        EXPECT_EQ(ParseArguments(int(argv.size()), argv.data(), &o, &message, &speech), ARGUMENTS_RUN);
        EXPECT_EQ(speech.on, c.speech.on) << c.file;
        EXPECT_EQ(speech.rate, c.speech.rate) << c.file;
        // A null warning means that no line is looked for, not that the log must be silent.
        if (c.warning) {
            EXPECT_TRUE(Logged(c.warning)) << c.file;
        }
    }
    for (const char* option : {"--speech", "--no-speech", "F8"})
        EXPECT_NE(std::string(HELP_TEXT).find(option), std::string::npos) << option;

    // F8 rewrites only its own value; the window's stay as the player left them.
    std::filesystem::remove("bix2.ini");
    Start();
    // These window options differ from the defaults and are not in any file yet, so a save that
    // wrote them would show up in the next load.
    UseOptions(WindowOptions{1, SCALING_FIT, 0}, "bix2.ini");
    WIN_NullSystemKey(SYSTEM_KEY_SPEECH);
    SpeechOptions speech{};
    // The file now holds the speech value but no window values, so the window part comes back as
    // the defaults.
    EXPECT_TRUE(LoadOptions(e->log, "bix2.ini", &speech) == (WindowOptions{0, SCALING_INTEGER, 0}));
    EXPECT_EQ(speech.on, 1);
    EXPECT_STREQ(e->play.notice.text[0], "Speech on");
    WIN_NullSystemKey(SYSTEM_KEY_WINDOW);
    WIN_NullSystemKey(SYSTEM_KEY_SPEECH);
    // The window key did save the window's options, so fit scaling now appears beside the speech
    // value.
    EXPECT_TRUE(LoadOptions(e->log, "bix2.ini", &speech) == (WindowOptions{0, SCALING_FIT, 0}));
    EXPECT_EQ(speech.on, 0);
    EXPECT_STREQ(e->play.notice.text[0], "Speech off");
    // With the console shown F8 does nothing.
    e->consoleShown = 1;
    WIN_NullSystemKey(SYSTEM_KEY_SPEECH);
    // Speech was already off, so a key press that got through would have turned it on and changed
    // the notice.
    EXPECT_EQ(e->play.speech.on, 0);
    EXPECT_STREQ(e->play.notice.text[0], "Speech off");
}
