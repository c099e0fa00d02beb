// The window icon: the committed asset equals the generator's output, and it is a two-image
// 16-colour icon showing a yellow smiley on a transparent background.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace {

const QString kAsset = QStringLiteral(QUELM_SOURCE_DIR "/assets/quelmwarte.ico");

QByteArray read_all(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

int run_make_icon(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(QUELM_MAKE_ICON), args);
    if (!p.waitForFinished(-1)) return -1;
    if (p.exitStatus() != QProcess::NormalExit) return -2;
    return p.exitCode();
}

unsigned u16(const QByteArray& d, qsizetype at) {
    return static_cast<unsigned>(static_cast<std::uint8_t>(d[at])) |
           static_cast<unsigned>(static_cast<std::uint8_t>(d[at + 1])) << 8;
}

unsigned u32(const QByteArray& d, qsizetype at) {
    return u16(d, at) | u16(d, at + 2) << 16;
}

// The images of the committed icon, keyed by their width.
std::map<int, QImage> icon_images() {
    std::map<int, QImage> images;
    QImageReader reader(kAsset, "ico");
    for (int k = 0; k < reader.imageCount(); ++k) {
        if (!reader.jumpToImage(k)) break;
        QImage img = reader.read();
        if (!img.isNull()) images[img.width()] = img.convertToFormat(QImage::Format_ARGB32);
    }
    return images;
}

bool opaque_rgb(const QImage& img, int x, int y, int r, int g, int b) {
    const QColor c = img.pixelColor(x, y);
    return c.alpha() == 255 && c.red() == r && c.green() == g && c.blue() == b;
}

bool is_black(const QImage& img, int x, int y) {
    return opaque_rgb(img, x, y, 0, 0, 0);
}
bool is_yellow(const QImage& img, int x, int y) {
    return opaque_rgb(img, x, y, 255, 255, 0);
}
bool is_dark_yellow(const QImage& img, int x, int y) {
    return opaque_rgb(img, x, y, 128, 128, 0);
}

}  // namespace

TEST(WindowIcon, GeneratorReproducesCommittedAssetByteForByte) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("icon.ico"));
    ASSERT_EQ(run_make_icon({out}), 0);

    const QByteArray generated = read_all(out);
    const QByteArray committed = read_all(kAsset);
    ASSERT_FALSE(committed.isEmpty()) << "missing " << kAsset.toStdString();
    ASSERT_EQ(generated.size(), committed.size());
    for (qsizetype i = 0; i < generated.size(); ++i) {
        ASSERT_EQ(generated[i], committed[i]) << "first difference at byte " << i;
    }
}

TEST(WindowIcon, GeneratorRefusesBadArguments) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_NE(run_make_icon({}), 0);
    EXPECT_NE(run_make_icon({QStringLiteral("a.ico"), QStringLiteral("b.ico")}), 0);
    EXPECT_NE(run_make_icon({dir.filePath(QStringLiteral("no/such/dir/icon.ico"))}), 0);
    // A failed run neither crashes nor leaves stray files next to the target.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// The stored layout: two 4-bit images with the standard 16-colour palette and a 1-bit mask.
TEST(WindowIcon, FileHoldsTwoSixteenColourImagesWithMask) {
    const QByteArray d = read_all(kAsset);
    ASSERT_GE(d.size(), 6 + 2 * 16);
    EXPECT_EQ(u16(d, 0), 0u);
    EXPECT_EQ(u16(d, 2), 1u);  // icon, not cursor
    ASSERT_EQ(u16(d, 4), 2u);

    // B, G, R, 0 in palette order.
    const std::array<std::array<int, 3>, 16> palette{{{0, 0, 0},
                                                      {128, 0, 0},
                                                      {0, 128, 0},
                                                      {128, 128, 0},
                                                      {0, 0, 128},
                                                      {128, 0, 128},
                                                      {0, 128, 128},
                                                      {192, 192, 192},
                                                      {128, 128, 128},
                                                      {255, 0, 0},
                                                      {0, 255, 0},
                                                      {255, 255, 0},
                                                      {0, 0, 255},
                                                      {255, 0, 255},
                                                      {0, 255, 255},
                                                      {255, 255, 255}}};

    std::vector<unsigned> sizes;
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const qsizetype e = 6 + 16 * k;
        const unsigned n = static_cast<std::uint8_t>(d[e]);
        sizes.push_back(n);
        EXPECT_EQ(static_cast<std::uint8_t>(d[e + 1]), n);
        EXPECT_EQ(static_cast<std::uint8_t>(d[e + 2]), 16);  // colours
        EXPECT_EQ(u16(d, e + 6), 4u);                        // bits per pixel

        const unsigned bytes = u32(d, e + 8);
        const unsigned off = u32(d, e + 12);
        const unsigned colour_row = (n * 4 + 31) / 32 * 4;
        const unsigned mask_row = (n + 31) / 32 * 4;
        ASSERT_EQ(bytes, 40 + 16 * 4 + (colour_row + mask_row) * n);
        ASSERT_LE(static_cast<qsizetype>(off) + bytes, d.size());

        EXPECT_EQ(u32(d, off), 40u);        // header size
        EXPECT_EQ(u32(d, off + 4), n);      // width
        EXPECT_EQ(u32(d, off + 8), 2 * n);  // colour and mask heights together
        EXPECT_EQ(u16(d, off + 12), 1u);    // planes
        EXPECT_EQ(u16(d, off + 14), 4u);    // bits per pixel
        EXPECT_EQ(u32(d, off + 16), 0u);    // uncompressed
        for (int c = 0; c < 16; ++c) {
            const qsizetype q = off + 40 + 4 * c;
            EXPECT_EQ(static_cast<std::uint8_t>(d[q + 2]), palette[c][0]) << "red of colour " << c;
            EXPECT_EQ(static_cast<std::uint8_t>(d[q + 1]), palette[c][1]) << "green of colour " << c;
            EXPECT_EQ(static_cast<std::uint8_t>(d[q + 0]), palette[c][2]) << "blue of colour " << c;
            EXPECT_EQ(static_cast<std::uint8_t>(d[q + 3]), 0) << "reserved of colour " << c;
        }
    }
    EXPECT_EQ(sizes, (std::vector<unsigned>{32, 16}));
}

TEST(WindowIcon, QtReadsBothImagesAsTransparentYellowSmiley) {
    QImageReader reader(kAsset, "ico");
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    ASSERT_EQ(reader.imageCount(), 2);

    const std::map<int, QImage> images = icon_images();
    ASSERT_EQ(images.size(), 2u);
    ASSERT_TRUE(images.count(32) && images.count(16));

    struct Case {
        int size;
        std::array<QPoint, 2> eyes;  // one pixel inside each eye
    };
    for (const Case& c :
         {Case{32, {QPoint(10, 11), QPoint(21, 11)}}, Case{16, {QPoint(4, 5), QPoint(11, 5)}}}) {
        SCOPED_TRACE(c.size);
        const QImage& img = images.at(c.size);
        const int n = c.size;
        ASSERT_EQ(img.height(), n);

        // Inside the disc it is yellow, in the corners fully transparent.
        EXPECT_TRUE(is_yellow(img, n / 2, n / 2));
        for (const QPoint p : {QPoint(0, 0), QPoint(n - 1, 0), QPoint(0, n - 1), QPoint(n - 1, n - 1)}) {
            EXPECT_EQ(img.pixelColor(p).alpha(), 0) << p.x() << "," << p.y();
        }

        // The eyes are black and mirror each other.
        for (const QPoint p : c.eyes) {
            EXPECT_TRUE(is_black(img, p.x(), p.y())) << p.x() << "," << p.y();
            EXPECT_TRUE(is_black(img, n - 1 - p.x(), p.y())) << n - 1 - p.x() << "," << p.y();
        }

        // Every pixel is either fully transparent or one of the smiley's colours, and the disc is
        // closed by a black outline: in each row the outermost opaque pixels are black.
        for (int y = 0; y < n; ++y) {
            int first = -1;
            int last = -1;
            for (int x = 0; x < n; ++x) {
                const int a = img.pixelColor(x, y).alpha();
                ASSERT_TRUE(a == 0 || a == 255) << x << "," << y;
                if (a == 0) continue;
                EXPECT_TRUE(is_black(img, x, y) || is_yellow(img, x, y) || is_dark_yellow(img, x, y))
                    << x << "," << y;
                if (first < 0) first = x;
                last = x;
            }
            ASSERT_GE(first, 0) << "row " << y << " is empty";
            EXPECT_TRUE(is_black(img, first, y)) << "row " << y;
            EXPECT_TRUE(is_black(img, last, y)) << "row " << y;
        }
        // The middle row spans the whole image: the disc fills it.
        EXPECT_NE(img.pixelColor(0, n / 2).alpha(), 0);
        EXPECT_NE(img.pixelColor(n - 1, n / 2).alpha(), 0);

        // Down the middle column from the centre: yellow face, the black smile, yellow chin, outline.
        std::vector<bool> runs;  // true for a black run
        for (int y = n / 2; y < n && img.pixelColor(n / 2, y).alpha() != 0; ++y) {
            const bool black = is_black(img, n / 2, y);
            if (runs.empty() || runs.back() != black) runs.push_back(black);
        }
        EXPECT_EQ(runs, (std::vector<bool>{false, true, false, true}));
    }
}

TEST(WindowIcon, SmallImageHasTwoDarkYellowPixelsAtTheRightEndOfTheSmile) {
    const std::map<int, QImage> images = icon_images();
    ASSERT_TRUE(images.count(16));
    const QImage& img = images.at(16);

    std::vector<QPoint> dark;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (is_dark_yellow(img, x, y)) dark.emplace_back(x, y);
        }
    }
    ASSERT_EQ(dark.size(), 2u);
    for (const QPoint p : dark) {
        // Right of the middle, in the lower half, and touching the black smile.
        EXPECT_GE(p.x(), 8);
        EXPECT_GE(p.y(), 8);
        bool touches_black = false;
        for (const QPoint q : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint r = p + q;
            if (img.rect().contains(r) && is_black(img, r.x(), r.y())) touches_black = true;
        }
        EXPECT_TRUE(touches_black) << p.x() << "," << p.y();
    }
}
