// How an element holds and loads its images: frame lists of resource locations, and
// the one loading sequence every loader follows.
#pragma once
#include <cstdint>

#include "archive/Archive.h"
#include "engine/Text.h"
#include "engine/graph/Graph.h"

struct Engine;

// One node of an element's list of frame images.
struct FrameFile {
    ResourceLocation location;
    FrameFile* next;
};

// Splits "a.pcx|b.pcx" at each '|', skipping empty pieces and keeping at most 128
// characters of each, and looks every piece up. Answers the number of pieces (missing
// resources count too). On allocation failure the list holds what was made so far.
int32_t BuildFrameList(Engine* engine, const char* names, FrameFile** list);
void FreeFrameList(FrameFile** list);

// Loads one image: decode, convert to the display depth, stretch by the scale factors.
// A sprite gets it as its next frame (and the bitplane is freed); otherwise it stays in
// `bitplane`. A failure logs "<name>: failed to load resource." and answers false.
bool LoadElementImage(Engine* engine, const ResourceLocation& location, Bitplane* bitplane, Sprite* sprite);

// Every image of a frame list, in order, as the sprite's frames; failures are logged
// and skipped, so later frames move down.
void LoadFrames(Engine* engine, const FrameFile* frames, Sprite* sprite);

// A panel or background image of its own (not a sprite frame): null when it could not
// be loaded (the failure is logged) or there was no memory.
Bitplane* LoadPanelImage(Engine* engine, const ResourceLocation& location);
// Frees such an image and leaves the pointer null.
void FreePanelImage(Bitplane*& image);

// A sprite in the current set at the element's virtual position, scaled.
Sprite* CreateElementSprite(Engine* engine, int32_t x, int32_t y, int32_t depth, int32_t visible);

// Sets both key fields to the display-format colour of (red, green, blue).
void SetSpriteKey(Sprite* sprite, int32_t red, int32_t green, int32_t blue);

// Moves a sprite to a virtual position, scaled.
void PlaceSprite(const Engine* engine, Sprite* sprite, int32_t x, int32_t y);
