// make_icon <output path>
//
// Writes the window icon of Quelmwarte: a Windows .ico file holding two images, 32 x 32 and 16 x 16
// pixels, each 4 bits per pixel in the standard 16-colour palette with a 1-bit transparency mask.
// The motif is a smiley: a yellow disc with a black outline, two black eyes and a black smile,
// transparent outside the disc. In the small image the two pixels that continue the smile at its
// right end are dark yellow.
//
// Everything is drawn with integer circle and ellipse tests on doubled pixel coordinates, so the
// output is the same byte for byte on every run and every machine.

#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

// Indices into the standard 16-colour palette.
enum Farbe : std::uint8_t {
    kSchwarz = 0,
    kDunkelgelb = 3,
    kGelb = 11,
};

// The standard 16-colour palette as R, G, B.
constexpr std::array<std::array<std::uint8_t, 3>, 16> kPalette{{
    {0, 0, 0},        // 0 black
    {128, 0, 0},      // 1 maroon
    {0, 128, 0},      // 2 green
    {128, 128, 0},    // 3 olive (dark yellow)
    {0, 0, 128},      // 4 navy
    {128, 0, 128},    // 5 purple
    {0, 128, 128},    // 6 teal
    {192, 192, 192},  // 7 silver
    {128, 128, 128},  // 8 grey
    {255, 0, 0},      // 9 red
    {0, 255, 0},      // 10 lime
    {255, 255, 0},    // 11 yellow
    {0, 0, 255},      // 12 blue
    {255, 0, 255},    // 13 fuchsia
    {0, 255, 255},    // 14 aqua
    {255, 255, 255},  // 15 white
}};

// Geometry of one image. All lengths are in half pixels, measured from the image centre; a pixel
// (x, y) has its centre at (2x + 1 - size, 2y + 1 - size) in these units.
struct Gesicht {
    int groesse;         // width and height in pixels
    int rand_aussen;     // radius of the disc
    int rand_innen;      // radius of the yellow inside the outline
    int auge_x;          // horizontal distance of each eye centre from the middle
    int auge_y;          // eye centre, measured upwards from the middle
    int auge_rx;         // horizontal half axis of an eye
    int auge_ry;         // vertical half axis of an eye
    int mund_y;          // centre of the smile's circle, measured upwards from the middle
    int mund_aussen;     // outer radius of the smile's ring
    int mund_innen;      // inner radius of the smile's ring
    int mund_kante;      // the ring is drawn where the pixel lies this far below the smile's centre
    int schatten_kante;  // dark yellow continues the right end from this height on (no tail if equal)
};

struct Bild {
    int groesse = 0;
    std::vector<std::uint8_t> farbe;  // palette index per pixel, row by row from the top
    std::vector<bool> durchsichtig;   // true outside the disc
};

bool innerhalb_kreis(int dx, int dy, int r) {
    return dx * dx + dy * dy <= r * r;
}

bool innerhalb_ellipse(int dx, int dy, int rx, int ry) {
    return dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
}

Bild zeichne(const Gesicht& g) {
    Bild bild;
    bild.groesse = g.groesse;
    const auto n = static_cast<std::size_t>(g.groesse) * static_cast<std::size_t>(g.groesse);
    bild.farbe.assign(n, kSchwarz);
    bild.durchsichtig.assign(n, true);

    for (int y = 0; y < g.groesse; ++y) {
        for (int x = 0; x < g.groesse; ++x) {
            const int dx = 2 * x + 1 - g.groesse;
            const int dy = 2 * y + 1 - g.groesse;  // downwards
            const auto i = static_cast<std::size_t>(y * g.groesse + x);
            if (!innerhalb_kreis(dx, dy, g.rand_aussen)) continue;
            bild.durchsichtig[i] = false;
            if (!innerhalb_kreis(dx, dy, g.rand_innen)) continue;  // outline stays black

            const int ax = (dx < 0 ? -dx : dx) - g.auge_x;
            const int ay = dy + g.auge_y;
            const bool auge = innerhalb_ellipse(ax, ay, g.auge_rx, g.auge_ry);

            const int my = dy + g.mund_y;  // below the smile's centre when positive
            const bool ring =
                innerhalb_kreis(dx, my, g.mund_aussen) && !innerhalb_kreis(dx, my, g.mund_innen);
            const bool mund = ring && my >= g.mund_kante;
            const bool schatten = ring && !mund && dx > 0 && my >= g.schatten_kante;

            if (auge || mund) {
                bild.farbe[i] = kSchwarz;
            } else if (schatten) {
                bild.farbe[i] = kDunkelgelb;
            } else {
                bild.farbe[i] = kGelb;
            }
        }
    }
    return bild;
}

void schreibe_u16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void schreibe_u32(std::vector<std::uint8_t>& out, unsigned v) {
    schreibe_u16(out, v & 0xFFFF);
    schreibe_u16(out, (v >> 16) & 0xFFFF);
}

// Bytes per row of a bitmap with the given bits per pixel, padded to whole 32-bit words.
unsigned zeilenbytes(int breite, int bits) {
    return static_cast<unsigned>((breite * bits + 31) / 32 * 4);
}

// The image data as stored in the icon: a BITMAPINFOHEADER with doubled height, the palette, the
// colour rows and the mask rows, both bottom-up.
std::vector<std::uint8_t> kodiere(const Bild& bild) {
    const int n = bild.groesse;
    const unsigned farbzeile = zeilenbytes(n, 4);
    const unsigned maskenzeile = zeilenbytes(n, 1);
    const unsigned pixelbytes = (farbzeile + maskenzeile) * static_cast<unsigned>(n);

    std::vector<std::uint8_t> out;
    schreibe_u32(out, 40);                            // header size
    schreibe_u32(out, static_cast<unsigned>(n));      // width
    schreibe_u32(out, static_cast<unsigned>(2 * n));  // height of colour and mask together
    schreibe_u16(out, 1);                             // planes
    schreibe_u16(out, 4);                             // bits per pixel
    schreibe_u32(out, 0);                             // uncompressed
    schreibe_u32(out, pixelbytes);                    // image size
    schreibe_u32(out, 0);                             // horizontal resolution
    schreibe_u32(out, 0);                             // vertical resolution
    schreibe_u32(out, 0);                             // colours used: all 16
    schreibe_u32(out, 0);                             // important colours: all

    for (const auto& rgb : kPalette) {
        out.push_back(rgb[2]);
        out.push_back(rgb[1]);
        out.push_back(rgb[0]);
        out.push_back(0);
    }

    for (int y = n - 1; y >= 0; --y) {
        std::vector<std::uint8_t> zeile(farbzeile, 0);
        for (int x = 0; x < n; ++x) {
            const std::uint8_t f = bild.farbe[static_cast<std::size_t>(y * n + x)];
            zeile[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>(x % 2 == 0 ? f << 4 : f);
        }
        out.insert(out.end(), zeile.begin(), zeile.end());
    }
    for (int y = n - 1; y >= 0; --y) {
        std::vector<std::uint8_t> zeile(maskenzeile, 0);
        for (int x = 0; x < n; ++x) {
            if (bild.durchsichtig[static_cast<std::size_t>(y * n + x)]) {
                zeile[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), zeile.begin(), zeile.end());
    }
    return out;
}

std::vector<std::uint8_t> icon_datei(const std::vector<Bild>& bilder) {
    std::vector<std::vector<std::uint8_t>> daten;
    for (const auto& b : bilder) daten.push_back(kodiere(b));

    std::vector<std::uint8_t> out;
    schreibe_u16(out, 0);  // reserved
    schreibe_u16(out, 1);  // resource type: icon
    schreibe_u16(out, static_cast<unsigned>(bilder.size()));

    unsigned versatz = 6 + 16 * static_cast<unsigned>(bilder.size());
    for (std::size_t k = 0; k < bilder.size(); ++k) {
        out.push_back(static_cast<std::uint8_t>(bilder[k].groesse));
        out.push_back(static_cast<std::uint8_t>(bilder[k].groesse));
        out.push_back(16);     // colours in the palette
        out.push_back(0);      // reserved
        schreibe_u16(out, 1);  // planes
        schreibe_u16(out, 4);  // bits per pixel
        schreibe_u32(out, static_cast<unsigned>(daten[k].size()));
        schreibe_u32(out, versatz);
        versatz += static_cast<unsigned>(daten[k].size());
    }
    for (const auto& d : daten) out.insert(out.end(), d.begin(), d.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_icon <output path>\n";
        return 2;
    }

    const Gesicht gross{.groesse = 32,
                        .rand_aussen = 32,
                        .rand_innen = 28,
                        .auge_x = 10,
                        .auge_y = 10,
                        .auge_rx = 4,
                        .auge_ry = 6,
                        .mund_y = 4,
                        .mund_aussen = 22,
                        .mund_innen = 16,
                        .mund_kante = 6,
                        .schatten_kante = 6};
    const Gesicht klein{.groesse = 16,
                        .rand_aussen = 16,
                        .rand_innen = 14,
                        .auge_x = 6,
                        .auge_y = 5,
                        .auge_rx = 2,
                        .auge_ry = 3,
                        .mund_y = 2,
                        .mund_aussen = 11,
                        .mund_innen = 7,
                        .mund_kante = 4,
                        .schatten_kante = 2};

    const std::vector<std::uint8_t> datei = icon_datei({zeichne(gross), zeichne(klein)});

    std::ofstream aus(argv[1], std::ios::binary | std::ios::trunc);
    if (!aus) {
        std::cerr << "make_icon: cannot open " << argv[1] << " for writing\n";
        return 1;
    }
    aus.write(reinterpret_cast<const char*>(datei.data()), static_cast<std::streamsize>(datei.size()));
    aus.close();
    if (!aus) {
        std::cerr << "make_icon: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
