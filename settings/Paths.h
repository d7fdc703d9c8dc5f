// Where both programs keep their files. Run from a folder that holds the game's
// package, everything lives in that folder, as it always has. Installed, the package
// sits beside the programs and the player's files go to the per-user folders; both
// programs ask here, so they always agree.
#pragma once
#include <string>

// The package file the game opens ("bix2.pak").
std::string PackageFilePath();

// A file of the player's settings: "bix2.cfg", "bix2.ini".
std::string ConfigFilePath(const char* name);

// A file the game writes for the player to read: "debug.txt", the "screenshots" folder.
std::string DataFilePath(const char* name);
