// The game program's start and end around Run, shared by the game and the test programs
// that play it as it is: the engine built and fed the player's settings, the package
// opened, the options of bix2.ini and then of the command line in force.
#pragma once
#include <cstdint>

struct Engine;

// The engine ready to Run; null, with the program's exit code in `code`, when the
// program ends at once (--help, a bad option, no package).
Engine* PrepareGame(int argc, const char* const* argv, int32_t* code);

// After Run: the voice ended and the engine destroyed.
void FinishGame(Engine* engine);
