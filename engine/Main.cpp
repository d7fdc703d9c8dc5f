// The game program's entry: build the engine, feed it the player's settings, run it.
#include "content/Game.h"
#include "engine/Config.h"
#include "engine/Engine.h"
#include "engine/GamePackage.h"
#include "engine/Window.h"
#include "settings/Paths.h"

int main() {
    Engine* engine = CreateEngine("Bix Dunhollow 2");
    if (!engine) return 0;
    SetDebugMode(engine, 1);
    ReadSettings();
    SetDisplayMode(engine, settings.width, settings.height, settings.depth);
    SetFading(engine, settings.fadingDisabled == 0 ? 1 : 0);
    SetSoundVolume(engine, settings.soundVolume);
    SetMusicVolume(engine, settings.musicVolume);
    SetSpeechVolume(engine, settings.speechVolume);
    SetSoundFlags(engine, settings.soundFlags);
    SetTexts(engine, settings.textsEnabled);
    SetTextFlow(engine, settings.textFlow);
    if (!OpenGamePackage(engine, PackageFilePath().c_str())) {
        DestroyEngine(engine);
        return 0;
    }
    SetVirtualResolution(engine, 640, 480);
    engine->gameCallback = HandleGameEvent;
    const int32_t result = Run(engine, nullptr, 0, 101, 27);
    DestroyEngine(engine);
    return result;
}
