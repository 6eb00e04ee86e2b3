/*
 * Writes a byte buffer to a path, checking the target with stat and access first so that a fault
 * names its cause. A folder is refused and a device or pipe is written directly by writeInPlace. A
 * regular file or a new path goes through QSaveFile, which writes a file beside the target and
 * renames it over the target on commit.
 */
#include "platform/host/OutputFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes to an existing file that is not a regular one; the errno of the first fault, or 0.
int writeInPlace(const QByteArray &path, const QByteArray &bytes)
{
    // The path already exists and is not created; no O_TRUNC, since a device or pipe has nothing
    // to truncate.
    const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    qsizetype done = 0;
    int fault = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        // A write cut short by a signal is retried from the same position.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns 0 would loop forever, so it is reported as EIO.
            fault = n < 0 ? errno : EIO;
            break;
        }
        done += n;
    }
    // A failed close only counts when no write failed first, and an interrupted close is not
    // counted.
    if (::close(fd) != 0 && fault == 0 && errno != EINTR)
        fault = errno;
    return fault;
}

} // namespace

bool OutputFile::write(const QString &path, const QByteArray &bytes, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, why);
        return false;
    };
    const QFileInfo info(path);
    const QByteArray local = QFile::encodeName(path);
    struct stat st;
    if (::stat(local.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return fail(QStringLiteral("it is a folder"));
        if (!S_ISREG(st.st_mode)) {
            const int fault = writeInPlace(local, bytes);
            return fault == 0 || fail(reason(fault));
        }
        // Checking write permission here gives the permission error itself rather than a later
        // save failure.
        if (::access(local.constData(), W_OK) != 0)
            return fail(reason(errno));
    } else if (errno != ENOENT) {
        return fail(reason(errno));
    } else if (!info.absoluteDir().exists()) {
        return fail(QStringLiteral("no folder %1").arg(info.absolutePath()));
    }
    // The replacement is made beside the file, so the folder must take a new file.
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return fail(QStringLiteral("the folder %1: %2").arg(info.absolutePath(), reason(errno)));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("no new file can be made in %1: %2").arg(info.absolutePath(), file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        // The unfinished save is discarded, so the existing file keeps its old contents.
        file.cancelWriting();
        return fail(why);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
