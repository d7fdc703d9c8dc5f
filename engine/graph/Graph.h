// The graphics library both programs draw through. Coordinates are display pixels.
// Bitplanes are records the caller owns and the library fills; sprites belong to the
// library and live in sprite sets. Display depth 16 is RGB565, depth 32 XRGB8888.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win/Win.h"

// The longest side in pixels of any image, scaled bitplane or display mode the library takes.
constexpr int32_t GRAPH_MAX_SIDE = 8192;

// Four int32 in the order height, width, depth, refresh.
struct DisplayMode {
    int32_t height;
    int32_t width;
    int32_t depth;
    int32_t refresh;
};

// An image. Palette images (1, 4 and 8 bits per pixel on disk) load as 8-bit with
// their palette; true colour loads as 32-bit XRGB8888. The console font is 4-bit,
// two pixels a byte, the left one in the high nibble.
struct Bitplane {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;  // 4, 8, 16 or 32
    int32_t pitch;         // bytes per row
    uint8_t* pixels;
    uint8_t* palette;      // 256 entries of blue, green, red; null for true colour
    // A number no other image of the process ever had, taken whenever the library gives
    // the bitplane pixels, so that an image loaded where a freed one lay is still told
    // apart from it; 0 while empty or when the caller made the pixels itself.
    uint64_t serial = 0;
};

struct SpriteFrame;

struct Sprite {
    int32_t x, y;
    int32_t depth;       // draw order: larger depths are drawn later, in front
    uint32_t colorKey;   // both key fields hold the key colour in the display format
    uint32_t colorKey2;
    int32_t frame;       // index into the frames; an index with no frame draws nothing
    int32_t visible;
    // The library's own part.
    SpriteFrame* frames;
    int32_t frameCount;
    struct SpriteSet* set;
    Sprite* next;        // creation order, which breaks depth ties
};

struct SpriteSet {
    Sprite* first;
    Sprite* last;
};

// The library's font record: a glyph image of 16 x 16 cells, glyph c at column
// c mod 16, row c / 16. (The engine's Font element embeds one.)
struct GraphFont {
    Bitplane* bitplane;
    uint8_t cellWidth;
    uint32_t keyColor;    // palette index for images of 8 bits or less, else a display colour
    int32_t* pitchTable;  // 256 widths, or null for the fixed cell width
};

// Error codes of GRAPH_ErrorMessage.
enum {
    GRAPH_OK = 0,
    GRAPH_ERROR_MODE = 101,       // a size or depth the library does not offer
    GRAPH_ERROR_MEMORY = 102,
    GRAPH_ERROR_NOT_NOW = 103,    // the window cannot take a device now (e.g. minimised)
    GRAPH_ERROR_PRESENTER = 104,  // the window system refused the display
};

// Where players with too old a platform get a newer one; both programs name it.
constexpr char PLATFORM_DOWNLOAD_ADDRESS[] = "https://www.example.com/halberdine/platform";

// Major version in bits 8-15, minor in bits 0-7. The second value is always 0.
void GRAPH_GetPlatformVersion(int32_t* version, int32_t* second);

// The modes offered: 640x480 up to 1600x1200 where they fit the desktop, and the
// desktop's own size, each at depth 16 then 32, smallest first. Valid until released.
int32_t GRAPH_GetDisplayModes();
DisplayMode* GRAPH_DisplayMode(int32_t index);  // null outside the list
void GRAPH_ReleaseDisplayModes();

// Starts the device for the window: a cleared back buffer of the mode's size.
// Nonzero on success; on failure GRAPH_ErrorMessage says why.
int32_t GRAPH_Init(WindowHandle window, const DisplayMode* mode);
int32_t GRAPH_ErrorMessage();
void GRAPH_Free();

// Sprite sets. GRAPH_SetSprites selects the set that CreateSprite, DrawSprites and
// FreeSprites act on.
void GRAPH_InitSpriteHandler(SpriteSet* set);
void GRAPH_SetSprites(SpriteSet* set);
Sprite* GRAPH_CreateSprite();           // zeroed, invisible, appended; null without a set
void GRAPH_DrawSprites();               // visible sprites by ascending depth, ties in creation order
void GRAPH_FreeSprites();               // every sprite of the current set
void GRAPH_ReleaseSprite(Sprite* sprite);  // one sprite, from whichever set holds it
// Appends a copy of the bitplane as the sprite's next frame; the caller frees its own.
void GRAPH_NewFrame(Sprite* sprite, const Bitplane* bitplane, int32_t, int32_t);
// The serial of the frame the sprite's index names, which is what it draws; 0 for none.
uint64_t GRAPH_SpriteImage(const Sprite* sprite);

// Decodes `size` bytes at `offset` of the file as BMP, DIB, PCX, GIF or JPG (the
// archive's image types). Refuses a stretch outside the file, undecodable or truncated
// data and sides over GRAPH_MAX_SIDE pixels with 0; the bitplane then stays empty.
int32_t GRAPH_LoadBitplane(const char* path, int32_t offset, int32_t size, Bitplane* bitplane, int32_t imageType);
// The same, converted to the display format of `depth` (16 or 32) on the way: the pixels
// GRAPH_ConvertColorType would make, without the 8-bit or XRGB image in between.
int32_t GRAPH_LoadDisplayBitplane(const char* path, int32_t offset, int32_t size, Bitplane* bitplane,
                                  int32_t imageType, int32_t depth);
void GRAPH_ConvertColorType(Bitplane* bitplane, int32_t depth);  // to the display format
// Nearest-neighbour scaling to size x factor / divisor; 8-bit images stay 8-bit.
void GRAPH_StretchBitplane(Bitplane* bitplane, int32_t factorX, int32_t factorY, int32_t divisor);
void GRAPH_InitBitplane(Bitplane* bitplane);  // empty
void GRAPH_FreeBitplane(Bitplane* bitplane);  // frees the pixels and palette; stays valid, empty

// Drawing into the back buffer, all clipped at its edges.
int32_t GRAPH_GetBackBuffer();  // nonzero while the device is up
void GRAPH_ReleaseBackBuffer();
void GRAPH_BltBitplane(const Bitplane* bitplane, int32_t x, int32_t y);  // opaque copy
void GRAPH_CharOut(const GraphFont* font, int32_t x, int32_t y, int32_t code);  // one glyph, code in the low byte
void GRAPH_Update();  // hands the finished frame to the window, then clears the back buffer
// Writes the back buffer as a PNG file; false when the device is down or writing fails.
bool GRAPH_SaveBackBufferPng(const char* path);
// The back buffer shrunk to width x height, each pixel the mean of those it covers, as
// PNG bytes; false when the device is down, the buffer smaller, or encoding fails.
bool GRAPH_BackBufferThumbnailPng(int32_t width, int32_t height, std::vector<uint8_t>* png);
// Decodes PNG bytes into the display format of `depth`; 0, the bitplane empty, when
// they are no PNG the library reads.
int32_t GRAPH_LoadPngBitplane(const uint8_t* bytes, size_t size, Bitplane* bitplane, int32_t depth);
// An opaque box of one display colour, clipped at the back buffer's edges.
void GRAPH_FillBox(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color);

uint32_t GRAPH_MakeColor(int32_t red, int32_t green, int32_t blue);  // in the display format

void GRAPH_InitFont(GraphFont* font);
// Measures each glyph: the columns up to its rightmost non-key pixel, plus `extra`
// (held within int32); a glyph with no pixel is half a cell wide.
void GRAPH_CreatePitchTable(GraphFont* font, int32_t extra);
void GRAPH_FreePitchTable(GraphFont* font);
// The sum of the glyphs' advances, held within int32.
int32_t GRAPH_TextLength(const GraphFont* font, const char* text);
// Draws the glyphs, passing over key pixels; palette images use the palette as it is now.
// Any position and advances are taken: the pen moves on in wider arithmetic, and only
// what falls inside the back buffer is drawn.
void GRAPH_TextOut(const GraphFont* font, int32_t x, int32_t y, const char* text);

// Fading: Prepare keeps a copy of the composed frame; ProjectScreen writes that copy
// scaled by level / 255 per channel (0 black, 255 unchanged). Nonzero when done.
int32_t GRAPH_PrepareProjection();
int32_t GRAPH_ProjectScreen(int32_t level);
