// The game's reading of "bix2.cfg": once, at start, before the window exists.
#pragma once
#include "settings/Settings.h"

struct Engine;

// The process-wide settings, all zero until ReadSettings fills them.
extern Settings settings;

// Fills `settings` from "bix2.cfg" where ConfigFilePath puts it. A missing file, or one
// whose magic is wrong, ends the process through FatalMessage. A short file that
// starts with the magic is accepted; fields it does not cover stay 0.
void ReadSettings();

// An "Information" box with the text and an OK button; then the process exits with 0.
[[noreturn]] void FatalMessage(const char* text);

// A modal "Error" box owned by the window; input and activation are ignored meanwhile.
void ShowError(Engine* engine, const char* text);
