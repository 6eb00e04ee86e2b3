// Renders every registered drawing into OUTDIR as NAME@2x.png and NAME@3x.png (".png" of a name moves behind the
// scale suffix: "a.png" -> "a@2x.png").
#include "ImageGen.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdio>

// A function-local static is built on first use, so registrars running in other files' static
// initializers can append to it before main regardless of file initialization order.
std::vector<ImageDrawing> &imageDrawings()
{
    static std::vector<ImageDrawing> drawings;
    return drawings;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    // The offscreen platform lets the tool run without a display; it must be set before
    // QGuiApplication is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    for (const ImageDrawing &d : imageDrawings()) {
        QString base = d.name;
        if (base.endsWith(QLatin1String(".png")))
            base.chop(4);
        for (int scale : {2, 3}) {
            // Pixel size is points times scale, rounded: a 34 x 32 drawing gives 102 x 96 at @3x.
            QImage image(qRound(d.width * scale), qRound(d.height * scale), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.scale(scale, scale);
            d.draw(p);
            p.end();
            const QString path = QStringLiteral("%1/%2@%3x.png").arg(outDir, base).arg(scale);
            // The first failed write ends the run with status 1; images already written stay. A
            // wrong argument count gives status 2.
            if (!image.save(path, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}
