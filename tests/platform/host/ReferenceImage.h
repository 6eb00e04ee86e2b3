#pragma once
// Reference images for renderer tests: tests/fixtures/host/NAME.png. With SORVANE_UPDATE_REFERENCES=1 in the
// environment the images are written instead of compared (review them before committing).

#include "platform/host/ImageComparison.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>

inline QString referenceImagePath(const QString &name)
{
    return QStringLiteral(SORVANE_FIXTURES_DIR "/host/") + name + QStringLiteral(".png");
}

// Channel differences up to 24 and up to 0.2% of differing pixels are tolerated (antialiasing and glyph
// rasterising may differ slightly between font engine builds).
inline ::testing::AssertionResult matchesReference(const QImage &image, const QString &name)
{
    const QString path = referenceImagePath(name);
    if (qEnvironmentVariableIntValue("SORVANE_UPDATE_REFERENCES") == 1) {
        QDir().mkpath(QStringLiteral(SORVANE_FIXTURES_DIR "/host"));
        if (!image.save(path))
            return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        return ::testing::AssertionSuccess();
    }
    const QImage expected(path);
    if (expected.isNull())
        return ::testing::AssertionFailure() << "no reference image " << path.toStdString()
                                             << " (run with SORVANE_UPDATE_REFERENCES=1 to write it)";
    const ImageComparison c = ImageComparison::compare(image, expected, 24);
    const long allowed = long(image.width()) * image.height() / 500;
    if (c.matches(allowed))
        return ::testing::AssertionSuccess();
    const QString actualPath = QDir::temp().filePath(QStringLiteral("sorvane-actual-") + name + QStringLiteral(".png"));
    image.save(actualPath);
    return ::testing::AssertionFailure() << name.toStdString() << ": " << c.describe().toStdString()
                                         << "; the rendering is saved as " << actualPath.toStdString();
}
