// The sentence line: a verb, two objects and the hovered thing, composed into a text
// such as "give book to door" from the verb's format and the things' names.
#pragma once
#include <cstdint>

struct Engine;

enum : int32_t {
    SENTENCE_VERB = 0,
    SENTENCE_OBJECT = 1,
    SENTENCE_HOVER = 2,
    SENTENCE_CLEAR = 16,
};

constexpr int32_t SENTENCE_LENGTH = 128;

struct CommandLineSetup {
    int32_t id;
    int32_t shown;
    int32_t code;
    int32_t y;
    int32_t font;
};

struct CommandLine {
    int32_t kind;
    int32_t id;
    int32_t shown;
    int32_t code;
    int32_t y;
    int32_t font;
    int32_t verb;
    int32_t firstObject;
    int32_t secondObject;
    int32_t hovered;
    char text[SENTENCE_LENGTH + 1];
};

// Replaces the line (null only deletes it); only while the engine runs.
void SetupCommandLine(Engine* engine, const CommandLineSetup* setup);
void FreeCommandLine(Engine* engine);
// Centred on the display width, in the line's font.
void DrawCommandLine(Engine* engine);

// Sets one part, composes, and raises the line's code when the sentence is complete.
int32_t SetSentencePart(Engine* engine, int32_t selector, int32_t value);
int32_t GetSentencePart(const Engine* engine, int32_t selector);
// Composes the text anew; true when the sentence is complete. A text longer than
// SENTENCE_LENGTH is cut there.
bool ComposeSentence(Engine* engine);

bool CommandLineCommandStep(Engine* engine, int32_t target, int32_t command, int32_t p1, int32_t p2,
                            int32_t* result);
