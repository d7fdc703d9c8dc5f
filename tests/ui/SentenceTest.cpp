// The sentence line's composition, driven through its commands.
#include "content/Game.h"
#include "frame/Pointer.h"
#include "scene/SceneObject.h"
#include "support/EngineFixture.h"
#include "ui/CommandLine.h"
#include "ui/CommandMenu.h"
#include "ui/Icon.h"
#include "engine/Images.h"

namespace {

// These tests build a sentence such as "give book to door" from a verb, up to two chosen objects
// and a hovered one, then check the composed text and the completion notes. The fixture prepares a
// command menu with nine verb formats, two icons, a scene with a door and the sentence line. Tests
// drive the line through Set and read it through Text, Get and Completions; some write its fields
// directly and let the next Set recompose. The last tests change or delete the line from inside
// the completion handler.
const char* const kFormats[VERB_COUNT] = {"**give~~to", "pick up~~", "*use~~with", "open~~",  "talk~to~",
                                          "push~~",      "close~~",  "look~at~",   "pull~~"};

class SentenceTest : public EngineFixture {
protected:
    // The base SetUp and Start come first because each later call works on the engine e.
    void SetUp() override {
        EngineFixture::SetUp();
        Start();
        CommandMenuSetup menu{};
        menu.id = 1;
        menu.x = 0;
        menu.y = 386;
        menu.shown = 1;
        // The tildes split a format into two opening words, the text after the first object, and
        // room for the second object. Here "walk" and "to" precede the object, while "**give~~to"
        // leaves the second word empty and puts "to" behind the first object. This format serves
        // verb 1, which has no button.
        menu.defaultFormat = "walk~to~";
        // Verb codes follow the table order, so index 0 is verb 2 (give), index 2 is verb 4 (use)
        // and index 7 is verb 9 (look at). Reordering kFormats would break the numbers used in the
        // tests. Buttons fill three columns: index 4 lands in column 1, row 1, at offset 98, 34.
        for (int32_t i = 0; i < VERB_COUNT; ++i)
            menu.verbs[i] = VerbSetup{.id = ID_VERB_GIVE + i, .enabled = 1, .code = CODE_FIRST_VERB + i,
                .offsetX = 6 + 92 * (i % 3), .offsetY = 6 + 28 * (i / 3), .height = 28, .width = 92,
                .format = kFormats[i], .normalImage = "", .disabledImage = "", .highlightedImage = "", .shown = 1};
        SetupCommandMenu(e, &menu);
        IconSetup book{.id = 1000, .name = "book", .frameFiles = "", .frameDelay = 1, .holdFrame = 0, .holdDelay = 1,
            .keyRed = 255, .keyGreen = 0, .keyBlue = 255, .twoObjects = 0};
        // Unlike the book, the crystal sets twoObjects, which makes a single-star format such as
        // "*use~~with" ask for a second object.
        IconSetup crystal{.id = 1001, .name = "blue crystal", .frameFiles = "", .frameDelay = 1, .holdFrame = 0,
            .holdDelay = 1, .keyRed = 255, .keyGreen = 0, .keyBlue = 255, .twoObjects = 1};
        CreateIcon(e, &book);
        CreateIcon(e, &crystal);
        SceneSetup office{.id = 3000, .reserved = 0, .name = "Office", .backgroundFile = "", .x = 0, .y = 0,
            .width = 640, .height = 368, .viewX = 0, .viewY = 0, .handler = nullptr};
        CreateScene(e, &office);
        // The tests address this object as 4002, so ID_DOOR must keep that value.
        SceneObjectSetup door{.id = ID_DOOR, .shown = 1, .name = "door", .frameFiles = "", .x = 35, .y = 60,
            .width = 100, .height = 140, .depth = 0, .passive = 0, .hasImage = 0, .frameDelay = -1, .holdFrame = 0,
            .holdDelay = 0, .keyRed = 0, .keyGreen = 0, .keyBlue = 0, .twoObjects = 0};
        AddSceneObject(e, 3000, &door);
        ActivateScene(FindScene(e, 3000));
        CommandLineSetup line{.id = ID_COMMAND_LINE, .shown = 1, .code = CODE_SENTENCE, .y = INTERFACE_Y,
            .font = ID_FONT};
        SetupCommandLine(e, &line);
        // Drops whatever setup recorded, so tests count only notes caused by their own commands.
        notes.clear();
    }
    int32_t Set(int32_t part, int32_t value) {
        return EngineCommand(e, ID_COMMAND_LINE, CMD_SET_SENTENCE, part, value);
    }
    int32_t Get(int32_t part) { return EngineCommand(e, ID_COMMAND_LINE, CMD_GET_SENTENCE, part, 0); }
    std::string Text() const { return e->commandLine->text; }
    std::vector<Note> Completions() const { return NotesWith(CODE_SENTENCE); }
};

}  // namespace

TEST_F(SentenceTest, TheExampleTableComposesItsTexts) {
    // Zero means no object. A hovered object fills the next free place in the text but never
    // completes the sentence, and it is not named again when it is already the first object.
    struct Case {
        int32_t verb, first, second, hovered;
        const char* text;
        bool complete;
    } cases[] = {
        {1, 0, 0, 0, "walk to", false},
        {1, 0, 0, 4002, "walk to door", false},
        {1, 4002, 0, 4002, "walk to door", true},
        {2, 0, 0, 1000, "give book", false},
        {2, 1000, 0, 1000, "give book to", false},
        {2, 1000, 0, 4002, "give book to door", false},
        {2, 1000, 4002, 4002, "give book to door", true},
        {4, 1000, 0, 1000, "use book", true},
        {4, 1001, 0, 0, "use blue crystal with", false},
        {9, 0, 0, 0, "look at", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Set(SENTENCE_CLEAR, 0);
        notes.clear();
        // Writing the fields directly composes nothing, so the SENTENCE_VERB below is the one
        // composition that sees the whole row.
        e->commandLine->firstObject = c.first;
        e->commandLine->secondObject = c.second;
        e->commandLine->hovered = c.hovered;
        Set(SENTENCE_VERB, c.verb);
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(Completions().size(), c.complete ? 1u : 0u);
        if (c.complete) {
            // The note carries the verb as its id, then code 4131 and the two objects, with 0 for
            // an unused second one.
            EXPECT_EQ(Completions().back(), (Note{0, c.verb, 4131, c.first, c.second}));
        }
    }
}

TEST_F(SentenceTest, CompletionCarriesVerbAndObjectsReadAfterComposing) {
    Set(SENTENCE_VERB, 4);
    Set(SENTENCE_OBJECT, 1000);
    // ASSERT stops the test here, since indexing an empty list below would be undefined.
    ASSERT_EQ(Completions().size(), 1u);
    EXPECT_EQ(Completions()[0], (Note{0, 4, 4131, 1000, 0}));
    // A one-object verb given a second object moves it to the first: the newer wins.
    Set(SENTENCE_CLEAR, 0);
    notes.clear();
    Set(SENTENCE_VERB, 5);
    Set(SENTENCE_OBJECT, 1000);
    Set(SENTENCE_OBJECT, 4002);
    EXPECT_EQ(Text(), "open door");
    // The book had already completed "open book", so the door's completion is the latest of two.
    EXPECT_EQ(Completions().back(), (Note{0, 5, 4131, 4002, 0}));
}

TEST_F(SentenceTest, GiveAlwaysWantsTwoAndUseAsksTheFirstObject) {
    Set(SENTENCE_VERB, 2);
    Set(SENTENCE_OBJECT, 1000);
    // Two stars demand a second object whatever the first one's twoObjects says, so the book alone
    // completes nothing.
    EXPECT_TRUE(Completions().empty());
    Set(SENTENCE_HOVER, 1000);
    EXPECT_EQ(Text(), "give book to");  // not "give book to book"
    Set(SENTENCE_OBJECT, 1001);
    EXPECT_EQ(Text(), "give book to blue crystal");
    EXPECT_EQ(Completions().back(), (Note{0, 2, 4131, 1000, 1001}));
    Set(SENTENCE_CLEAR, 0);
    Set(SENTENCE_VERB, 4);
    Set(SENTENCE_OBJECT, 1001);
    Set(SENTENCE_HOVER, 4002);
    EXPECT_EQ(Text(), "use blue crystal with door");
    // A new verb keeps the objects: "open" completes at once with the book.
    Set(SENTENCE_CLEAR, 0);
    Set(SENTENCE_VERB, 2);
    Set(SENTENCE_OBJECT, 1000);
    // Only completions raised by the verb change should be counted below.
    notes.clear();
    Set(SENTENCE_VERB, 5);
    EXPECT_EQ(Text(), "open book");
    EXPECT_EQ(Completions().size(), 1u);
}

TEST_F(SentenceTest, WalkToNamesIconsAndSceneObjectsAlike) {
    Set(SENTENCE_VERB, 1);
    Set(SENTENCE_HOVER, 1001);
    EXPECT_EQ(Text(), "walk to blue crystal");
    Set(SENTENCE_HOVER, 4002);
    EXPECT_EQ(Text(), "walk to door");
    // No icon or scene object has id 555, so the name is left out and the words stay.
    Set(SENTENCE_HOVER, 555);
    EXPECT_EQ(Text(), "walk to");
}

TEST_F(SentenceTest, PartsReadBackAndUnknownSelectorsChangeNothing) {
    Set(SENTENCE_VERB, 2);
    Set(SENTENCE_OBJECT, 1000);
    Set(SENTENCE_OBJECT, 4002);
    // Selector 1 packs both objects into one value, the first in the low 16 bits and the second in
    // the high 16, giving 262276072 here.
    EXPECT_EQ(Get(1), 1000 + 4002 * 65536);
    EXPECT_EQ(Get(0), 2);
    Set(SENTENCE_OBJECT, 70000);  // a third object overwrites the second
    // 70000 does not fit in 16 bits: the shift leaves 4464 in the high half. Unsigned arithmetic
    // makes that wrap well defined.
    EXPECT_EQ(Get(1), int32_t((70000u * 65536u) + 1000u));
    e->commandLine->firstObject = 0x12345;
    // The first object is masked to its low 16 bits, so its excess bit does not leak into the
    // second object's half.
    EXPECT_EQ(Get(1) & 0xFFFF, 0x2345);
    EXPECT_EQ(Set(99, 5), 1);
    EXPECT_EQ(Get(2), 0);
    EXPECT_EQ(Get(7), 0);
}

TEST_F(SentenceTest, FormatsWithFewerSeparatorsAndUnknownVerbs) {
    // Missing separators simply leave later parts empty, and empty parts add no extra spaces: "**"
    // alone yields just the object's name.
    struct Case {
        const char* format;
        int32_t first, hovered;
        const char* text;
    } cases[] = {
        {"talk~to", 0, 4002, "talk to door"},
        {"look", 0, 1000, "look book"},
        {"*use~~with", 1001, 0, "use blue crystal with"},
        {"**", 1000, 0, "book"},
    };
    for (const Case& c : cases) {
        // Index 8 is verb 10, whose format is replaced in place before each composition.
        CopyText(e->commandMenu->verbs[8]->format, c.format, 128);
        Set(SENTENCE_CLEAR, 0);
        e->commandLine->firstObject = c.first;
        e->commandLine->hovered = c.hovered;
        Set(SENTENCE_VERB, 10);
        EXPECT_EQ(Text(), c.text) << c.format;
    }
    Set(SENTENCE_VERB, 99);
    EXPECT_EQ(Text(), "");
}

TEST_F(SentenceTest, LongSentencesAreCutAt128) {
    // The eight characters of "look at " and these 120 add up to 128. The string lives until the
    // test ends, so the name pointer stays valid throughout.
    const std::string longName(120, 'n');
    IconSetup big{.id = 1099, .name = longName.c_str(), .frameFiles = "", .frameDelay = 1, .holdFrame = 0,
        .holdDelay = 1, .keyRed = 255, .keyGreen = 0, .keyBlue = 255, .twoObjects = 0};
    CreateIcon(e, &big);
    Set(SENTENCE_VERB, 9);
    Set(SENTENCE_HOVER, 1099);
    EXPECT_EQ(Text(), ("look at " + longName).substr(0, 128));
}

TEST_F(SentenceTest, AHandlerThatClearsTheCompleteSentenceLeavesItConsistent) {
    int32_t depth = 0;
    onGame = [&](int32_t, int32_t code, int32_t, int32_t) {
        // The depth check lets only the first completion rewrite the sentence. The code is tested
        // first, so other notes do not use up that one chance.
        if (code == 4131 && depth++ == 0) {
            EngineCommand(e, ID_COMMAND_LINE, CMD_SET_SENTENCE, SENTENCE_CLEAR, 0);
            EngineCommand(e, ID_COMMAND_LINE, CMD_SET_SENTENCE, SENTENCE_VERB, 1);
        }
        return 1;
    };
    Set(SENTENCE_VERB, 5);
    Set(SENTENCE_OBJECT, 4002);
    // The handler ran inside the SENTENCE_OBJECT command, and its nested changes must survive when
    // that outer command finishes.
    EXPECT_EQ(Text(), "walk to");
    EXPECT_EQ(Get(0), 1);
    EXPECT_EQ(Get(1), 0);
    // The note still describes the sentence as it was when raised, not the "walk to" that replaced
    // it.
    EXPECT_EQ(Completions().back(), (Note{0, 5, 4131, 4002, 0}));
    // A handler that deletes the line itself.
    onGame = [&](int32_t, int32_t code, int32_t, int32_t) {
        if (code == CODE_SENTENCE) EngineCommand(e, ID_COMMAND_LINE, CMD_DELETE, 0, 0);
        return 1;
    };
    // The handler above left no object behind, so this verb alone completes nothing and the
    // deletion happens inside the next command.
    Set(SENTENCE_VERB, 5);
    Set(SENTENCE_OBJECT, 4002);
    EXPECT_EQ(e->commandLine, nullptr);
}

TEST_F(SentenceTest, ACompletionHandlerKeepingItsSentenceCompleteDoesNotHearItAgain) {
    const std::string dropped5 = "Sentence (verb 5, objects 4002 and 0) completed again inside its own handler: not raised.";
    const std::string dropped9 = "Sentence (verb 9, objects 4002 and 0) completed again inside its own handler: not raised.";
    struct Case {
        const char* what;
        // What the handler does on hearing each verb's completion.
        std::function<void(int32_t verb)> answer;
        // Only raised completions are listed here; a dropped one shows up in dropLines instead.
        // Three repeats from one handler are expected to log a single line.
        std::vector<Note> completions;
        std::vector<std::string> dropLines;
    };
    // A sentence is dropped while its own handler is still running, even when another handler runs
    // inside it. In the last case 5 raises 9, whose handler sets 5 again; 5 is still being
    // answered further out, so it is dropped and the recursion ends.
    const std::vector<Case> cases = {
        {"the hover, three times over the object itself",
         [&](int32_t) {
             for (int i = 0; i < 3; ++i) Set(SENTENCE_HOVER, 4002);
         },
         {{0, 5, 4131, 4002, 0}},
         {dropped5}},
        {"another verb completes another sentence, whose handler hovers",
         [&](int32_t verb) {
             if (verb == 5) Set(SENTENCE_VERB, 9);
             if (verb == 9) Set(SENTENCE_HOVER, 4002);
         },
         {{0, 5, 4131, 4002, 0}, {0, 9, 4131, 4002, 0}},
         {dropped9}},
        {"the other sentence's handler goes back to the first",
         [&](int32_t verb) { Set(SENTENCE_VERB, verb == 5 ? 9 : 5); },
         {{0, 5, 4131, 4002, 0}, {0, 9, 4131, 4002, 0}},
         {dropped5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Objects outlive a verb change, so without clearing, the door from the previous case
        // would complete "open door" already at SENTENCE_VERB and add a completion.
        Set(SENTENCE_CLEAR, 0);
        onGame = [&](int32_t id, int32_t code, int32_t, int32_t) {
            if (code == 4131) c.answer(id);
            return 1;
        };
        notes.clear();
        // Remembering the log length keeps drop lines of earlier cases out of this one.
        const size_t before = LogLines().size();
        Set(SENTENCE_VERB, 5);
        Set(SENTENCE_OBJECT, 4002);
        EXPECT_EQ(Completions(), c.completions);
        std::vector<std::string> drops;
        for (const std::string& line : LogSince(before))
            if (line.find("completed again") != std::string::npos) drops.push_back(line);
        EXPECT_EQ(drops, c.dropLines);
    }
    // Once its handler has returned, the same sentence is raised on every composition again.
    onGame = nullptr;
    notes.clear();
    // The last case leaves verb 5 with the door chosen, so both hover changes recompose a complete
    // sentence and each raises it.
    Set(SENTENCE_HOVER, 4002);
    Set(SENTENCE_HOVER, 0);
    EXPECT_EQ(Completions().size(), 2u);
}
