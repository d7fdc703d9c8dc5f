// Reading a file at given offsets, one implementation per system.
#pragma once
#include <cstdint>

struct FileAccess;

// The regular file opened for reading, with its size; null, with the reason in words,
// when it cannot be opened or is no regular file.
FileAccess* OpenFileAccess(const char* path, int64_t* size, const char** reason);

// Exactly n bytes from offset; false when the file ends or fails first.
bool ReadFileAt(FileAccess* file, int64_t offset, void* out, int64_t n);

void CloseFileAccess(FileAccess* file);
