#pragma once
// Saving screens as PNG files.

#include <QImage>
#include <QString>

class PngFile {
public:
    // Writes the image to `path` as OutputFile does; on a fault sets `error` and returns false.
    static bool write(const QImage &image, const QString &path, QString *error);
};
