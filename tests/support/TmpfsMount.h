#pragma once
// A small tmpfs mounted over a folder for the length of a test, to give a full disk or a read-only folder for
// real. Mounting needs root (or CAP_SYS_ADMIN); where it is not allowed the mount is absent and reason() says why,
// so the test can skip.

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>

class TmpfsMount {
public:
    TmpfsMount(const QString &folder, long long bytes) : folder_(QFile::encodeName(folder))
    {
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        if (::mount("tmpfs", folder_.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0)
            mounted_ = true;
        else
            reason_ = QStringLiteral("cannot mount a tmpfs on %1: %2")
                          .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~TmpfsMount()
    {
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;

    explicit operator bool() const { return mounted_; }
    const QString &reason() const { return reason_; }

    // Everything on it stays; writes fail from now on.
    bool remountReadOnly()
    {
        return ::mount(nullptr, folder_.constData(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                       nullptr) == 0;
    }
    bool remountWritable()
    {
        return ::mount(nullptr, folder_.constData(), nullptr, MS_REMOUNT | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }

    // Fills the free space but `leave` bytes with a file named `name`; gives its path.
    QString fill(const QString &name, long long leave) const
    {
        const QString path = QFile::decodeName(folder_) + QLatin1Char('/') + name;
        QFile filler(path);
        if (!filler.open(QIODevice::WriteOnly))
            return path;
        const QByteArray block(4096, 'x');
        // tmpfs counts whole pages: write page by page until only `leave` bytes are left, or the disk is full.
        while (filler.write(block) == block.size()) {
            if (!filler.flush())
                break;
            if (freeBytes() <= leave)
                break;
        }
        return path;
    }
    long long freeBytes() const
    {
        struct statvfs s;
        if (::statvfs(folder_.constData(), &s) != 0)
            return 0;
        return (long long)s.f_bavail * (long long)s.f_frsize;
    }

private:
    QByteArray folder_;
    bool mounted_ = false;
    QString reason_;
};

