// What the null audio backend records, and how a test decides its answers.
#pragma once
#include <functional>
#include <vector>

#include "platform/audio/Bass.h"

struct BassCall {
    enum Kind { Init, Start, Free } kind;
    int32_t device;
    uint32_t rate, flags;
};

std::vector<BassCall>& BASS_NullCalls();

// Decides what BASS_Init answers. By default the silent device and any request
// without the 3D flag succeed.
void BASS_NullOnInit(std::function<int32_t(int32_t device, uint32_t flags)> answer);

// Makes BASS_GetVersion answer another version; 0 restores BASS_VERSION.
void BASS_NullSetVersion(uint32_t version);

void BASS_NullReset();
