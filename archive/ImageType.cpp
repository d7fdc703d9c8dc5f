/*
 * Upper-cases names byte by byte, independent of locale, and derives the image type from the last
 * four characters.
 */
#include <cstring>

#include "archive/Archive.h"

uint8_t UpperCaseByte(uint8_t c) { return (c >= 97 && c <= 202) ? uint8_t(c - 32) : c; }

void UpperCaseName(char* name) {
    for (; *name; ++name) *name = char(UpperCaseByte(uint8_t(*name)));
}

int32_t ImageTypeOfName(const char* name) {
    static const char* const kEndings[] = {".BMP", ".DIB", ".PCX", ".GIF", ".JPG"};
    const size_t n = std::strlen(name);
    if (n < 4) return IMAGE_NONE;
    char ending[5];
    for (int i = 0; i < 4; ++i) ending[i] = char(UpperCaseByte(uint8_t(name[n - 4 + i])));
    ending[4] = 0;
    // The index is returned as the ImageType, so kEndings must keep the enum's order: ".GIF" at 3
    // is IMAGE_GIF.
    for (int32_t t = 0; t < 5; ++t)
        if (std::strcmp(ending, kEndings[t]) == 0) return t;
    return IMAGE_NONE;
}
