// The shared pieces of the end-to-end run: logs, picture comparison, the X server of the run.
#include "xvfb_test.h"

#include <QDir>
#include <QFile>

#include "platform/zahltext.h"

namespace e2e {

// Created in SetUpTestSuite and deleted in TearDownTestSuite; tests read it in between.
Umfeld* umfeld = nullptr;

std::string Protokoll(const std::string& name) {
    // The static initialiser runs on the first call only, so the folder is emptied once per
    // process and logs of an earlier run never mix in.
    static const std::string ordner = [] {
        QDir d(QDir::current().filePath("e2e-protokolle"));
        d.removeRecursively();
        d.mkpath(".");
        return d.path().toStdString();
    }();
    return ordner + "/" + name;
}

std::string Schluss(const std::string& datei) {
    QFile f(QString::fromStdString(datei));
    // An unreadable file gives an empty string, so the failure message just ends there.
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QList<QByteArray> zeilen = f.readAll().split('\n');
    QByteArray schluss;
    for (qsizetype i = std::max<qsizetype>(0, zeilen.size() - 20); i < zeilen.size(); ++i)
        schluss += zeilen[i] + '\n';
    return schluss.toStdString();
}

int Abweichungen(const QImage& a, const QImage& b, QPoint* erste) {
    // Different sizes count as one more than every pixel of a, which no real difference can equal:
    // a 10x10 picture against any other size gives 101.
    if (a.size() != b.size()) return a.width() * a.height() + 1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFFu) != (b.pixel(x, y) & 0xFFFFFFu)) {
                if (n++ == 0 && erste) *erste = {x, y};
            }
    return n;
}

int Fortschrittslinie(const QImage& innen) {
    const QRgb farbe = plat::ZuArgb(0x400000) & 0xFFFFFFu;  // the line's colour in the window definition
    int gefunden = -1;
    for (int y : {60, 420}) {
        int links = -1, rechts = -1;
        for (int x = 0; x < innen.width(); ++x)
            if ((innen.pixel(x, y) & 0xFFFFFFu) == farbe) {
                if (links < 0) links = x;
                rechts = x;
            }
        if (links < 0) return -1;
        const int mitte = (links + rechts) / 2;
        // Both rows must find the colour and agree on the middle of its run: hits from 300 to 302
        // in each row give 301; a mismatch gives -1.
        if (gefunden >= 0 && gefunden != mitte) return -1;
        gefunden = mitte;
    }
    return gefunden;
}

}  // namespace e2e

int main(int argc, char** argv) {
    // This process renders the references offscreen; only the program under test meets the X server.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest runs first and removes its own flags from argv before QApplication reads it.
    QApplication app(argc, argv);
    plat::AnwendungEinrichten();
    return RUN_ALL_TESTS();
}
