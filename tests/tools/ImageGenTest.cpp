// The drawn bundle images: every name the program looks up is in the bundle at @2x and @3x, with the size its
// place on screen needs and the colours of its state. PNGs are decoded here with zlib through QtCore so the check
// does not depend on the project's image loading.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Rgba {
    int r, g, b, a;
};

struct Bitmap {
    int width = 0, height = 0;
    std::vector<Rgba> pixels; // row-major, straight alpha

    const Rgba &at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

int paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}

// Reads an 8-bit RGBA, non-interlaced PNG (what the image generator writes); nullopt with a message otherwise.
std::optional<Bitmap> readPng(const QString &path, std::string &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = "missing";
        return std::nullopt;
    }
    const QByteArray data = file.readAll();
    if (!data.startsWith("\x89PNG\r\n\x1a\n")) {
        error = "not a PNG";
        return std::nullopt;
    }
    Bitmap bitmap;
    QByteArray idat;
    for (qsizetype pos = 8; pos + 12 <= data.size();) {
        const auto length = qFromBigEndian<quint32>(data.constData() + pos);
        const QByteArray type = data.mid(pos + 4, 4);
        const QByteArray body = data.mid(pos + 8, length);
        if (type == "IHDR") {
            bitmap.width = int(qFromBigEndian<quint32>(body.constData()));
            bitmap.height = int(qFromBigEndian<quint32>(body.constData() + 4));
            if (body[8] != 8 || body[9] != 6 || body[12] != 0) {
                error = "not 8-bit RGBA without interlace";
                return std::nullopt;
            }
        } else if (type == "IDAT") {
            idat += body;
        }
        pos += 12 + qsizetype(length);
    }
    const int stride = bitmap.width * 4;
    const quint32 expected = quint32((stride + 1) * bitmap.height);
    QByteArray prefixed(4, '\0');
    qToBigEndian(expected, prefixed.data());
    const QByteArray raw = qUncompress(prefixed + idat);
    if (raw.size() != qsizetype(expected)) {
        error = "bad image data";
        return std::nullopt;
    }

    std::vector<uint8_t> prev(stride, 0), row(stride);
    bitmap.pixels.reserve(size_t(bitmap.width) * bitmap.height);
    for (int y = 0; y < bitmap.height; ++y) {
        const auto *line = reinterpret_cast<const uint8_t *>(raw.constData()) + size_t(y) * (stride + 1);
        const int filter = line[0];
        for (int i = 0; i < stride; ++i) {
            const int left = i >= 4 ? row[i - 4] : 0, up = prev[i], upLeft = i >= 4 ? prev[i - 4] : 0;
            int predictor = 0;
            switch (filter) {
            case 1: predictor = left; break;
            case 2: predictor = up; break;
            case 3: predictor = (left + up) / 2; break;
            case 4: predictor = paeth(left, up, upLeft); break;
            default: break;
            }
            row[i] = uint8_t(line[1 + i] + predictor);
        }
        for (int x = 0; x < bitmap.width; ++x)
            bitmap.pixels.push_back({row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]});
        prev = row;
    }
    return bitmap;
}

// The bundle file of NAME at a scale: ".png" of a name moves behind the scale suffix.
QString bundleFile(QString name, int scale)
{
    if (name.endsWith(QLatin1String(".png")))
        name.chop(4);
    return QStringLiteral("%1/%2@%3x.png").arg(QString::fromUtf8(SORVANE_BUNDLE_DIR), name).arg(scale);
}

// Mean colour of the clearly opaque pixels, and their count.
struct Ink {
    double r = 0, g = 0, b = 0;
    long count = 0;
};

Ink ink(const Bitmap &bitmap)
{
    Ink ink;
    for (const Rgba &p : bitmap.pixels) {
        if (p.a < 200)
            continue;
        ink.r += p.r;
        ink.g += p.g;
        ink.b += p.b;
        ++ink.count;
    }
    if (ink.count > 0) {
        ink.r /= double(ink.count);
        ink.g /= double(ink.count);
        ink.b /= double(ink.count);
    }
    return ink;
}

// How each image is shown: `fitW` x `fitH` is the room it gets in points; `exact` images are stretched over a
// frame of that size, so their aspect must match it; the others are shown at their own size and must fit.
struct Placement {
    const char *name;
    double fitW, fitH;
    bool exact;
};

const Placement kImages[] = {
    {"0app", 44, 44, true},                 // top bar's left button background
    {"icon_jiantou_back.png", 44, 44, true}, // same button, normal state
    {"code_00_up", 34, 33, false},          // tab button image area: 60 x 49 less insets (0, 13, 16, 13)
    {"code_00_down.png", 34, 33, false},
    {"code_01_up", 34, 33, false},
    {"code_01_down.png", 34, 33, false},
    {"code_02_up", 34, 33, false},
    {"code_02_down.png", 34, 33, false},
    {"icon-avatar-60x60", 60, 60, true},
    {"icon_jiazai01.png", 58, 58, true}, // loading effect, scale-to-fill 58 x 58
    {"icon_jiazai02.png", 58, 58, true},
    {"logo_home", 0, 0, false},
    {"tempHead", 0, 0, false},
    {"inimgbj", 0, 0, false},
};

TEST(ImageGen, EveryImageAtBothScalesWithTheRoomItIsShownIn)
{
    for (const Placement &img : kImages) {
        SCOPED_TRACE(img.name);
        std::string error;
        const auto at2 = readPng(bundleFile(QString::fromLatin1(img.name), 2), error);
        ASSERT_TRUE(at2) << "@2x: " << error;
        const auto at3 = readPng(bundleFile(QString::fromLatin1(img.name), 3), error);
        ASSERT_TRUE(at3) << "@3x: " << error;

        // Both scales describe the same point size.
        const double w = at2->width / 2.0, h = at2->height / 2.0;
        EXPECT_NEAR(at3->width / 3.0, w, 0.5);
        EXPECT_NEAR(at3->height / 3.0, h, 0.5);

        if (img.exact) {
            EXPECT_DOUBLE_EQ(w / h, img.fitW / img.fitH);
        } else if (img.fitW > 0) {
            EXPECT_LE(w, img.fitW);
            EXPECT_LE(h, img.fitH);
        }
        EXPECT_GT(ink(*at2).count, 0) << "nothing drawn";
        EXPECT_GT(ink(*at3).count, 0) << "nothing drawn";
    }
}

// The tab button shows the down image when selected, next to a blue title, and the up image next to a grey one.
TEST(ImageGen, TabIconsAreGreyWhenUpAndBlueWhenDown)
{
    for (int tab = 0; tab < 3; ++tab) {
        for (bool down : {false, true}) {
            const QString name = down ? QStringLiteral("code_0%1_down.png").arg(tab) : QStringLiteral("code_0%1_up").arg(tab);
            SCOPED_TRACE(name.toStdString());
            std::string error;
            const auto bitmap = readPng(bundleFile(name, 2), error);
            ASSERT_TRUE(bitmap) << error;
            const Ink colour = ink(*bitmap);
            ASSERT_GT(colour.count, 0);
            if (down) {
                EXPECT_NEAR(colour.r, 31, 12);
                EXPECT_NEAR(colour.g, 183, 12);
                EXPECT_NEAR(colour.b, 255, 12);
            } else {
                EXPECT_NEAR(colour.r, colour.b, 6);
                EXPECT_NEAR(colour.g, colour.b, 6);
                EXPECT_LT(colour.b, 180);
            }
        }
    }
}

// The tab button centres its image only when the image fills the 34-point width of its area; a narrower image is
// pushed left by the title sharing its row. The glyph itself must sit on the icon's centre line.
TEST(ImageGen, TabIconsFillTheAreaWidthWithTheGlyphCentred)
{
    for (const char *name : {"code_00_up", "code_00_down.png", "code_01_up", "code_01_down.png", "code_02_up",
                             "code_02_down.png"}) {
        SCOPED_TRACE(name);
        std::string error;
        const auto bitmap = readPng(bundleFile(QString::fromLatin1(name), 3), error);
        ASSERT_TRUE(bitmap) << error;
        EXPECT_EQ(bitmap->width, 34 * 3);
        int left = bitmap->width, right = -1;
        for (int y = 0; y < bitmap->height; ++y)
            for (int x = 0; x < bitmap->width; ++x)
                if (bitmap->at(x, y).a > 40) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, left);
        EXPECT_NEAR((left + right + 1) / 2.0, bitmap->width / 2.0, 1.5);
    }
}

// The ring's turning is only seen if the ring does not look the same at every angle: a quarter turn must move its
// ink.
TEST(ImageGen, LoadingRingShowsItsTurn)
{
    auto quarterTurnDifference = [](const Bitmap &b) {
        long diff = 0;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                diff += std::abs(b.at(x, y).a - b.at(b.width - 1 - y, x).a);
        return double(diff) / (255.0 * b.width * b.height);
    };
    std::string error;
    const auto ring = readPng(bundleFile(QStringLiteral("icon_jiazai01.png"), 2), error);
    ASSERT_TRUE(ring) << error;
    EXPECT_GT(quarterTurnDifference(*ring), 0.01);
}

} // namespace
