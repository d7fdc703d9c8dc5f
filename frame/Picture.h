// What a composed frame shows, as data: every value that the layers, the note and the
// screenshot read. Two frames with equal descriptions are equal pixel for pixel, so a
// frame whose description matches the one last presented need not be drawn again.
// Images are named by their serials (Bitplane), never by address: freed memory is
// soon another image's. Their pixels never change after loading (a font's palette,
// which commands may change, is described by value).
#pragma once
#include <cstdint>
#include <vector>

struct Engine;

// The description of the frame the engine would draw now; false when there was no
// memory for it (the frame must then be drawn).
bool DescribePicture(const Engine* engine, std::vector<uint8_t>* out);
