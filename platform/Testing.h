// Switches for tests only: what the systems answer, how they fail, and what they did.
// Production code never includes this header (tools/ci/cycles.py checks); each switch
// is defined beside the state it changes, and a program that never calls one behaves
// as if it did not exist.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/graph/Graph.h"

// --- Files (platform/System.h)

// No read returns more than `bytes` (0: no limit), as a slow device may.
void LimitReadsForTesting(int64_t bytes);

// Every whole write fails after writing part of its temporary file, as on a full disk.
void FailWritesForTesting(bool fail);

// Each step of every whole write, in words and in order, just before it is taken:
// "write TEMPORARY" (the temporary file's path, once its bytes are written), "flush
// file", then "rename" and "flush folder" (POSIX) or "rename written through"
// (Windows). An empty function records nothing.
void RecordWritesForTesting(std::function<void(const std::string& step)> recorder);

// --- Frames (frame/Frame.h)

// Every frame is drawn and presented, changed or not, as when timing the loop.
void DrawUnchangedFramesForTesting(bool draw);

// --- Graphics (engine/graph/Graph.h)

// The version GRAPH_GetPlatformVersion answers; a negative value restores the real one.
void GRAPH_SetPlatformVersionForTesting(int32_t version);

// The list GRAPH_GetDisplayModes answers, in this order; null restores the real list.
void GRAPH_SetDisplayModesForTesting(const std::vector<DisplayMode>* modes);

// Which of the fade's inner loops GRAPH_ProjectScreen runs (GRAPH_FADE_*,
// platform/graph/GraphTesting.h). False, and no change, where the processor lacks it.
bool GRAPH_UseFadeRoutineForTesting(int32_t routine);
