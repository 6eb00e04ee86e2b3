#pragma once
// Saving screens as PNG files.

#include <QImage>
#include <QString>

class PngFile {
public:
    // Writes the image to `path` (relative to the current directory); on a fault sets `error` and returns false.
    // The folder must exist.
    static bool write(const QImage &image, const QString &path, QString *error);
};
