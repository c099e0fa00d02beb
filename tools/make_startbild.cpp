// Paints the start picture: the start interval with the design parameters and palette at cell
// size factor 1, by the program's own build, with the ring of the circle at its design place and
// a margin at the left and top edges; written as a 720 x 480, 24-bit, bottom-up bitmap.
//
//   make_startbild <output.bmp>
#include <QApplication>
#include <QPainter>
#include <cstdio>
#include <fstream>
#include <vector>

#include "quelmwarte.h"

namespace {

void Le16(std::vector<unsigned char>& b, unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void Le32(std::vector<unsigned char>& b, unsigned v) {
    Le16(b, v & 0xFFFF);
    Le16(b, v >> 16);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_startbild <output.bmp>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    plat::AnwendungEinrichten();

    Quelmwarte programm;
    Form1& f = programm.form;
    f.hscAufloesung->SetValue(1);  // cell size factor 1, all else at design
    programm.bild.Bildaufbau();

    // The inner area: the build's cells over the black background, then the circle's ring.
    const plat::Bildfeld& haupt = *f.picQuelm[0];
    QImage innen(haupt.InnenBreite(), haupt.InnenHoehe(), QImage::Format_RGB32);
    innen.fill(plat::ZuQColor(haupt.BackColor()));
    {
        QPainter p(&innen);
        p.drawImage(0, 0, haupt.Ebene());
        f.Shape1->Malen(p);
    }

    constexpr int kBreite = 720, kHoehe = 480;
    constexpr QRgb kFenster = 0xF0F0F0, kRand = 0x646464;
    QImage bild(kBreite, kHoehe, QImage::Format_RGB32);
    for (int y = 0; y < kHoehe; ++y)
        for (int x = 0; x < kBreite; ++x) {
            QRgb c;
            if (x == 0)
                c = kFenster;
            else if (x == 1 || y == 0 || y == kHoehe - 1)
                c = kRand;
            else
                c = innen.pixel(x - 2, y - 1);
            bild.setPixel(x, y, c);
        }

    const unsigned zeile = kBreite * 3, daten = zeile * kHoehe;
    std::vector<unsigned char> b;
    b.reserve(54 + daten);
    b.push_back('B');
    b.push_back('M');
    Le32(b, 54 + daten);
    Le32(b, 0);
    Le32(b, 54);
    Le32(b, 40);
    Le32(b, kBreite);
    Le32(b, kHoehe);
    Le16(b, 1);
    Le16(b, 24);
    Le32(b, 0);
    Le32(b, daten);
    Le32(b, 3780);  // 96 dots per inch
    Le32(b, 3780);
    Le32(b, 0);
    Le32(b, 0);
    for (int y = kHoehe - 1; y >= 0; --y)
        for (int x = 0; x < kBreite; ++x) {
            const QRgb c = bild.pixel(x, y);
            b.push_back(qBlue(c));
            b.push_back(qGreen(c));
            b.push_back(qRed(c));
        }
    std::ofstream aus(argv[1], std::ios::binary);
    aus.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    if (!aus) {
        std::fprintf(stderr, "make_startbild: can't write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
