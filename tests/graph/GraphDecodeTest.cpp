// Decoding files made by other programs, and refusing hostile ones.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "archive/Archive.h"
#include "platform/System.h"
#include "platform/Testing.h"
#include "support/Bmp.h"
#include "support/GraphFixture.h"
#include "support/OnSystem.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Checks image loading from several sides: small pictures made by other tools, a corpus of real
// files, hand-built bad headers, packages that change on disk, short reads, and loading straight
// to a display depth. Most tests call GRAPH_LoadBitplane, directly or through Decode, which turns
// the result into 0xRRGGBB values for comparing. A refused load returns 0, and
// GRAPH_LastLoadFailure then gives the reason the tests match. Whoever passes in a Bitplane must
// free it with GRAPH_FreeBitplane after a successful load. Fixture files are written and read by
// relative name, with a TempDir alive for the whole test.
constexpr uint32_t kColours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

// The 16x8 test picture: four colour bands, reversed in the lower half.
uint32_t Expected(int32_t x, int32_t y) { return kColours[y < 4 ? (x / 4) % 4 : 3 - (x / 4) % 4]; }
// A checkerboard of 4x4 squares, white at 0,0: at 4,0 the sum is 1 and the pixel black, at 4,4 it
// is 2 and white again.
uint32_t ExpectedBlackWhite(int32_t x, int32_t y) { return (x / 4 + y / 4) % 2 ? 0x000000 : 0xFFFFFF; }

// Writes a binary PPM: a 12-byte text header, then 128 pixels of three raw bytes in the order red,
// green, blue. The single newline after 255 ends the header, so the pixels must follow it at once.
void WritePpm(const char* path, uint32_t (*colour)(int32_t, int32_t)) {
    std::string ppm = "P6 16 8 255\n";
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            const uint32_t c = colour(x, y);
            ppm += {char(c >> 16), char(c >> 8), char(c)};
        }
    WriteFile(path, ppm);
}

// Asks the shell to look the tool up on its path, without running it.
bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0; }

// Silences only the error output. In a chain the redirection would apply to the last command
// alone, so each command here is a single one.
int Shell(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()); }

// Loads `size` bytes at `offset` of `path` and gives the pixels as 0xRRGGBB.
std::vector<uint32_t> Decode(const std::string& path, int32_t offset, int32_t size, int32_t type, Bitplane& bp) {
    std::vector<uint32_t> rgb;
    // An empty result stands for a refused load, so callers check the size before they index.
    if (!GRAPH_LoadBitplane(path.c_str(), offset, size, &bp, type)) return rgb;
    // The conversion works on a deep copy, so the caller still sees the depth and palette as
    // loaded. Copying the struct alone would leave both sharing buffers, and freeing both would
    // release the same memory twice.
    Bitplane wide = bp;
    wide.pixels = static_cast<uint8_t*>(std::malloc(size_t(bp.pitch) * size_t(bp.height)));
    std::memcpy(wide.pixels, bp.pixels, size_t(bp.pitch) * size_t(bp.height));
    // Only palette images have a palette to copy; 32-bit ones come with a null pointer.
    if (bp.palette) {
        wide.palette = static_cast<uint8_t*>(std::malloc(768));
        std::memcpy(wide.palette, bp.palette, 768);
    }
    GRAPH_ConvertColorType(&wide, 32);
    // Uses the width and pitch of the converted copy, as a row of 32-bit pixels takes more bytes
    // than a row of 8-bit ones.
    for (int32_t y = 0; y < wide.height; ++y)
        for (int32_t x = 0; x < wide.width; ++x)
            rgb.push_back(reinterpret_cast<uint32_t*>(wide.pixels + y * wide.pitch)[x] & 0xFFFFFF);
    GRAPH_FreeBitplane(&wide);
    return rgb;
}

// The largest difference in any one channel, not a sum: 0xFF0000 against 0xF01004 differs by 15,
// 16 and 4 and gives 16.
uint32_t Distance(uint32_t a, uint32_t b) {
    uint32_t d = 0;
    for (int shift : {0, 8, 16}) {
        const int32_t ca = int32_t(a >> shift) & 255, cb = int32_t(b >> shift) & 255;
        d = std::max(d, uint32_t(std::abs(ca - cb)));
    }
    return d;
}

}  // namespace

// Each file is loaded twice, once by itself and once from the middle of a larger file, and must
// give the same picture both times.
TEST(Decode, FilesMadeByOtherProgramsDecodeAlsoFromInsideALargerFile) {
    if (!Have("convert") || !Have("ppmtopcx")) GTEST_SKIP() << "needs ImageMagick and netpbm";
    TempDir dir;
    WritePpm("in.ppm", Expected);
    WritePpm("bw.ppm", ExpectedBlackWhite);
    struct Case {
        const char* file;
        const char* command;
        int32_t type;
        int32_t bitsPerPixel;  // as loaded
        uint32_t (*colour)(int32_t, int32_t);
        // Largest channel difference allowed: 0 for the lossless files, 48 for the JPEG, whose
        // hard colour edges suffer from compression.
        uint32_t tolerance;
        size_t markerAt;       // a header byte that proves what the file is
        uint8_t marker;
    } cases[] = {
        {"p1.pcx", "ppmtopcx -planes=1 bw.ppm > p1.pcx", IMAGE_PCX, 8, ExpectedBlackWhite, 0, 3, 1},
        {"p4.pcx", "ppmtopcx -planes=4 in.ppm > p4.pcx", IMAGE_PCX, 8, Expected, 0, 65, 4},
        {"p8.pcx", "convert in.ppm -type palette PCX:p8.pcx", IMAGE_PCX, 8, Expected, 0, 3, 8},
        {"p24.pcx", "convert in.ppm -type truecolor PCX:p24.pcx", IMAGE_PCX, 32, Expected, 0, 65, 3},
        {"i.gif", "convert in.ppm -interlace GIF GIF:i.gif", IMAGE_GIF, 8, Expected, 0, 0, 'G'},
        {"p.jpg", "convert in.ppm -interlace JPEG -quality 95 JPG:p.jpg", IMAGE_JPG, 32, Expected, 48, 0, 0xFF},
        {"r.bmp", "convert in.ppm -type palette -compress RLE BMP3:r.bmp", IMAGE_BMP, 8, Expected, 0, 30, 1},
        {"d.dib", "convert in.ppm -type palette -compress none DIB:d.dib", IMAGE_DIB, 8, Expected, 0, 14, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(Shell(c.command), 0);
        const std::string bytes = ReadFile(c.file);
        ASSERT_GT(bytes.size(), c.markerAt);
        // Proves that the tool wrote the layout the case is meant to cover. If ppmtopcx chose
        // another plane count for p4.pcx, byte 65 would not be 4, and the decoder for four planes
        // would go untested even though the colours matched.
        EXPECT_EQ(uint8_t(bytes[c.markerAt]), c.marker);
        // Foreign bytes on both sides show that the loader keeps to the stretch: one that ignored
        // the offset would meet x where the header should be, and the stretch ends 77 bytes before
        // the file does.
        const std::string padded = std::string(1000, 'x') + bytes + std::string(77, 'y');
        WriteFile("package.bin", padded);
        for (auto [path, offset] : {std::pair<std::string, int32_t>{c.file, 0}, {"package.bin", 1000}}) {
            Bitplane bp{};
            const std::vector<uint32_t> rgb = Decode(path, offset, int32_t(bytes.size()), c.type, bp);
            // 16 x 8 pixels. This has to stop the test on failure, since the loop below indexes
            // the list.
            ASSERT_EQ(rgb.size(), 128u) << path << ": " << GRAPH_LastLoadFailure();
            EXPECT_EQ(bp.bitsPerPixel, c.bitsPerPixel);
            // A palette must be there exactly when the pixels are 8-bit indices.
            EXPECT_EQ(bp.palette != nullptr, c.bitsPerPixel == 8);
            for (int32_t y = 0; y < 8; ++y)
                for (int32_t x = 0; x < 16; ++x)
                    ASSERT_LE(Distance(rgb[size_t(y * 16 + x)], c.colour(x, y)), c.tolerance)
                        << path << " at " << x << "," << y;
            // Decode frees its own copy only; the loaded image is left to the caller.
            GRAPH_FreeBitplane(&bp);
        }
    }
    // The interlaced and progressive flags are set, so those decoders really ran.
    const std::string gif = ReadFile("i.gif"), jpg = ReadFile("p.jpg");
    // The start of the image block: its marker, position 0,0, width 16 and height 8, each low byte
    // first. The length 9 is given because the text holds zero bytes, which would otherwise end it
    // at once.
    EXPECT_NE(gif.find(std::string("\x2C\0\0\0\0\x10\0\x08\0", 9)), std::string::npos);
    // The byte right after those nine holds the flags, and 0x40 is the interlace bit.
    EXPECT_NE(uint8_t(gif[gif.find(std::string("\x2C\0\0\0\0\x10\0\x08\0", 9)) + 9]) & 0x40, 0);
    // FF C2 is the marker that starts a progressive frame.
    EXPECT_NE(jpg.find("\xFF\xC2"), std::string::npos);
}

// The table maps a file name to a part of the expected failure text. A listed file that starts to
// decode fails the test just as an unlisted one that stops decoding does.
TEST(Decode, RealWorldCorpusDecodesOrIsRefusedForANamedReason) {
    const fs::path root = SHARED_IMAGES_DIR;
    if (!fs::is_directory(root)) GTEST_SKIP() << "no shared image corpus at " << root;
    // Everything not listed here must decode.
    const std::map<std::string, std::string> refused = {
        {"01r_00.pcx", "PCX rows shorter than the image"},
        {"bmp/b/badbitcount.bmp", "Unknown pixel format"},
        {"bmp/b/badwidth.bmp", "empty image"},
        {"bmp/b/pal8badindex.bmp", "color out of the palette"},
        {"bmp/b/reallybig.bmp", "image too large"},
        {"bmp/b/shortfile.bmp", "truncated pixel data"},
        {"bmp/g/rgb32bf.bmp", "Unknown pixel format"},
        {"bmp/q/pal8os2v2-16.bmp", "bad dimensions"},
        {"bmp/q/rgb16-231.bmp", "Unknown pixel format"},
        {"bmp/q/rgb24jpeg.bmp", "0-bpp BMP images are not supported"},
        {"bmp/q/rgb24png.bmp", "0-bpp BMP images are not supported"},
        {"bmp/q/rgb32-111110.bmp", "Unknown pixel format"},
        {"bmp/q/rgb32h52.bmp", "Unknown pixel format"},
        {"bmp/q/rgba32.bmp", "Unknown pixel format"},
        {"bmp/q/rgba32h56.bmp", "Unknown pixel format"},
        {"decompression_bomb.gif", "image too large"},
        {"issue_2811.gif", "damaged GIF image data"},  // a 11-bit minimum code size
        {"l2rgb_read.bmp", "image too large"},
        {"mmap_error.bmp", "color out of the palette"},
        {"ossfuzz-4836216264589312.pcx", "not a PCX file"},
        {"truncated_jpeg.jpg", "truncated JPEG"},
        {"ultrahdr.jpg", "truncated JPEG"},
        {"zero_width.gif", "empty image"},
    };
    int32_t decoded = 0, seen = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        // The generic form has forward slashes on Windows too, so it matches keys such as
        // bmp/b/badwidth.bmp.
        const std::string name = fs::relative(entry.path(), root).generic_string();
        const int32_t type = ImageTypeOfName(name.c_str());
        // Files whose names are not those of images are passed over before counting, so they don't
        // affect the totals below.
        if (type == IMAGE_NONE) continue;
        ++seen;
        Bitplane bp{};
        const int32_t ok = GRAPH_LoadBitplane(entry.path().string().c_str(), 0, int32_t(entry.file_size()), &bp, type);
        const auto why = refused.find(name);
        if (why == refused.end()) {
            EXPECT_EQ(ok, 1) << name << ": " << GRAPH_LastLoadFailure();
            EXPECT_GT(bp.width, 0);
            // No side of an accepted image may pass the loader's limit; here the width is held to
            // 8192.
            EXPECT_LE(bp.width, 8192);
            EXPECT_TRUE(bp.bitsPerPixel == 8 || bp.bitsPerPixel == 32) << name;
            decoded += ok;
        } else {
            EXPECT_EQ(ok, 0) << name;
            if (!ok) {
                // Searches for a part of the message, so the loader may add details around it.
                EXPECT_NE(std::string(GRAPH_LastLoadFailure()).find(why->second), std::string::npos)
                    << name << ": " << GRAPH_LastLoadFailure();
            }
            // A refusal must not leave pixels behind.
            EXPECT_EQ(bp.pixels, nullptr);
        }
        GRAPH_FreeBitplane(&bp);
    }
    // A fixed count, so that a missing or added corpus file is noticed and doesn't quietly change
    // the coverage.
    EXPECT_EQ(seen, 171);
    // With 23 names in the table this expects 148. A name in the table with no file behind it also
    // breaks the equation, so stale entries show up.
    EXPECT_EQ(decoded, seen - int32_t(refused.size()));
}

// Each input breaks one rule of its format or of the requested stretch, and the expected reason
// tells which check caught it. The headers are built by hand so that they can claim sizes no real
// file would back.
TEST(Decode, HostileInputIsRefusedBeforeAnyDecoderRuns) {
    TempDir dir;
    // Low byte first, as these formats store numbers: 32767 becomes FF 7F.
    auto le16 = [](uint32_t v) { return std::string{char(v), char(v >> 8)}; };
    // Low half first, then high half: 1000 becomes E8 03 00 00.
    auto le32 = [&](uint32_t v) { return le16(v) + le16(v >> 16); };
    // A 14-byte file header and a 40-byte picture header claim 100000 x 10 pixels of 24 bits,
    // 3,000,000 bytes of rows, with 200 bytes behind them. The size limit must refuse it before
    // anything is allocated for that claim.
    const std::string bmpHuge = "BM" + le32(1000) + le32(0) + le32(54) + le32(40) + le32(100000) + le32(10) +
                                le16(1) + le16(24) + std::string(24, '\0') + std::string(200, '\0');
    // As a signed number this height is -2^31, whose positive counterpart doesn't fit into 32
    // bits, so simply negating it to get a row count would overflow.
    const std::string bmpTall = "BM" + le32(1000) + le32(0) + le32(54) + le32(40) + le32(10) + le32(0x80000000u) +
                                le16(1) + le16(24) + std::string(224, '\0');
    std::string pcxHuge(200, '\0');
    pcxHuge[0] = 0x0A, pcxHuge[1] = 5, pcxHuge[2] = 1, pcxHuge[3] = 8, pcxHuge[65] = 1;
    // PCX stores the last column and row, counted from 0, so 32767 means 32768 pixels each way.
    pcxHuge.replace(8, 4, le16(32767) + le16(32767));
    pcxHuge.replace(66, 2, le16(32768));
    // The image itself is a single pixel; only the screen around it is huge.
    const std::string gifScreen = "GIF89a" + le16(65535) + le16(65535) + std::string("\0\0\0", 3) +
                                  std::string("\x2C\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0\x3B", 16);
    // The reverse case: a screen of one pixel with a huge image on it. Together the two show that
    // checking either size alone is not enough.
    const std::string gifFrame = "GIF89a" + le16(1) + le16(1) + std::string("\0\0\0", 3) + "\x2C" + le32(0) +
                                 le16(40000) + le16(40000) + std::string("\0\x02\x02\x44\x01\0\x3B", 7);
    // A small image placed far out on a small screen: the screen it comes back on is huge.
    const std::string gifFarOut = "GIF89a" + le16(100) + le16(100) + std::string("\0\0\0", 3) + "\x2C" + le16(8000) +
                                  le16(0) + le16(500) + le16(1) + std::string("\0\x02\x02\x44\x01\0\x3B", 7);
    // A complete 128-byte header for a 16x16 picture, so the refusal must come from the rows and
    // not from the header.
    std::string pcxCut(128, '\0');
    pcxCut[0] = 0x0A, pcxCut[1] = 5, pcxCut[2] = 1, pcxCut[3] = 8, pcxCut[65] = 1;
    pcxCut.replace(8, 4, le16(15) + le16(15));
    pcxCut.replace(66, 2, le16(16));
    // C5 has its top two bits set and so repeats the next byte, here 5 times; the two 07 bytes
    // stand for one pixel each.
    pcxCut += std::string("\xC5\x01\x07\x07", 4);  // 7 of 256 pixels
    // The data block announces 5 bytes, but the file ends after 2.
    const std::string gifCut = "GIF89a" + le16(1) + le16(1) + std::string("\0\0\0", 3) +
                               std::string("\x2C\0\0\0\0\x01\0\x01\0\0\x02\x05\x44\x01", 14);
    // Found by fuzzing: LZW codes that run ahead of the table corrupt the decoder's heap.
    const std::string gifBadCodes("\x47\x49\x46\x38\x37\x61\x00\x00\x00\x00\x00\x00\x00\x2C\x0C\x2D\xBA\xBA\x0A\x00\x00\x01\x00\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x45\x00\x00\x4F\x4F\x4F\x4F\x4F\x4F\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\x4F\x4F\x4F\x4F\x4F\x4F\x4F\x4F\x00\x00\x00\x26\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 119);
    // Found by fuzzing: a line length past 32767 makes the decoder ask for a negative-sized buffer.
    const std::string pcxLongLines("\x0A\x05\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x64\x00\x64\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x9F\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x04\x02\xC4\x00\x01\x00\x01\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x80\x00\x80\x00\x00\x00\x00\x00", 130);
    // The picture is only 32x32, so the size limit lets it through and the line length must be
    // caught by itself: 0xcc20 is 52256, which read as a signed 16-bit number would be -13280.
    std::string pcxLongLines8(200, '\0');
    pcxLongLines8[0] = 0x0A, pcxLongLines8[1] = 5, pcxLongLines8[2] = 1, pcxLongLines8[3] = 8, pcxLongLines8[65] = 1;
    pcxLongLines8.replace(8, 4, le16(31) + le16(31));
    pcxLongLines8.replace(66, 2, le16(0xcc20));
    // Found by fuzzing: a JPEG start the JPEG decoder does not take, with "<svg" before any
    // zero byte, once went to a vector decoder, which leaks on it. Only the JPEG decoder
    // may refuse it.
    const std::string jpgAsSvg = std::string("\xFF\xD8<svg ", 7) +
                                 std::string("\xFF\xC0\0\x0B\x08\0\x10\0\x10\x01\x01\x11\0\xFF\xDA\0\x08\x01\x01\0\0\x3F\0", 23) +
                                 std::string(100, '\x55') + "\xFF\xD9";
    // The frame header follows the start marker directly and gives 65535 for both sides.
    const std::string jpgHuge = std::string("\xFF\xD8\xFF\xC0\0\x11\x08\xFF\xFF\xFF\xFF", 11) + std::string(20, '\0');
    // Has a frame and a scan but no FF D9 end marker. The input above does have one, so it gets
    // past the check for truncation and reaches the decoder.
    const std::string jpgCut = std::string("\xFF\xD8\xFF\xC0\0\x0B\x08\0\x10\0\x10\x01\x01\x11\0\xFF\xDA\0\x08\x01\x01\0\0\x3F\0", 25) +
                               std::string(100, '\x55');
    struct Case {
        const char* what;
        std::string bytes;
        int32_t type, offset, size;  // size -1: the whole file
        // Part of the expected message. It also fixes the order of checks: the BMP cut to 60 bytes
        // is both too large and too short, and the size must be named first.
        const char* reason;
    } cases[] = {
        {"BMP 100000 wide", bmpHuge, IMAGE_BMP, 0, -1, "image too large"},
        {"BMP 2^31 tall", bmpTall, IMAGE_BMP, 0, -1, "image too large"},
        {"PCX 32768 square", pcxHuge, IMAGE_PCX, 0, -1, "image too large"},
        {"PCX line length 0xc402", pcxLongLines, IMAGE_PCX, 0, -1, "PCX line length out of range"},
        {"PCX 8-bit line length 0xcc20", pcxLongLines8, IMAGE_PCX, 0, -1, "PCX line length out of range"},
        {"GIF screen 65535 square", gifScreen, IMAGE_GIF, 0, -1, "image too large"},
        {"GIF frame 40000 square", gifFrame, IMAGE_GIF, 0, -1, "image too large"},
        {"GIF cut inside its image", gifCut, IMAGE_GIF, 0, -1, "truncated GIF"},
        {"GIF image 8000 pixels out", gifFarOut, IMAGE_GIF, 0, -1, "image too large"},
        {"PCX cut in its rows", pcxCut, IMAGE_PCX, 0, -1, "truncated PCX data"},
        {"GIF with codes past its table", gifBadCodes, IMAGE_GIF, 0, -1, "damaged GIF image data"},
        {"JPG 65535 square", jpgHuge, IMAGE_JPG, 0, -1, "image too large"},
        {"JPG the JPEG decoder does not take", jpgAsSvg, IMAGE_JPG, 0, -1, "Quantization table"},
        {"JPG cut before its end", jpgCut, IMAGE_JPG, 0, -1, "truncated JPEG"},
        {"BMP cut in its rows", bmpHuge.substr(0, 60), IMAGE_BMP, 0, -1, "image too large"},
        {"text as BMP", "hello, I am text", IMAGE_BMP, 0, -1, "not a BMP file"},
        {"text as DIB", "hello, I am text", IMAGE_DIB, 0, -1, "not a DIB"},
        {"text as PCX", std::string(300, 'p'), IMAGE_PCX, 0, -1, "not a PCX file"},
        {"text as GIF", "hello, I am text", IMAGE_GIF, 0, -1, "not a GIF file"},
        {"text as JPG", "hello, I am text", IMAGE_JPG, 0, -1, "not a JPEG file"},
        {"zero-size stretch", gifScreen, IMAGE_GIF, 0, 0, "empty stretch"},
        {"negative size", gifScreen, IMAGE_GIF, 0, -5, "empty stretch"},
        {"negative offset", gifScreen, IMAGE_GIF, -1, 10, "empty stretch"},
        {"stretch past the end", gifScreen, IMAGE_GIF, 10, 1000, "stretch outside the file"},
        {"offset past the end", gifScreen, IMAGE_GIF, 5000, 10, "stretch outside the file"},
        {"no type", gifScreen, IMAGE_NONE, 0, -1, "unknown image type"},
        {"type out of range", gifScreen, 5, 0, -1, "unknown image type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("hostile.bin", c.bytes);
        Bitplane bp{};
        // Only -1 means the whole file. Other values, -5 and 0 among them, go to the loader
        // unchanged, as refusing them is what those cases test.
        const int32_t size = c.size == -1 ? int32_t(c.bytes.size()) : c.size;
        // Failures here are not fatal, so one wrong case doesn't hide those after it.
        EXPECT_EQ(GRAPH_LoadBitplane("hostile.bin", c.offset, size, &bp, c.type), 0);
        EXPECT_NE(std::string(GRAPH_LastLoadFailure()).find(c.reason), std::string::npos) << GRAPH_LastLoadFailure();
        EXPECT_EQ(bp.pixels, nullptr);
    }
    Bitplane bp{};
    // A missing file, a folder and a null path must also end in an ordinary refusal.
    EXPECT_EQ(GRAPH_LoadBitplane("missing.gif", 0, 10, &bp, IMAGE_GIF), 0);
    fs::create_directory("dir.gif");
    EXPECT_EQ(GRAPH_LoadBitplane("dir.gif", 0, 10, &bp, IMAGE_GIF), 0);
    EXPECT_EQ(GRAPH_LoadBitplane(nullptr, 0, 10, &bp, IMAGE_GIF), 0);
}

// Images of a package that has not changed for a while are served from one read ahead;
// the package rewritten in place, replaced by another file of the same name, or found
// in another folder of the same name, is read again, as a start must see the package
// that is there now. Each named by a relative and by an absolute path.
TEST(Decode, APackageIsReadAheadOnceAndReadAgainWhenChangedOrReplaced) {
    // Windows' file times are too coarse to trust what was read ahead: each stretch is
    // read. An open file cannot be replaced there, so only a rewrite in place can happen.
    const int32_t kReadsForTwoStretches = kOnWindows ? 2 : 1;
    // Takes the first entries of the table of changes, so the rewrite in place must stay first
    // there.
    const size_t kPossibleChanges = kOnWindows ? 1 : 3;
    TempDir dir;
    // Three images alike but for their colour, so they have the same size and can stand in for
    // each other at the same offset.
    std::map<uint32_t, std::string> bmp;
    for (uint32_t rgb : {0xFF0000u, 0x00FF00u, 0x0000FFu}) {
        WriteSolidBmp("solid.bmp", 3, 2, rgb);
        bmp[rgb] = ReadFile("solid.bmp");
    }
    // Serves both as the length of one image and as the offset of the second one in the package.
    const int32_t size = int32_t(bmp[0xFF0000].size());
    // As long as the package it replaces, so the file size alone cannot give the change away.
    const std::string blueTwice = bmp[0x0000FF] + bmp[0x0000FF];
    struct Change {
        const char* what;
        std::function<void(const std::string&)> apply;
    };
    const Change changes[] = {
        {"rewritten in place",
         [&](const std::string& path) {
             // Opening for both input and output keeps the old content; output alone would empty
             // the file. Only the second image is overwritten, and the stream closes when the
             // lambda returns, before the next load.
             std::fstream rewrite(path, std::ios::binary | std::ios::in | std::ios::out);
             rewrite.seekp(size);
             rewrite << bmp[0x0000FF];
         }},
        {"replaced by another file",
         [&](const std::string& path) {
             WriteFile("other.bin", blueTwice);
             // Puts a different file under the old name, while the file read before no longer has
             // that name.
             fs::rename("other.bin", path);
         }},
        {"its folder replaced",
         [&](const std::string& path) {
             const fs::path folder = fs::path(path).parent_path();
             // The old package lives on under another path. WriteFile then has to create the
             // folder again, as it does for the first packages.
             fs::rename(folder, folder.string() + ".old");
             WriteFile(path, blueTwice);
         }},
    };
    // Points into the table of changes, which must therefore outlive this list.
    std::vector<std::pair<std::string, const Change*>> cases;
    // Each change gets a folder of its own under both bases, so one case cannot disturb another:
    // six packages, or two on Windows.
    for (size_t c = 0; c < kPossibleChanges; ++c)
        for (const fs::path& base : {fs::path("rel"), dir.path() / "abs"})
            cases.push_back({(base / changes[c].what / "pack.bin").string(), &changes[c]});
    // All packages are written before the single wait, so the test sleeps once and not once per
    // case.
    for (const auto& [path, change] : cases) WriteFile(path, bmp[0xFF0000] + bmp[0x00FF00]);
    // Their last change must lie well in the past for the read ahead to be trusted.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    for (const auto& [path, change] : cases) {
        SCOPED_TRACE(path);
        // A lambda cannot capture a structured binding before C++20, so the path gets an ordinary
        // name.
        const auto& file = path;
        // Gives the last of the 3 x 2 pixels, or 0xDEAD, which is none of the three colours, when
        // the load fails or the size is wrong.
        auto colourAt = [&](int32_t offset) {
            Bitplane bp{};
            const std::vector<uint32_t> rgb = Decode(file, offset, size, IMAGE_BMP, bp);
            GRAPH_FreeBitplane(&bp);
            return rgb.size() == 6 ? rgb[5] : 0xDEADu;
        };
        // The counter runs on across loads, so only its growth from here is compared.
        const int32_t reads = GRAPH_FileReadCount();
        EXPECT_EQ(colourAt(0), 0xFF0000u);
        EXPECT_EQ(colourAt(size), 0x00FF00u);
        EXPECT_EQ(GRAPH_FileReadCount(), reads + kReadsForTwoStretches);
        change->apply(path);
        // Asks for the stretch that was green a moment ago. Stale bytes from the read ahead would
        // still give 0x00FF00.
        EXPECT_EQ(colourAt(size), 0x0000FFu);
    }
}

// A slow device may hand a read fewer bytes than asked for: the rest is asked for again.
TEST(Decode, ShortReadsAreReadAgainUntilTheStretchIsWhole) {
    TempDir dir;
    WriteSolidBmp("solid.bmp", 16, 8, 0x00FF00);
    const std::string bmp = ReadFile("solid.bmp");
    const int32_t size = int32_t(bmp.size());
    WriteFile("pack.bin", std::string(100, 'x') + bmp);
    // Set only after the fixtures are written. Seven bytes don't even cover the 14-byte BMP file
    // header, so the load needs many reads, each going on where the last one stopped, starting
    // from offset 100.
    LimitReadsForTesting(7);
    Bitplane bp{};
    const std::vector<uint32_t> alone = Decode("pack.bin", 100, size, IMAGE_BMP, bp);
    GRAPH_FreeBitplane(&bp);
    // Put back before the check, so the limit cannot reach into later tests.
    LimitReadsForTesting(0);
    EXPECT_EQ(alone, std::vector<uint32_t>(16 * 8, 0x00FF00u)) << GRAPH_LastLoadFailure();
}

// The direct path to a display depth must agree byte for byte with loading and then converting,
// refusals included.
TEST(Decode, LoadingForTheDisplayGivesThePixelsOfLoadingThenConverting) {
    std::vector<fs::path> files;
    for (const fs::path& root : {fs::path(SHARED_IMAGES_DIR), fs::path(GAME_ART_DIR)}) {
        // Either folder may be absent; the test is skipped only when neither has images.
        if (!fs::is_directory(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file() && ImageTypeOfName(entry.path().string().c_str()) != IMAGE_NONE)
                files.push_back(entry.path());
    }
    if (files.empty()) GTEST_SKIP() << "no images at " << SHARED_IMAGES_DIR;
    int32_t compared = 0;
    for (const fs::path& file : files) {
        const int32_t type = ImageTypeOfName(file.string().c_str()), size = int32_t(fs::file_size(file));
        for (int32_t depth : {16, 32}) {
            SCOPED_TRACE(file.string() + " at " + std::to_string(depth));
            Bitplane converted{}, direct{};
            const int32_t loaded = GRAPH_LoadBitplane(file.string().c_str(), 0, size, &converted, type);
            // Copied into a string now, because the next load may change the stored message.
            const std::string refusal = loaded ? "" : GRAPH_LastLoadFailure();
            // Both ways must accept or refuse the same files.
            ASSERT_EQ(GRAPH_LoadDisplayBitplane(file.string().c_str(), 0, size, &direct, type, depth), loaded);
            if (!loaded) {
                EXPECT_EQ(GRAPH_LastLoadFailure(), refusal);
                continue;
            }
            GRAPH_ConvertColorType(&converted, depth);
            ASSERT_EQ(direct.bitsPerPixel, depth);
            ASSERT_EQ(direct.width, converted.width);
            ASSERT_EQ(direct.height, converted.height);
            // Sizes and pitch must match before the buffers are compared, or memcmp could read
            // past the shorter one. The comparison covers whole rows, padding included.
            ASSERT_EQ(direct.pitch, converted.pitch);
            // Pixels of 16 or 32 bits carry their own colour, so no palette may remain.
            EXPECT_EQ(direct.palette, nullptr);
            EXPECT_EQ(std::memcmp(direct.pixels, converted.pixels, size_t(direct.pitch) * size_t(direct.height)), 0);
            GRAPH_FreeBitplane(&converted);
            GRAPH_FreeBitplane(&direct);
            ++compared;
        }
    }
    // Guards against passing with hardly anything compared. Each image counts once per depth; the
    // 148 decodable files of the shared corpus alone give 296.
    EXPECT_GT(compared, 200);
}

TEST(Decode, AGifSmallerThanItsScreenIsSurroundedByItsTransparentIndexElseItsBackground) {
    TempDir dir;
    auto le16 = [](uint32_t v) { return std::string{char(v & 255), char(v >> 8 & 255)}; };
    // A 4 x 2 screen of four colours, background index 2; a 2 x 2 image of index 1 at 0,0.
    struct Case {
        int32_t transparent;  // -1: no transparent index
        // The index expected in the two columns the image doesn't cover. In the last two cases the
        // transparent index wins over background 2.
        uint8_t surround;
    } cases[] = {{-1, 2}, {0, 0}, {3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transparent);
        // Flag byte 0x81 announces a colour table of 2^(1+1) = 4 entries, and the 2 after it is
        // the background. The zero byte is added separately because a plain literal would end
        // there.
        std::string gif = "GIF89a" + le16(4) + le16(2) + "\x81\x02" + std::string(1, '\0') +
                          std::string("\0\0\0\xFF\0\0\0\xFF\0\0\0\xFF", 12);
        // Only this extra block declares a transparent index, so case -1 leaves it out altogether.
        if (c.transparent >= 0)
            gif += std::string("\x21\xF9\x04\x01\0\0", 6) + char(c.transparent) + std::string(1, '\0');
        // LZW of minimum code size 2: clear, 1, four times over, then the end code.
        gif += "\x2C" + le16(0) + le16(0) + le16(2) + le16(2) + std::string("\0\x02\x04\x0C\xC3\x30\x05\0\x3B", 10);
        WriteFile("s.gif", gif);
        Bitplane bp{};
        ASSERT_EQ(GRAPH_LoadBitplane("s.gif", 0, int32_t(gif.size()), &bp, IMAGE_GIF), 1) << GRAPH_LastLoadFailure();
        // The loaded picture has the size of the screen, 4 x 2, and not that of the 2 x 2 image on
        // it.
        ASSERT_EQ(bp.width, 4);
        ASSERT_EQ(bp.height, 2);
        ASSERT_EQ(bp.bitsPerPixel, 8);
        const std::vector<uint8_t> expected = {1, 1, c.surround, c.surround, 1, 1, c.surround, c.surround};
        std::vector<uint8_t> pixels;
        // Read row by row through the pitch, as rows may be padded beyond their 4 pixels.
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 4; ++x) pixels.push_back(bp.pixels[y * bp.pitch + x]);
        EXPECT_EQ(pixels, expected);
        GRAPH_FreeBitplane(&bp);
    }
}
