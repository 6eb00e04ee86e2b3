/*
 * Encodes the image as PNG in memory, then hands the bytes to OutputFile::write, so an encoding
 * fault is reported as "cannot write PATH" before any file is touched.
 */
#include "platform/host/PngFile.h"

#include "platform/host/OutputFile.h"

#include <QBuffer>
#include <QImageWriter>

bool PngFile::write(const QImage &image, const QString &path, QString *error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, writer.errorString());
        return false;
    }
    return OutputFile::write(path, bytes, error);
}
