// The game program's package, opened at start-up before any window exists.
#pragma once
#include "engine/Engine.h"

// Makes the package at `path` the engine's archive. When it cannot be opened or holds
// no resource, an "Error" box names the path and the reason, and the answer is false.
bool OpenGamePackage(Engine* e, const char* path);
