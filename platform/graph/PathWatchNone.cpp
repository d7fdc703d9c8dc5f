// Where the system cannot watch files, no watch ever starts: every load looks the path up.
#include "platform/graph/PathWatch.h"

bool WatchPath(const char*) { return false; }
void EndPathWatch() {}
bool PathUnchanged(const char*) { return false; }
