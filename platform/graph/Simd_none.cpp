// Processors without wider instruction sets than their baseline: the baseline runs.
#include "platform/graph/Simd.h"

const FadeRoutine* FadeAvx2() { return nullptr; }

NarrowRoutine NarrowAvx2() { return nullptr; }
