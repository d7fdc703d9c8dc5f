// The whole write of platform/System.h as every POSIX system makes it (SystemPosix.cpp):
// each system's WriteFileWhole is this, or, in the browser, this and then the page's
// storage.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/System.h"

// WriteFileWhole's temporary file, flush, rename and folder flush, with its results.
bool WritePosixFileWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why,
                         WriteFailure* failure);
