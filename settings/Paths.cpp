#include "settings/Paths.h"

std::string PackageFilePath() { return "bix2.pak"; }

std::string ConfigFilePath(const char* name) { return name; }

std::string DataFilePath(const char* name) { return name; }
