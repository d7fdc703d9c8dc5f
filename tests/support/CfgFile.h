// The configuration file bix2.cfg as the tests write and expect it, and the display
// modes the setup dialog's tests offer it.
#pragma once
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/graph/Graph.h"

// The magic, then each value as 32 bits, little-endian, whatever its sign.
inline std::string CfgBytes(std::initializer_list<int64_t> words) {
    std::string out = "QV20";
    for (int64_t w : words)
        for (int i = 0; i < 4; ++i) out.push_back(char(uint8_t(uint32_t(w) >> (8 * i))));
    return out;
}

inline void WriteCfg(const std::string& bytes) { std::ofstream("bix2.cfg", std::ios::binary) << bytes; }

inline const std::vector<DisplayMode> kModes = {
    {.height = 600, .width = 800, .depth = 16, .refresh = 0},
    {.height = 480, .width = 640, .depth = 32, .refresh = 0},
    {.height = 480, .width = 640, .depth = 16, .refresh = 0},
    {.height = 480, .width = 640, .depth = 16, .refresh = 60},
    {.height = 768, .width = 1024, .depth = 32, .refresh = 0},
};
