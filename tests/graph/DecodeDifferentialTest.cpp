// Our decoders against independent readers, on files other programs write at test time
// from a real photograph shipped by the system's packages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "archive/Archive.h"
#include "platform/graph/GraphTesting.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Builds many PCX, GIF, JPEG and BMP files in a temporary folder with command-line tools, then
// decodes each one twice and compares the results. A table of recipes drives it: a shell command
// makes the file, a reference script dumps its pixels to ref.bin, and GRAPH_LoadBitplane loads the
// same file. ReadReference and ReadOurs bring both sides to one Pixels form, so colours can be
// compared whatever the depth, and palette indices too where both sides keep them. The source
// pictures must exist before the recipes run, because the recipes read them by relative name.
constexpr char kPicture[] = "/usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg";
constexpr char kPython[] = "/usr/bin/python3";

// The parentheses put pipes and && chains into one subshell, so the outer redirection silences all
// of them and not just the last command. Redirections inside the command still win, so "> bw.pbm"
// gets its data. Zero means success; for a pipeline it is the status of the last command.
int Shell(const std::string& command) { return std::system(("(" + command + ") >/dev/null 2>&1").c_str()); }

// What a reader saw: palette indices with their palette, or colours.
struct Pixels {
    // A width of 0 doubles as the mark of an unreadable reference, which the caller checks for.
    int32_t width = 0, height = 0;
    bool indexed = false;
    std::string palette;             // 768 bytes, red, green, blue
    std::vector<uint8_t> indices;    // indexed only
    std::vector<uint32_t> rgb;       // 0xRRGGBB, always
};

// Parses one text line, "mode width height", followed by raw bytes: for mode P a 768-byte palette
// and one byte per pixel, otherwise three bytes per pixel. An indexed 45x37 picture so needs 768 +
// 1665 bytes after the line. An empty or short file gives width 0.
Pixels ReadReference(const std::string& path) {
    const std::string bytes = ReadFile(path);
    Pixels p;
    std::istringstream head(bytes.substr(0, bytes.find('\n')));
    std::string mode;
    head >> mode >> p.width >> p.height;
    // Without a newline find gives npos, and adding 1 wraps to 0, so the position stays inside the
    // string.
    size_t at = bytes.find('\n') + 1;
    const size_t count = size_t(p.width) * size_t(p.height);
    p.indexed = mode == "P";
    if (p.indexed) {
        p.palette = bytes.substr(at, 768);
        at += 768;
    }
    // Checked before the loop, which indexes the bytes without further bounds checks.
    if (bytes.size() < at + count * (p.indexed ? 1 : 3)) return Pixels{};
    for (size_t i = 0; i < count; ++i) {
        if (p.indexed) {
            const uint8_t index = uint8_t(bytes[at + i]);
            p.indices.push_back(index);
            // Read as unsigned bytes, since a plain char above 127 could be negative and spill
            // sign bits into the other channels. Index 2 takes its colour from palette bytes 6, 7
            // and 8.
            const auto* e = reinterpret_cast<const uint8_t*>(p.palette.data()) + 3 * index;
            p.rgb.push_back(uint32_t(e[0]) << 16 | uint32_t(e[1]) << 8 | e[2]);
        } else {
            const auto* e = reinterpret_cast<const uint8_t*>(bytes.data()) + at + 3 * i;
            p.rgb.push_back(uint32_t(e[0]) << 16 | uint32_t(e[1]) << 8 | e[2]);
        }
    }
    return p;
}

Pixels ReadOurs(const Bitplane& bp) {
    Pixels p;
    p.width = bp.width;
    p.height = bp.height;
    p.indexed = bp.bitsPerPixel == 8;
    for (int32_t y = 0; y < bp.height; ++y)
        for (int32_t x = 0; x < bp.width; ++x) {
            // Rows lie pitch bytes apart, which may be more than the width needs, so the row start
            // is never worked out from the width.
            const uint8_t* row = bp.pixels + size_t(y) * size_t(bp.pitch);
            if (p.indexed) {
                // The loaded palette has blue first and the reference palette red first, so the
                // order is turned round here to give the same 0xRRGGBB.
                const uint8_t* e = bp.palette + 3 * row[x];  // blue, green, red
                p.indices.push_back(row[x]);
                p.rgb.push_back(uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0]);
            } else {
                // The top byte of a 32-bit pixel is no colour and the reference has none:
                // 0xFF123456 becomes 0x123456.
                p.rgb.push_back(reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF);
            }
        }
    return p;
}

// The statement ends up inside double quotes in the shell, so it may use single quotes only.
std::string Pillow(const std::string& statement) {
    return std::string(kPython) + " -c \"from PIL import Image; im = Image.open('base.ppm'); " + statement + "\"";
}

}  // namespace

TEST(DecodeDifferential, FilesFromOtherProgramsDecodeLikeIndependentReaders) {
    // A missing tool skips the test instead of failing it, as it says nothing about the decoders.
    for (const char* tool : {"convert", "ppmtopcx", "pcxtoppm", "pamtogif", "pnmtojpeg", "ppmtobmp", "pnmquant"})
        if (Shell(std::string("command -v ") + tool) != 0) GTEST_SKIP() << "needs " << tool;
    if (!fs::exists(kPicture) || Shell(std::string(kPython) + " -c 'import PIL'") != 0)
        GTEST_SKIP() << "needs Pillow and the sample photograph";
    TempDir dir;
    // Odd sides, so that packed rows end inside a byte.
    ASSERT_EQ(Shell(std::string("convert ") + kPicture + " -resize '45x37!' base.ppm"), 0);
    // Thresholding leaves two levels, so pamtopnm can write a true one-bit PBM.
    ASSERT_EQ(Shell("ppmtopgm base.ppm | pamthreshold | pamtopnm > bw.pbm"), 0);
    // Sixteen and four colours are what the four-plane and two-plane PCX layouts can hold: 2^4 and
    // 2^2.
    ASSERT_EQ(Shell("pnmquant 16 base.ppm > q16.ppm && pnmquant 4 base.ppm > q4.ppm"), 0);
    // A GIF holds at most 256 colours, so pamtogif needs a reduced picture.
    ASSERT_EQ(Shell("pnmquant 256 base.ppm > q256.ppm"), 0);
    // The recipes keep pointers into this string, so it must outlive the table. It also serves as
    // a printf format and must hold exactly one %s.
    const std::string pcxToPpm = "pcxtoppm %s > ref.ppm";
    struct Recipe {
        const char* file;
        std::string make;
        int32_t type;
        const char* netpbmReader;  // writes ref.ppm from %s; null: Pillow reads the file itself
        bool indexed;              // our decoder keeps palette indices
    } recipes[] = {
        // PCX: every layout, black and white at a width that ends inside a byte.
        {"bw.pcx", "ppmtopcx bw.pbm > bw.pcx", IMAGE_PCX, nullptr, true},
        {"v2.pcx", Pillow("im.convert('1').save('v2.pcx')"), IMAGE_PCX, nullptr, true},
        {"planes2.pcx", "ppmtopcx -planes=2 q4.ppm > planes2.pcx", IMAGE_PCX, nullptr, true},
        {"planes4.pcx", "ppmtopcx -planes=4 q16.ppm > planes4.pcx", IMAGE_PCX, nullptr, true},
        {"packed2.pcx", "ppmtopcx -packed q4.ppm > packed2.pcx", IMAGE_PCX, pcxToPpm.c_str(), true},
        {"packed4.pcx", "ppmtopcx -packed q16.ppm > packed4.pcx", IMAGE_PCX, pcxToPpm.c_str(), true},
        {"eight.pcx", "ppmtopcx -8bit q16.ppm > eight.pcx", IMAGE_PCX, nullptr, true},
        {"palette.pcx", "convert base.ppm -type palette PCX:palette.pcx", IMAGE_PCX, nullptr, true},
        {"grey.pcx", Pillow("im.convert('L').save('grey.pcx')"), IMAGE_PCX, nullptr, true},
        {"quantized.pcx", Pillow("im.quantize(200).save('quantized.pcx')"), IMAGE_PCX, nullptr, true},
        {"rgb.pcx", "convert base.ppm -type truecolor PCX:rgb.pcx", IMAGE_PCX, nullptr, false},
        {"rgb24.pcx", "ppmtopcx -24bit base.ppm > rgb24.pcx", IMAGE_PCX, nullptr, false},
        {"rgbpil.pcx", Pillow("im.save('rgbpil.pcx')"), IMAGE_PCX, nullptr, false},
        // GIF: plain, interlaced down to 2 rows, an image inside a larger screen.
        {"plain.gif", "convert base.ppm GIF:plain.gif", IMAGE_GIF, nullptr, true},
        {"interlaced.gif", "convert base.ppm -interlace GIF GIF:interlaced.gif", IMAGE_GIF, nullptr, true},
        {"rows2.gif", "convert base.ppm -resize '45x2!' -interlace GIF GIF:rows2.gif", IMAGE_GIF, nullptr, true},
        {"rows3.gif", "convert base.ppm -resize '45x3!' -interlace GIF GIF:rows3.gif", IMAGE_GIF, nullptr, true},
        {"rows4.gif", "convert base.ppm -resize '45x4!' -interlace GIF GIF:rows4.gif", IMAGE_GIF, nullptr, true},
        {"cropped.gif", "convert base.ppm -crop 20x15+10+7 GIF:cropped.gif", IMAGE_GIF, nullptr, true},
        {"croppedkey.gif",
         "convert base.ppm -crop 20x15+10+7 -transparent \"$(convert base.ppm -format '%[pixel:p{14,10}]' info:)\" "
         "GIF:croppedkey.gif",
         IMAGE_GIF, nullptr, true},
        {"netpbm.gif", "pamtogif q256.ppm > netpbm.gif", IMAGE_GIF, nullptr, true},
        {"netpbmi.gif", "pamtogif -interlace q16.ppm > netpbmi.gif", IMAGE_GIF, nullptr, true},
        {"pillow.gif", Pillow("im.quantize(100).save('pillow.gif')"), IMAGE_GIF, nullptr, true},
        // JPEG: baseline, progressive, unsubsampled, grey, and inks (CMYK, YCCK).
        {"baseline.jpg", "convert base.ppm -quality 90 JPG:baseline.jpg", IMAGE_JPG, nullptr, false},
        {"progressive.jpg", "convert base.ppm -interlace JPEG JPG:progressive.jpg", IMAGE_JPG, nullptr, false},
        {"full.jpg", "convert base.ppm -sampling-factor 1x1 JPG:full.jpg", IMAGE_JPG, nullptr, false},
        {"grey.jpg", "convert base.ppm -colorspace Gray JPG:grey.jpg", IMAGE_JPG, nullptr, false},
        {"netpbm.jpg", "pnmtojpeg base.ppm > netpbm.jpg", IMAGE_JPG, nullptr, false},
        {"pillow.jpg", Pillow("im.save('pillow.jpg', quality=80, subsampling=1)"), IMAGE_JPG, nullptr, false},
        {"cmyk.jpg", Pillow("im.convert('CMYK').save('cmyk.jpg')"), IMAGE_JPG, nullptr, false},
        {"ycck.jpg", "convert base.ppm -colorspace CMYK JPG:ycck.jpg", IMAGE_JPG, nullptr, false},
        // BMP, the ordinary kinds.
        {"rgb.bmp", "convert base.ppm BMP3:rgb.bmp", IMAGE_BMP, nullptr, false},
        {"palette.bmp", "convert base.ppm -type palette BMP3:palette.bmp", IMAGE_BMP, nullptr, true},
        {"rle.bmp", "convert base.ppm -type palette -compress RLE BMP3:rle.bmp", IMAGE_BMP, nullptr, true},
        {"netpbm.bmp", "ppmtobmp base.ppm > netpbm.bmp", IMAGE_BMP, nullptr, false},
        {"bw.bmp", "ppmtobmp bw.pbm > bw.bmp", IMAGE_BMP, nullptr, true},
        {"pillow.bmp", Pillow("im.save('pillow.bmp')"), IMAGE_BMP, nullptr, false},
    };
    // One recipe's failure stops that recipe only.
    auto check = [&](const Recipe& r) {
        ASSERT_EQ(Shell(r.make), 0) << r.make;
        // A PPM carries no palette, so for these recipes the indices go unchecked and only the
        // colours are compared.
        if (r.netpbmReader) {
            char command[256];
            std::snprintf(command, sizeof command, r.netpbmReader, r.file);
            ASSERT_EQ(Shell(command), 0) << command;
        }
        const std::string referenceSource = r.netpbmReader ? "ref.ppm" : r.file;
        // ref.bin is reused by each recipe. Checking the status here keeps a failed script from
        // leaving the previous recipe's pixels to be compared.
        ASSERT_EQ(Shell(std::string(kPython) + " " + REFERENCE_SCRIPT + " " + referenceSource + " ref.bin"), 0);
        const Pixels want = ReadReference("ref.bin");
        ASSERT_GT(want.width, 0);

        Bitplane bp{};
        ASSERT_EQ(GRAPH_LoadBitplane(r.file, 0, int32_t(fs::file_size(r.file)), &bp, r.type), 1)
            << GRAPH_LastLoadFailure();
        const Pixels got = ReadOurs(bp);
        // Freed before the assertions, which may leave the lambda early; ReadOurs has already
        // copied what is needed.
        GRAPH_FreeBitplane(&bp);
        // Equal sides also mean equal pixel counts, which lets the loop below index both colour
        // lists with one counter.
        ASSERT_EQ(got.width, want.width);
        ASSERT_EQ(got.height, want.height);
        EXPECT_EQ(got.indexed, r.indexed);
        if (got.indexed && want.indexed) {
            EXPECT_EQ(got.indices, want.indices);
        }
        uint32_t worst = 0;
        uint64_t total = 0;
        for (size_t i = 0; i < got.rgb.size(); ++i)
            for (int shift : {0, 8, 16}) {
                // Channels are compared one by one as signed numbers, because the difference may
                // be negative: 10 against 200 gives -190, counted as 190.
                const uint32_t d = uint32_t(std::abs(int32_t(got.rgb[i] >> shift & 255) - int32_t(want.rgb[i] >> shift & 255)));
                worst = std::max(worst, d);
                total += d;
            }
        // JPEG decoders may round differently, so small differences are allowed: at most 3 in a
        // channel and half a step on average. For 45x37 pixels that is 4995 samples and a total of
        // at most 2497. The other formats are lossless and must match exactly.
        if (r.type == IMAGE_JPG) {
            EXPECT_LE(worst, 3u);
            EXPECT_LE(double(total) / double(got.rgb.size() * 3), 0.5);
        } else {
            EXPECT_EQ(worst, 0u);
        }
    };
    for (const Recipe& r : recipes) {
        SCOPED_TRACE(r.file);
        check(r);
    }
}
