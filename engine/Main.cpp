// The game program's entry: build the engine, feed it the player's settings, run it.
#include "engine/Engine.h"
#include "engine/Start.h"
#include "engine/Window.h"

int main(int argc, char** argv) {
    int32_t code = 0;
    Engine* engine = PrepareGame(argc, argv, &code);
    if (!engine) return code;
    const int32_t result = Run(engine, nullptr, 0, 101, VK_ESCAPE);
    FinishGame(engine);
    return result;
}
