// Screenshots: the frame composed next after the request, at the display mode's own
// size, as a PNG in the "screenshots" folder of the player's files, named by local
// date and time ("bix2-20250131-142501.png"; "-2", "-3" ... within one second).
#pragma once
#include <string>

struct Engine;

void RequestScreenshot(Engine* engine);

// Called by the frame with the picture composed and not yet shown: writes a waiting
// screenshot, notes it on screen and in the log (at session level, so every debug mode
// that writes a file keeps it). Answers the file written, empty when none was.
std::string TakeRequestedScreenshot(Engine* engine);
