#pragma once
// File primitives shared by the file manager and the property-list reader and writer.

#include "platform/foundation/NSFileManager.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace NSFileManagerPrivate {

// What identifies a file's content without reading it: changes to any field mean the file may have changed.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;

    bool operator==(const FileIdentity &) const = default;
};

QByteArray encodePath(const QString &path);

// The identity of the file at the path (followed through links); nothing when it cannot be stat'ed.
std::optional<FileIdentity> identityOf(const QString &path);

struct FileContents {
    // With `keepAlive` set, `bytes` is a view of a large block that lives as long as `keepAlive`.
    QByteArray bytes;
    std::shared_ptr<void> keepAlive;
    FileIdentity identity; // of the file that was read, taken on the open descriptor
};
// Reads the whole regular file; nothing when it is missing, not a regular file or unreadable. With `allowView`,
// a large file is read into a huge-page block rather than into an owned QByteArray (see FileContents).
std::optional<FileContents> readFile(const QString &path, bool allowView = false);

// Opens a regular file for reading (close-on-exec); -1 when it is missing, not a regular file or unreadable.
int openRegularFile(const QString &path, FileIdentity &identity);
std::optional<FileIdentity> identityOfDescriptor(int fd);
// read(2) retried on interruption: the bytes read, 0 at the end, -1 on error.
std::int64_t readSome(int fd, char *buffer, std::int64_t capacity);

// Writes every byte to the descriptor, retrying on interruption; false on any error.
bool writeAll(int fd, const char *data, std::size_t size);

// Writes a file through `produce`, which gets the open descriptor and returns whether it wrote everything.
// Atomically: a temporary file beside the target, fsync, rename over the target, fsync of the folder; otherwise
// the target is truncated and written in place. False on any failure; an atomic write then leaves the target as
// it was and no temporary file behind. `written` (when given) receives the identity of the file just stored.
bool writeFile(const QString &path, bool atomically, const std::function<bool(int fd)> &produce,
               const NSAtomicWriteHooks &hooks = {}, FileIdentity *written = nullptr);

// The current time on the coarse clock that stamps file times, in ns since 1970.
std::int64_t coarseNowNs();

} // namespace NSFileManagerPrivate
