// Knowing that a path still names the same, unchanged file without looking it up again:
// the file and every folder on the way to it are watched for changes. Only absolute
// paths free of symbolic links, on local file systems, and only where the system can
// watch files; elsewhere a watch never starts.
#pragma once

// Starts watching `path`, ending the previous watch. False when it cannot.
bool WatchPath(const char* path);

// Ends the watch.
void EndPathWatch();

// True while the watch is of `path` and nothing on the way to the file, nor the file,
// has changed since it started; once false, false until the next WatchPath.
bool PathUnchanged(const char* path);
