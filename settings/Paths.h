// Where both programs keep their files. Run from a folder that holds the game's
// package, everything lives in that folder, as it always has. Installed, the package
// sits beside the programs and the player's files go to the per-user folders; both
// programs ask here, so they always agree.
#pragma once
#include <string>

#include "platform/System.h"

// The package file the game opens ("bix2.pak").
std::string PackageFilePath();

// A file of the player's settings: "bix2.cfg", "bix2.ini".
std::string ConfigFilePath(const char* name);

// A file the game writes for the player to read: "debug.txt", the "screenshots" folder.
std::string DataFilePath(const char* name);

// What decides the places, read from the process by CurrentPathContext.
struct PathContext {
    bool packageInCurrentDir;   // the current directory holds "bix2.pak"
    std::string programDir;     // folder of the running program; empty when unknown
    bool installedPackageDir;   // the game's data folder exists beside the programs
    std::string home;           // $HOME, or the account's home when unset
    std::string xdgConfigHome;  // $XDG_CONFIG_HOME as set (may be empty)
    std::string xdgDataHome;    // $XDG_DATA_HOME as set (may be empty)
};

// The three places. Empty folders mean the current directory.
struct Places {
    std::string packageFile;
    std::string configDir;
    std::string dataDir;
};

// Installed only when the current directory has no package and the programs sit in
// an install tree; otherwise everything is in the current directory. XDG folders that
// are unset, empty or relative fall back to ~/.config and ~/.local/share.
Places ResolvePlaces(const PathContext& context);

// The running process's current directory, executable and environment.
PathContext CurrentPathContext();
