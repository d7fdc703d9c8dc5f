/*
 * Brings an engine from nothing to ready for Run, and takes it down afterwards. Arguments are
 * checked before anything is built; then the saved settings are pushed into the new engine, the
 * package is opened, and the window, game and speech options are applied last. A caller that gets
 * an engine back owes it one FinishGame; a null result leaves nothing to free.
 */
#include "engine/Start.h"

#include <cstdio>
#include <string>

#include "content/Game.h"
#include "engine/Config.h"
#include "engine/Engine.h"
#include "engine/GamePackage.h"
#include "engine/Options.h"
#include "frame/Speech.h"
#include "settings/Paths.h"

Engine* PrepareGame(int argc, const char* const* argv, int32_t* code) {
    // Scratch target: this first pass only settles whether the program goes on, and its options
    // are dropped.
    WindowOptions given{};
    std::string message;
    switch (ParseArguments(argc, argv, &given, &message)) {
        case ARGUMENTS_HELP: std::fputs(HELP_TEXT, stdout); *code = 0; return nullptr;
        case ARGUMENTS_BAD: std::fprintf(stderr, "%s\n", message.c_str()); *code = 2; return nullptr;
        default: break;
    }
    *code = 0;
    Engine* engine = CreateEngine("Bix Dunhollow 2");
    if (!engine) return nullptr;
    SetDebugMode(engine, 1);
    ReadSettings();
    SetDisplayMode(engine, settings.width, settings.height, settings.depth);
    // The setting is stored inverted: fadingDisabled 0 turns fading on with 1.
    SetFading(engine, settings.fadingDisabled == 0 ? 1 : 0);
    SetSoundVolume(engine, settings.soundVolume);
    SetMusicVolume(engine, settings.musicVolume);
    SetSpeechVolume(engine, settings.speechVolume);
    SetSoundFlags(engine, settings.soundFlags);
    SetTexts(engine, settings.textsEnabled);
    SetTextFlow(engine, settings.textFlow);
    if (!OpenGamePackage(engine, PackageFilePath().c_str())) {
        // The caller gets null and could not free the engine, so it goes here; `code` stays 0.
        DestroyEngine(engine);
        return nullptr;
    }
    SetVirtualResolution(engine, 640, 480);
    engine->gameCallback = HandleGameEvent;
    // The file's choices, then the command line's for this run.
    const std::string optionsPath = ConfigFilePath(OPTIONS_FILE_NAME);
    SpeechOptions speech{};
    WindowOptions options = LoadOptions(engine->log, optionsPath, &speech);
    // Parsed again over the loaded values, so an option not given keeps the file's choice.
    ParseArguments(argc, argv, &options, &message, &speech);
    UseOptions(options, optionsPath);
    UseGameOptions(engine, LoadGameOptions(engine->log, optionsPath));
    // Off, no voice is started and nothing of speech is loaded; the rate waits for F8.
    SetSpeech(engine, speech.on != 0, speech.rate);
    return engine;
}

void FinishGame(Engine* engine) {
    // Speech ends first because it still needs the engine.
    EndGameSpeech(engine);
    DestroyEngine(engine);
}
