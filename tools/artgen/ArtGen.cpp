// Draws every picture of "Bix Dunhollow 2" from code. Writes PPM files (the font as an
// 8-bit DIB, the desktop icons as PAM with alpha) under the given directory;
// make-art.sh turns them into the formats the game names and packs nothing itself.
//   artgen OUTDIR
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "console/ConsoleGlyphs.h"
#include "tools/artgen/Canvas.h"

namespace fs = std::filesystem;

namespace {

// Marks pixels that count as empty. A canvas filled with KEY is empty until painted, and painting
// KEY over a shape cuts a hole in it again. The match is exact, so a drawn colour of 0xFF00FF
// would count as empty too.
constexpr uint32_t KEY = 0xFF00FF;
std::string out;

// The name keeps its own extension and gets .ppm on top, so "opening.jpg" is written as
// "opening.jpg.ppm". Folders inside the name are created first, because fopen does not make them.
void Save(const Canvas& c, const std::string& name) {
    fs::create_directories((fs::path(out) / name).parent_path());
    c.SavePpm(out + "/" + name + ".ppm");
}
// For keyed pictures whose name ends in .jpg. The .ycc suffix tells these files from Save's, since
// both start with the same P6 header but here the three samples are Y, Cb and Cr.
void SaveKeyedJpeg(const Canvas& c, const std::string& name) {
    fs::create_directories((fs::path(out) / name).parent_path());
    c.SaveYccPpm(out + "/" + name + ".ycc", KEY);
}

// --- the office -----------------------------------------------------------------

void ClosedDoor(Canvas& c, int ox, int oy) {
    c.Rect(ox + 29, oy + 54, 112, 146, 0x3A2414);  // frame
    // With an origin of (0, 0) the leaf fills exactly the hot spot that OpenDoor names, (35, 60)
    // and 100 x 140, so the two pictures must change together.
    c.Rect(ox + 35, oy + 60, 100, 140, 0x7A4A26);  // leaf
    c.Frame(ox + 45, oy + 130, 80, 60, 0x5E3618, 3);
    c.Rect(ox + 45, oy + 70, 80, 50, 0xC9D8C8);    // frosted glass
    c.Frame(ox + 45, oy + 70, 80, 50, 0x5E3618, 3);
    c.Text(ox + 58, oy + 80, "BIX", 0x2B2B40, 3);
    c.Text(ox + 52, oy + 106, "PRIVATE EYE", 0x2B2B40, 1);
    c.Ellipse(ox + 124, oy + 128, 4, 4, 0xD8B048);  // knob
}

void Office() {
    Canvas c(640, 368, 0);
    c.Gradient(0, 0, 640, 280, 0xCDB690, 0xA48866);
    c.Noise(0, 0, 640, 280, 4, 1);
    c.Rect(0, 272, 640, 8, 0x5A3A1E);  // skirting
    c.Gradient(0, 280, 640, 88, 0x8A5A30, 0x5E3A1C);
    for (int y = 292; y < 368; y += 14) c.Rect(0, y, 640, 1, 0x4A2C14);
    // Every second joint shifts 30 to the right: x = 40 gives 40 / 90 = 0 and stays, x = 130 gives
    // 1 and lands on 160, x = 220 stays.
    for (int x = 40; x < 640; x += 90) c.Rect(x + (x / 90 % 2) * 30, 280, 1, 88, 0x4A2C14);
    ClosedDoor(c, 0, 0);
    // The window, with the city at dusk behind it.
    c.Rect(414, 44, 152, 132, 0x4A3020);
    c.Gradient(420, 50, 140, 120, 0x2B4A8C, 0xE89A5A);
    // The same remainder is taken from the top and added to the height, so each tower ends at 170,
    // the lower edge of the sky. For i = 1 it is 37: top 83, height 87.
    for (int i = 0; i < 7; ++i) c.Rect(424 + i * 19, 120 - (i * 37 % 40), 14, 50 + (i * 37 % 40), 0x30304A);
    c.Rect(488, 50, 4, 120, 0x4A3020);
    c.Rect(420, 108, 140, 4, 0x4A3020);
    // A framed picture and a calendar.
    c.Rect(196, 70, 78, 62, 0x6A4422);
    c.Gradient(202, 76, 66, 50, 0x7FB0D8, 0x5E8C4A);
    c.Ellipse(222, 96, 8, 8, 0xF0E070);
    c.Rect(300, 80, 50, 60, 0xF4F0E0);
    c.Rect(300, 80, 50, 12, 0xC03020);
    c.Text(306, 100, "14", 0x303030, 2);
    // The desk, a lamp and papers.
    c.Rect(300, 226, 230, 14, 0x6E4220);
    c.Rect(310, 240, 16, 70, 0x5A3418);
    c.Rect(504, 240, 16, 70, 0x5A3418);
    c.Rect(340, 240, 150, 40, 0x623A1C);
    c.Frame(340, 240, 150, 40, 0x4A2C14, 2);
    c.Rect(470, 186, 6, 40, 0x404040);
    c.Polygon({{452, 186}, {494, 186}, {484, 166}, {462, 166}}, 0x2E7A3A);
    c.Rect(380, 218, 50, 8, 0xF0F0E8);
    c.Rect(386, 214, 40, 6, 0xE8E4D4);
    // A cabinet under the television.
    c.Rect(0, 350, 130, 18, 0x4E3018);
    Save(c, "scenes/office/bkg.jpg");
}

void OpenDoor() {
    // Placed at (0, 41): the door's hot spot (35, 60, 100 x 140) lies at (35, 19) here.
    Canvas c(150, 170, KEY);
    // Frame and opening repeat ClosedDoor's rectangles 41 higher (54 becomes 13, 60 becomes 19),
    // so that they line up with the closed door once the picture is placed at (0, 41).
    c.Rect(29, 13, 112, 146, 0x3A2414);
    c.Gradient(35, 19, 100, 140, 0x101418, 0x3A3A40);
    c.Polygon({{35, 159}, {135, 159}, {115, 120}, {55, 120}}, 0x585048);  // the corridor floor
    c.Rect(76, 40, 18, 60, 0xE8D890);                                        // a lit door far away
    c.Polygon({{35, 19}, {8, 2}, {8, 168}, {35, 159}}, 0x7A4A26);            // the leaf, swung open
    c.Polygon({{30, 24}, {13, 14}, {13, 60}, {30, 64}}, 0xC9D8C8);
    c.Ellipse(14, 98, 3, 4, 0xD8B048);
    SaveKeyedJpeg(c, "scenes/office/door.jpg");
}

void Television() {
    // The corners around the set stay KEY. This one goes through Save, which writes the key as
    // plain magenta, while the keyed .jpg pictures go through SaveKeyedJpeg.
    Canvas c(120, 120, KEY);
    c.Rect(36, 88, 48, 32, 0x303030);
    c.Rect(8, 8, 104, 84, 0x5A5A60);
    c.Frame(8, 8, 104, 84, 0x303036, 3);
    c.Gradient(18, 16, 74, 62, 0x5080C0, 0x203060);
    for (int y = 18; y < 78; y += 4) c.Rect(18, y, 74, 1, 0x305080);
    c.Text(28, 38, "NEWS", 0xE8F0FF, 2);
    c.Ellipse(100, 30, 4, 4, 0x202020);
    c.Ellipse(100, 48, 4, 4, 0x202020);
    c.Line(40, 8, 24, 0, 0x808080, 2);
    c.Line(80, 8, 96, 0, 0x808080, 2);
    Save(c, "scenes/office/tv.gif");
}

// --- the airports ---------------------------------------------------------------

void Plane(Canvas& c, int x, int y, uint32_t tail) {
    c.Polygon({{x + 60, y + 10}, {x + 100, y + 40}, {x + 80, y + 42}, {x + 48, y + 14}}, 0xB8BCC4);
    c.Ellipse(x + 70, y + 10, 70, 12, 0xE8ECF0);
    c.Polygon({{x + 4, y + 4}, {x + 14, y - 24}, {x + 28, y - 24}, {x + 26, y + 4}}, tail);
    for (int i = 0; i < 9; ++i) c.Rect(x + 40 + i * 10, y + 5, 5, 4, 0x304060);
    c.Ellipse(x + 136, y + 8, 4, 4, 0x304060);
}

void Terminal(Canvas& c, int top, uint32_t wall, const std::string& sign) {
    c.Rect(0, top, 640, 300 - top, wall);
    for (int x = 10; x < 640; x += 40) c.Gradient(x, top + 20, 30, 44, 0x90B8D8, 0x406888);
    c.Rect(0, top + 70, 640, 6, 0x505860);
    c.Rect(250, top - 26, 140, 26, 0x2A3040);
    c.Text(320 - Canvas::TextWidth(sign, 3) / 2, top - 23, sign, 0xF0E060, 3);
}

void Tarmac(Canvas& c) {
    c.Gradient(0, 300, 640, 68, 0x6A6C70, 0x4A4C50);
    for (int x = 0; x < 640; x += 80) c.Rect(x, 334, 44, 4, 0xE8D040);
}

void Sfo() {
    Canvas c(640, 368, 0);
    c.Gradient(0, 0, 640, 230, 0x3C78C8, 0xB8D8F0);
    c.Polygon({{0, 230}, {90, 190}, {200, 214}, {330, 180}, {470, 210}, {640, 186}, {640, 232}, {0, 232}}, 0x5E7A5A);
    c.Rect(560, 110, 24, 120, 0x8A8E96);  // the tower
    c.Rect(548, 96, 48, 20, 0x5A7A98);
    c.Rect(544, 92, 56, 6, 0x3A3E46);
    Terminal(c, 214, 0xC8C4B8, "SFO");
    Tarmac(c);
    Plane(c, 380, 318, 0xC03030);
    Save(c, "scenes/air_sfo/bkg.jpg");

    Canvas top(640, 56, KEY);
    top.Rect(0, 0, 640, 16, 0x3A3E46);
    for (int x = 0; x < 640; x += 128) top.Polygon({{x, 16}, {x + 22, 16}, {x + 6, 44}, {x, 44}}, 0x3A3E46);
    top.Rect(262, 16, 4, 10, 0x202428);
    top.Rect(374, 16, 4, 10, 0x202428);
    top.Rect(250, 26, 140, 26, 0x1E2A4A);
    top.Text(260, 31, "GATE 12", 0xF0C040, 2);
    Save(top, "scenes/air_sfo/top.gif");

    const int sizes[3][2] = {{150, 56}, {120, 46}, {136, 52}};
    for (int i = 0; i < 3; ++i) {
        const int w = sizes[i][0], h = sizes[i][1];
        Canvas cloud(w, h, KEY);
        // Four overlapping puffs sized as fractions of the picture, so the shape scales and stays
        // inside the edges. For 150 x 56 the base is centred at (75, 37) with radii 71 and 16,
        // covering x 4 to 146 and y 21 to 53.
        cloud.Ellipse(w / 2, h * 2 / 3, w / 2 - 4, h / 3 - 2, 0xDCE4EC);
        cloud.Ellipse(w / 3, h / 2, w / 5, h / 3, 0xF4F8FC);
        cloud.Ellipse(w * 3 / 5, h * 2 / 5, w / 4, h * 3 / 8, 0xFFFFFF);
        cloud.Ellipse(w * 4 / 5, h * 3 / 5, w / 7, h / 4, 0xF0F4F8);
        SaveKeyedJpeg(cloud, "scenes/air_sfo/cloud" + std::to_string(i + 1) + ".jpg");
    }
}

void Lima() {
    Canvas c(640, 368, 0);
    c.Gradient(0, 0, 640, 220, 0x4A2A6A, 0xF0A050);
    c.Ellipse(500, 200, 30, 30, 0xF8D070);
    c.Polygon({{0, 220}, {80, 120}, {150, 170}, {240, 90}, {330, 160}, {420, 110}, {520, 180}, {640, 130}, {640, 224},
               {0, 224}},
              0x5A3A58);
    c.Polygon({{240, 90}, {262, 108}, {220, 108}}, 0xF0E8F0);
    c.Polygon({{420, 110}, {438, 124}, {404, 124}}, 0xF0E8F0);
    Terminal(c, 216, 0xD8B890, "LIMA");
    for (int x : {40, 600}) {
        c.Rect(x, 150, 8, 66, 0x5A3A20);
        // Five fronds whose tips drop with the square of the distance: a = 0 ends at y 162, a = 1
        // or -1 at 165, and a = 2 or -2 at 174, 32 to the side.
        for (int a = -2; a <= 2; ++a) c.Line(x + 4, 150, x + 4 + a * 16, 162 + (a * a) * 3, 0x2E6A30, 5);
    }
    Tarmac(c);
    Plane(c, 60, 320, 0x2A6A3A);
    Save(c, "scenes/air_lima/bkg.jpg");
}

void Bedroom() {
    Canvas c(640, 368, 0);
    c.Gradient(0, 0, 640, 290, 0x6A5A8A, 0x4A3E66);
    c.Gradient(0, 290, 640, 78, 0x7A5A40, 0x5A4030);
    c.Rect(80, 40, 150, 120, 0x3A2E4A);
    c.Gradient(88, 48, 134, 104, 0x0A1430, 0x20305A);
    c.Ellipse(190, 80, 14, 14, 0xF4F0D0);
    for (int i = 0; i < 12; ++i) c.Set(96 + i * 11, 60 + (i * 29 % 70), 0xFFFFFF);
    c.Rect(152, 48, 4, 104, 0x3A2E4A);
    c.Rect(300, 210, 280, 90, 0x5A3A28);      // bed
    c.Rect(300, 200, 280, 40, 0x3A5AA0);      // blanket
    c.Rect(300, 176, 20, 130, 0x4A2E20);      // headboard side
    c.Rect(320, 184, 70, 30, 0xF0ECE0);       // pillow
    c.Rect(560, 190, 20, 116, 0x4A2E20);
    c.Rect(240, 230, 44, 70, 0x6A4A30);       // night stand
    c.Rect(254, 196, 16, 34, 0x8A8070);
    c.Polygon({{244, 196}, {280, 196}, {272, 176}, {252, 176}}, 0xF0D080);
    c.Ellipse(420, 340, 120, 18, 0x8A3A3A);   // rug
    Save(c, "scenes/bedroom/bkg.jpg");
}

void Opening() {
    Canvas c(640, 480, 0);
    c.Gradient(0, 0, 640, 480, 0x0A0E28, 0x2A1A3A);
    for (int i = 0; i < 90; ++i) c.Set((i * 151) % 640, (i * 97) % 300, i % 3 ? 0xC8C8E0 : 0xFFFFFF);
    for (int i = 0; i < 14; ++i) {
        // hgt lies between 60 and 169. The top is 420 - hgt and the height hgt + 60, so every
        // house ends at 480; the last one, at x = 624, is cut off by the right edge.
        const int x = i * 48, hgt = 60 + (i * 53 % 110);
        c.Rect(x, 420 - hgt, 44, hgt + 60, 0x121424);
        for (int w = 0; w < hgt / 16; ++w)
            if ((i + w) % 3) c.Rect(x + 8 + (w % 2) * 18, 430 - hgt + w * 14, 8, 6, 0xE8C860);
    }
    c.Rect(0, 436, 640, 44, 0x06070E);
    // The detective, hat and coat, under a street lamp.
    c.Rect(96, 250, 6, 186, 0x2A2A34);
    c.Polygon({{84, 250}, {114, 250}, {106, 238}, {92, 238}}, 0xF0D890);
    c.Polygon({{60, 436}, {150, 436}, {130, 300}, {80, 300}}, 0x0A0A12);
    c.Ellipse(105, 290, 14, 16, 0x0A0A12);
    c.Polygon({{80, 282}, {130, 282}, {118, 270}, {92, 270}}, 0x0A0A12);
    const std::string title = "BIX DUNHOLLOW";
    c.Text(320 - Canvas::TextWidth(title, 6) / 2 + 3, 83, title, 0x401818, 6);
    c.Text(320 - Canvas::TextWidth(title, 6) / 2, 80, title, 0xF0B040, 6);
    c.Text(320 - Canvas::TextWidth("2", 12) / 2 + 4, 154, "2", 0x401818, 12);
    c.Text(320 - Canvas::TextWidth("2", 12) / 2, 150, "2", 0xF06030, 12);
    const std::string hint = "CLICK TO CONTINUE";
    c.Text(320 - Canvas::TextWidth(hint, 2) / 2, 400, hint, 0xA0A0C0, 2);
    Save(c, "opening.jpg");
}

// --- the interface --------------------------------------------------------------

void Panel(Canvas& c, int x, int y, int w, int h) {
    c.Gradient(x, y, w, h, 0x2A3448, 0x1A2030);
    c.Frame(x, y, w, h, 0x5A6880, 2);
}

void Interface() {
    Canvas menu(288, 94, 0);
    Panel(menu, 0, 0, 288, 94);
    Save(menu, "menu.pcx");

    const char* names[9][2] = {{"give", "give"},   {"pick_up", "pick up"}, {"use", "use"},
                               {"open", "open"},   {"talk_to", "talk to"}, {"push", "push"},
                               {"close", "close"}, {"look_at", "look at"}, {"pull", "pull"}};
    // Verbs have no key colour, so nothing here is pure black.
    const struct Look {
        // Goes in front of the file stem, so "m_" with "pick_up" gives m_pick_up.pcx. Three looks
        // times nine verbs make 27 pictures, and the arrows reuse the same looks.
        const char* prefix;
        uint32_t top, bottom, text;
    } looks[3] = {{"m_", 0x3A4A6A, 0x283450, 0xD8E0F0}, {"d_", 0x30343C, 0x24282E, 0x687080},
                  {"h_", 0x5A6A9A, 0x3A4A78, 0xFFE850}};
    for (auto [file, label] : names)
        for (const Look& look : looks) {
            Canvas v(92, 28, 0);
            v.Gradient(0, 0, 92, 28, look.top, look.bottom);
            v.Frame(0, 0, 92, 28, 0x141A26, 1);
            // A label must fit into 92: "pick up" at scale 2 is 7 * 12 - 2 = 82 wide and starts at
            // 5. Eight characters would take 94 and lose their edges.
            v.Text(46 - Canvas::TextWidth(label, 2) / 2, 6, label, look.text, 2);
            Save(v, std::string(look.prefix) + file + ".pcx");
        }

    for (int down = 0; down < 2; ++down) {
        const int h = down ? 46 : 48;
        for (const Look& look : looks) {
            Canvas a(32, h, 0);
            a.Gradient(0, 0, 32, h, look.top, look.bottom);
            a.Frame(0, 0, 32, h, 0x141A26, 1);
            const int mid = h / 2;
            if (down)
                a.Polygon({{6, mid - 8}, {26, mid - 8}, {16, mid + 10}}, look.text);
            else
                a.Polygon({{16, mid - 10}, {26, mid + 8}, {6, mid + 8}}, look.text);
            Save(a, std::string(look.prefix) + (down ? "dnarrow" : "uparrow") + ".pcx");
        }
    }

    Canvas inv(318, 94, 0);
    Panel(inv, 0, 0, 318, 94);
    // Lines at 64, 128, 192 and 256 divide the panel into five columns, and the line at 47 into
    // two rows. They start at 2 and stop 2 short to spare Panel's border.
    for (int col = 1; col < 5; ++col) inv.Rect(col * 64, 2, 1, 90, 0x3A4660);
    inv.Rect(2, 47, 314, 1, 0x3A4660);
    Save(inv, "inventory.pcx");

    // Pointer: an arrow whose tip is the top-left pixel, and a pulsing crosshair.
    Canvas arrow(32, 32, KEY);
    arrow.Polygon({{0, 0}, {0, 22}, {6, 17}, {11, 27}, {15, 25}, {10, 16}, {17, 16}}, 0x202020);
    arrow.Polygon({{1, 3}, {1, 18}, {6, 14}, {11, 24}, {13, 23}, {8, 14}, {13, 14}}, 0xF8F8F8);
    // In row 0 both edges of the dark polygon meet at x = 0, which gives an empty span, so without
    // this line the tip pixel would stay KEY.
    arrow.Set(0, 0, 0xF8F8F8);
    Save(arrow, "cursor.pcx");
    for (int i = 1; i <= 4; ++i) {
        Canvas cross(32, 32, KEY);
        const int r = 4 + 2 * i;
        cross.Ellipse(16, 16, r, r, 0xF8F8F8);
        // Painting KEY inside leaves a ring 2 thick, with an outer radius of 6, 8, 10 or 12. This
        // must come before the bars, or it would erase their middle.
        cross.Ellipse(16, 16, r - 2, r - 2, KEY);
        cross.Rect(15, 2, 2, 28, 0xF8F8F8);
        cross.Rect(2, 15, 28, 2, 0xF8F8F8);
        cross.Rect(15, 15, 2, 2, 0xE04020);
        Save(cross, "cursor" + std::to_string(i) + ".pcx");
    }
}

// --- the items (64 x 48 cells, magenta around) ------------------------------------

void Items() {
    // Gives every item a fresh canvas filled with KEY, runs its drawing on it at once and saves
    // the result under icons/. Coordinates in the drawings therefore count from the cell's corner.
    auto item = [](const std::string& name, auto draw) {
        Canvas c(64, 48, KEY);
        draw(c);
        Save(c, "icons/" + name + ".pcx");
    };
    item("book", [](Canvas& c) {
        c.Polygon({{14, 10}, {48, 6}, {52, 38}, {18, 42}}, 0xA02828);
        c.Polygon({{18, 42}, {52, 38}, {52, 41}, {18, 45}}, 0xF0ECD8);
        c.Text(24, 16, "BK", 0xF0D060, 2);
    });
    item("blue_crystal", [](Canvas& c) {
        c.Polygon({{32, 4}, {48, 20}, {32, 44}, {16, 20}}, 0x3060E0);
        c.Polygon({{32, 4}, {40, 20}, {32, 44}}, 0x70A0FF);
        c.Line(16, 20, 48, 20, 0xC0D8FF);
    });
    item("cashcard", [](Canvas& c) {
        c.Rect(10, 10, 44, 28, 0x2A8A4A);
        c.Rect(10, 16, 44, 5, 0x1A2A20);
        c.Rect(14, 26, 10, 7, 0xE0C050);
        c.Text(30, 27, "$$", 0xE8F0E8, 1);
    });
    item("butter_knife", [](Canvas& c) {
        c.Polygon({{6, 30}, {40, 22}, {42, 28}, {8, 34}}, 0xC8CCD4);
        c.Rect(40, 22, 20, 7, 0x8A5A30);
    });
    item("helmet", [](Canvas& c) {
        c.Ellipse(32, 28, 22, 18, 0xE8C020);
        c.Rect(8, 28, 48, 16, KEY);
        c.Rect(6, 26, 52, 5, 0xC8A010);
        c.Rect(30, 10, 4, 16, 0xF8E060);
    });
    item("remote_control", [](Canvas& c) {
        c.Rect(24, 4, 16, 40, 0x28282C);
        c.Ellipse(32, 10, 3, 3, 0xE03030);
        for (int i = 0; i < 4; ++i) c.Rect(27 + (i % 2) * 6, 18 + (i / 2) * 7, 4, 4, 0x9A9AA8);
    });
    item("diskette", [](Canvas& c) {
        c.Rect(14, 6, 36, 36, 0x2A3A8A);
        c.Rect(22, 6, 20, 12, 0xB8BCC4);
        c.Rect(36, 8, 4, 8, 0x2A3A8A);
        c.Rect(19, 26, 26, 14, 0xF0F0F0);
    });
    item("nose_glasses", [](Canvas& c) {
        c.Ellipse(20, 18, 9, 7, 0x303030);
        c.Ellipse(20, 18, 6, 4, KEY);
        c.Ellipse(44, 18, 9, 7, 0x303030);
        c.Ellipse(44, 18, 6, 4, KEY);
        c.Rect(28, 16, 8, 3, 0x303030);
        c.Polygon({{32, 20}, {38, 36}, {26, 36}}, 0xF0A0A0);
        c.Rect(20, 38, 24, 4, 0x4A3020);
    });
    item("peachment", [](Canvas& c) {
        c.Rect(14, 8, 36, 32, 0xE8D8A8);
        c.Ellipse(14, 24, 4, 16, 0xC8B480);
        c.Ellipse(50, 24, 4, 16, 0xC8B480);
        for (int y = 14; y < 36; y += 5) c.Rect(20, y, 24, 1, 0x7A6040);
    });
    item("prospects", [](Canvas& c) {
        c.Polygon({{10, 12}, {30, 8}, {30, 40}, {10, 44}}, 0xF0F0F8);
        c.Polygon({{30, 8}, {54, 12}, {54, 44}, {30, 40}}, 0xD8E0F0);
        c.Rect(14, 18, 12, 8, 0x4AA0E0);
        c.Rect(34, 18, 16, 8, 0xE06A4A);
    });
    item("small_key", [](Canvas& c) {
        c.Ellipse(16, 24, 9, 9, 0xD8B040);
        c.Ellipse(16, 24, 4, 4, KEY);
        c.Rect(24, 22, 28, 5, 0xD8B040);
        c.Rect(44, 27, 4, 6, 0xD8B040);
        c.Rect(50, 27, 3, 8, 0xD8B040);
    });
    for (int f = 1; f <= 7; ++f) {
        item("sushi_" + std::to_string(f), [f](Canvas& c) {
            c.Ellipse(32, 26, 21, 19, 0xA8D8F0);
            c.Rect(16, 8, 32, 4, 0x88B8E0);
            // Frames 1 to 7 give dy 0, 1, 2, 3, 2, 1, 0. The bubble meanwhile climbs 4 and drifts
            // 2 per frame, from (20, 36) to (32, 12).
            const int dy = f <= 4 ? f - 1 : 7 - f;  // the sushi bobs up and down
            c.Rect(24, 26 + dy, 16, 9, 0xF4F4F4);
            c.Rect(24, 23 + dy, 16, 4, 0xF07050);
            c.Rect(30, 23 + dy, 4, 12, 0x1A3A1A);
            c.Ellipse(18 + f * 2, 40 - f * 4, 2, 2, 0xFFFFFF);  // a rising bubble
        });
    }
    item("yellow_crayon", [](Canvas& c) {
        c.Polygon({{10, 34}, {44, 14}, {48, 20}, {14, 40}}, 0xF0D020);
        c.Polygon({{44, 14}, {56, 10}, {48, 20}}, 0xC8A810);
        c.Line(20, 32, 42, 19, 0xB89010);
    });
    item("golf_club", [](Canvas& c) {
        c.Line(46, 4, 22, 38, 0xA8ACB4, 3);
        c.Polygon({{14, 36}, {28, 36}, {30, 44}, {10, 44}}, 0x505860);
        c.Rect(44, 2, 6, 10, 0x202024);
    });
}

// --- the font: an 8-bit DIB of 16 x 16 cells of 12 x 18 -------------------------

void Font() {
    constexpr int kCellW = 12, kCellH = 18, kW = 16 * kCellW, kH = 16 * kCellH;
    // Starts with every pixel at index 15, which the palette below makes magenta, so codes without
    // a glyph stay blank cells.
    std::string pixels(size_t(kW) * kH, char(15));
    // A DIB with positive height stores its bottom row first, hence the flipped y. Rows must be
    // padded to 4 bytes; with 16 cells the width is a multiple of 4, so no padding is needed.
    auto set = [&](int x, int y, char v) { pixels[size_t(kH - 1 - y) * kW + x] = v; };
    for (int g = 0; g < kConsoleGlyphCount; ++g) {
        // The code picks the cell, 16 to a row: 'A' is 65, so column 1 and row 4, at (12, 72).
        const int code = kConsoleGlyphs[g].code, cx = (code % 16) * kCellW, cy = (code / 16) * kCellH;
        auto ink = [&](int x, int y) {
            // Each glyph dot becomes 2 x 2 pixels, so 5 x 8 grows to 10 x 16. The bounds come
            // first because the shadow test asks for x - 1 and y - 1, which may be -1, and the
            // cell is larger than the glyph.
            return x >= 0 && y >= 0 && x < 10 && y < 16 && kConsoleGlyphs[g].rows[y / 2][x / 2] == '#';
        };
        for (int y = 0; y < kCellH; ++y)
            for (int x = 0; x < kCellW; ++x) {
                // The letter wins over its shadow, which is the same shape one pixel right and
                // down. The shadow reaches at most column 10 and row 16, so column 11 and row 17
                // keep letters apart.
                if (ink(x, y))
                    set(cx + x, cy + y, 9);
                else if (ink(x - 1, y - 1))
                    set(cx + x, cy + y, 10);
            }
    }
    std::string dib;
    auto le = [&](uint32_t v, int n) {
        // Writes the lowest byte first whatever the host's byte order: le(40, 4) gives 40, 0, 0,
        // 0.
        for (int i = 0; i < n; ++i) dib.push_back(char(uint8_t(v >> (8 * i))));
    };
    // The 40-byte BITMAPINFOHEADER: own size, width, height, planes, bits per pixel, no
    // compression, image bytes, pixels per metre twice, colours used, important colours. The
    // format fixes their order and widths. No file header precedes it.
    le(40, 4);
    le(kW, 4);
    le(kH, 4);
    le(1, 2);
    le(8, 2);
    le(0, 4);
    le(uint32_t(pixels.size()), 4);
    le(2835, 4);
    le(2835, 4);
    le(256, 4);
    le(0, 4);
    // Low byte first turns 0xRRGGBB into the blue, green, red, zero order of a DIB palette. Its
    // 1024 bytes must come between the header and the pixels.
    for (int i = 0; i < 256; ++i) le(i == 9 ? 0xE07400u : i == 10 ? 0x9F2000u : i == 15 ? 0xFF00FFu : 0u, 4);
    dib += pixels;
    FILE* f = std::fopen((out + "/font1.dib").c_str(), "wb");
    std::fwrite(dib.data(), 1, dib.size(), f);
    std::fclose(f);
}

// --- the desktop icon -----------------------------------------------------------

// Drawn at four times the size on the key colour, then each pixel averages its 4 x 4
// samples: the covered share becomes the alpha, so the edges are smooth.
void DesktopIcon(int size, const std::string& dir) {
    const int S = size * 4;
    // Positions are given on a 64 x 64 grid and scaled to the canvas: for size 48, S is 192 and
    // at(6) is 18.
    auto at = [S](int v) { return v * S / 64; };
    Canvas c(S, S, KEY);
    // These two bands form a cross that leaves four corner squares as KEY; the discs below round
    // them off. Centres at S - at(6) - 1 let the far discs end on the last pixel, S - 1.
    c.Gradient(0, at(6), S, S - at(12), 0x0A0E28, 0x2A1A3A);
    c.Gradient(at(6), 0, S - at(12), S, 0x0A0E28, 0x2A1A3A);
    for (int cx : {at(6), S - at(6) - 1})
        for (int cy : {at(6), S - at(6) - 1}) c.Ellipse(cx, cy, at(6), at(6), Mix(0x0A0E28, 0x2A1A3A, cy, S));
    c.Ellipse(at(46), at(16), at(8), at(8), 0xF0D890);
    // Grid rows 52 to 57 end where the lower corners begin to curve, at 58. A taller bar would
    // paint over the empty corners and spoil their alpha.
    c.Rect(0, at(52), S, at(6), 0x06070E);
    c.Rect(at(8), at(22), std::max(1, at(2)), at(30), 0x5A5A6A);
    c.Polygon({{at(5), at(22)}, {at(13), at(22)}, {at(11), at(19)}, {at(7), at(19)}}, 0xF0D890);
    // The detective: coat, head and the brimmed hat.
    c.Polygon({{at(14), at(58)}, {at(40), at(58)}, {at(34), at(32)}, {at(20), at(32)}}, 0x040408);
    c.Ellipse(at(27), at(27), at(5), at(6), 0x040408);
    c.Polygon({{at(17), at(24)}, {at(37), at(24)}, {at(33), at(21)}, {at(21), at(21)}}, 0x040408);
    c.Polygon({{at(21), at(21)}, {at(33), at(21)}, {at(31), at(14)}, {at(23), at(14)}}, 0x040408);
    c.Rect(at(21), at(19), at(12), std::max(1, at(1)), 0x802018);
    // At size 16 the scale would be 3, less than the 4 samples across one final pixel, so the
    // digit is left out. At 32 it is 6, giving a digit 30 samples wide.
    if (size >= 32) {
        const int scale = S / 20;
        c.Text(S - at(6) - Canvas::TextWidth("2", scale), at(50) - 8 * scale, "2", 0xF06030, scale);
    }
    const std::string name = dir + "/" + std::to_string(size) + "x" + std::to_string(size) + ".pam";
    FILE* f = std::fopen(name.c_str(), "wb");
    std::fprintf(f, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int r = 0, g = 0, b = 0, covered = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i) {
                    const uint32_t p = c.Get(x * 4 + i, y * 4 + j);
                    // Empty samples lower the alpha but stay out of the colour, otherwise magenta
                    // would bleed into the edges.
                    if (p == KEY) continue;
                    r += int(p >> 16 & 255), g += int(p >> 8 & 255), b += int(p & 255), ++covered;
                }
            // Avoids dividing by zero where no sample is covered; such a pixel comes out as 0, 0,
            // 0, 0. With 8 of 16 covered, alpha is 8 * 255 / 16 = 127 and the colour is the mean
            // of those 8.
            const int n = covered ? covered : 1;
            const unsigned char px[4] = {static_cast<unsigned char>(r / n), static_cast<unsigned char>(g / n),
                                         static_cast<unsigned char>(b / n),
                                         static_cast<unsigned char>(covered * 255 / 16)};
            std::fwrite(px, 1, 4, f);
        }
    std::fclose(f);
}

void DesktopIcons() {
    const std::string dir = out + "/desktop-icons";
    fs::create_directories(dir);
    for (int size : {16, 32, 48, 64, 128, 256}) DesktopIcon(size, dir);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen OUTDIR\n");
        return 2;
    }
    // Must be set before the calls below, which build their paths from it. Beyond that they share
    // no changing state and write different files, so their order is free.
    out = argv[1];
    fs::create_directories(out);
    Office();
    OpenDoor();
    Television();
    Sfo();
    Lima();
    Bedroom();
    Opening();
    Interface();
    Items();
    Font();
    DesktopIcons();
    return 0;
}
