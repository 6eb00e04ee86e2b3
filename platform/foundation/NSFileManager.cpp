/*
 * Implements file access with POSIX calls on UTF-8 encoded paths. Reads open only regular files,
 * without waiting, and read to the end whatever size stat reported. They return the bytes together
 * with a FileIdentity taken from the same descriptor. Large reads can land in a huge-page block
 * that a QByteArray only views and that keepAlive holds. Atomic writes go to a uniquely named
 * temporary file beside the target, which is synced, closed and renamed over the target before the
 * folder itself is synced. removeAtomicWriteLeftovers deletes such temporaries left behind by
 * interrupted writes.
 */
#include "platform/foundation/NSFileManager.h"

#include "platform/foundation/NSFileManager_p.h"
#include "platform/foundation/LargeBlockAllocator_p.h"
#include "platform/foundation/NSPathUtilities.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace NSFileManagerPrivate {

namespace {

std::int64_t toNs(const timespec &t)
{
    // For example, 3 s and 500 ns give 3,000,000,500; a signed 64-bit count spans about 292 years
    // either side of 1970.
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

FileIdentity identityFromStat(const struct stat &st)
{
    // Device and inode say which file this is; size, mtime and ctime say whether it may have
    // changed. ctime also moves on metadata changes such as chmod.
    return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::int64_t(st.st_size), toNs(st.st_mtim),
            toNs(st.st_ctim)};
}

int closeQuietly(int fd)
{
    return ::close(fd);
}

} // namespace

QByteArray encodePath(const QString &path)
{
    return path.toUtf8();
}

std::optional<FileIdentity> identityOf(const QString &path)
{
    struct stat st;
    // stat follows symbolic links, so the identity is that of the final target.
    if (::stat(encodePath(path).constData(), &st) != 0)
        return std::nullopt;
    return identityFromStat(st);
}

namespace {

// Reads to the end rather than trusting the size: the file may grow or shrink meanwhile.
bool readToEnd(int fd, char *buffer, qsizetype capacity, qsizetype &used)
{
    // Returns true both at end of file and when the buffer is full; the caller tells the two apart
    // by checking whether used equals capacity. EINTR repeats the same read.
    used = 0;
    while (used < capacity) {
        const ssize_t n = ::read(fd, buffer + used, size_t(capacity - used));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        used += n;
    }
    return true;
}

// Opens a regular file for reading and stats it; -1 for anything else. The open does not wait: a FIFO (or a link
// to one) would block a plain open until a writer came.
int openRegular(const QString &path, struct stat &st)
{
    // Opening a FIFO with O_NONBLOCK returns at once, and fstat then rejects it. For a regular
    // file the flag is cleared afterwards, so later reads block normally.
    const int fd = ::open(encodePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        closeQuietly(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        closeQuietly(fd);
        return -1;
    }
    return fd;
}

struct LargeBlock {
    // data is null when the kernel refuses the block, and release() ignores null. size keeps the
    // unrounded count, which release rounds up the same way allocate did.
    explicit LargeBlock(std::size_t bytes) : data(LargeBlocks::allocate(bytes)), size(bytes) {}
    LargeBlock(const LargeBlock &) = delete;
    LargeBlock &operator=(const LargeBlock &) = delete;
    ~LargeBlock() { LargeBlocks::release(data, size); }

    void *data;
    std::size_t size;
};

} // namespace

std::optional<FileContents> readFile(const QString &path, bool allowView)
{
    struct stat st;
    const int fd = openRegular(path, st);
    if (fd < 0)
        return std::nullopt;
    FileContents out;
    // Room for a little growth: a buffer that fills up is read again, larger, until the end is reached.
    qsizetype capacity = qsizetype(st.st_size) + 4096;
    for (;;) {
        qsizetype used = 0;
        bool ok;
        // A huge-page block is used only when views are allowed and the buffer reaches kThreshold
        // (1 MB). out.bytes only points into the block, so keepAlive must outlive those bytes.
        if (allowView && std::size_t(capacity) >= LargeBlocks::kThreshold) {
            auto block = std::make_shared<LargeBlock>(std::size_t(capacity));
            if (!block->data) {
                closeQuietly(fd);
                return std::nullopt;
            }
            // Every pass seeks back to 0, so a retry with a larger buffer reads the whole file
            // again rather than continuing where it stopped.
            ok = ::lseek(fd, 0, SEEK_SET) == 0 && readToEnd(fd, static_cast<char *>(block->data), capacity, used);
            out.bytes = QByteArray::fromRawData(static_cast<const char *>(block->data), used);
            // Assigning keepAlive frees the smaller block from the previous pass, after out.bytes
            // has already been re-pointed at the new one.
            out.keepAlive = std::move(block);
        } else {
            out.bytes.resize(capacity);
            ok = ::lseek(fd, 0, SEEK_SET) == 0 && readToEnd(fd, out.bytes.data(), capacity, used);
            out.bytes.resize(used);
        }
        if (!ok) {
            closeQuietly(fd);
            return std::nullopt;
        }
        // A full buffer cannot be told apart from a file of exactly that length, so that case
        // always retries at double the size.
        if (used < capacity)
            break;
        capacity *= 2;
    }
    // The identity comes from the open descriptor after the last read, so it describes the file
    // that was read even if the path now names another.
    if (::fstat(fd, &st) != 0) {
        closeQuietly(fd);
        return std::nullopt;
    }
    out.identity = identityFromStat(st);
    closeQuietly(fd);
    return out;
}

int openRegularFile(const QString &path, FileIdentity &identity)
{
    struct stat st;
    const int fd = openRegular(path, st);
    // identity is written only when the open succeeds; on -1 it keeps its previous value.
    if (fd >= 0)
        identity = identityFromStat(st);
    return fd;
}

std::optional<FileIdentity> identityOfDescriptor(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return identityFromStat(st);
}

// Returns the byte count, 0 at end of file, or -1 with errno set; only EINTR causes a retry.
std::int64_t readSome(int fd, char *buffer, std::int64_t capacity)
{
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size_t(capacity));
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

bool writeAll(int fd, const char *data, std::size_t size)
{
    // write may accept fewer bytes than requested; the loop moves past what was written until
    // everything is out, retrying on EINTR.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

namespace {

// The temporary file of an atomic write: ".NAME.PID-N-XXXXXXXX.tmp" beside the target NAME, N a counter of the
// process, XXXXXXXX eight random lower-case hex digits.
QString temporaryPathFor(const QString &path)
{
    // The counter is shared by all threads. Each thread seeds its own generator once, so
    // concurrent calls do not share random state.
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937_64 random{std::random_device{}()};
    const QString folder = NSStringPathExtensions::stringByDeletingLastPathComponent(path);
    // For example, the third write to "/d/notes.txt" from process 412 could use
    // "/d/.notes.txt.412-2-00000a3f.tmp"; the width 8, base 16 and '0' fill pad the hex part to
    // eight digits.
    const QString name = QStringLiteral(".%1.%2-%3-%4.tmp")
                             .arg(NSStringPathExtensions::lastPathComponent(path))
                             .arg(::getpid())
                             .arg(counter.fetch_add(1))
                             .arg(random() & 0xFFFFFFFFu, 8, 16, QLatin1Char('0'));
    return folder.isEmpty() ? name : NSStringPathExtensions::stringByAppendingPathComponent(folder, name);
}

// Whether a file name is one temporaryPathFor makes.
bool isTemporaryName(const QString &name)
{
    // Mirrors temporaryPathFor: a pid without a leading zero, a counter that is 0 or has no
    // leading zero, and eight lower-case hex digits. DotMatchesEverything lets the target name
    // contain any character.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("\\..+\\.[1-9][0-9]*-(0|[1-9][0-9]*)-[0-9a-f]{8}\\.tmp")),
        QRegularExpression::DotMatchesEverythingOption);
    return pattern.match(name).hasMatch();
}

bool syncFolderOf(const QString &path)
{
    QString folder = NSStringPathExtensions::stringByDeletingLastPathComponent(path);
    if (folder.isEmpty())
        folder = QStringLiteral(".");
    // The folder is opened only so that it can be fsynced.
    const int fd = ::open(encodePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Some file systems cannot sync a folder (EINVAL); the rename is then as durable as they make it.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    closeQuietly(fd);
    return ok;
}

} // namespace

bool writeFile(const QString &path, bool atomically, const std::function<bool(int fd)> &produce,
               const NSAtomicWriteHooks &hooks, FileIdentity *written)
{
    if (path.isEmpty())
        return false;
    if (!atomically) {
        // In non-atomic mode the target is truncated and written in place. The close result counts
        // too, so a close that reports an error fails the write.
        const int fd = ::open(encodePath(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0)
            return false;
        bool ok = produce(fd);
        struct stat st;
        if (ok && written && ::fstat(fd, &st) == 0)
            *written = identityFromStat(st);
        // The identity is taken before close, while fd is still valid, and only when produce
        // succeeded.
        ok = closeQuietly(fd) == 0 && ok;
        return ok;
    }

    QString temporary;
    int fd = -1;
    // O_EXCL fails with EEXIST when the name is already taken, and up to 16 fresh names are tried.
    // Any other error ends the write at once.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = temporaryPathFor(path);
        fd = ::open(encodePath(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    const QByteArray tmp = encodePath(temporary);
    // `open` says whether fd still needs closing; the temporary file is unlinked on every failure
    // path, so no leftover remains.
    auto fail = [&](bool open) {
        if (open)
            closeQuietly(fd);
        ::unlink(tmp.constData());
        return false;
    };
    if (!produce(fd))
        return fail(true);
    // beforeSync runs after the contents are written and before they are synced.
    if (hooks.beforeSync)
        hooks.beforeSync();
    // The data is synced before the rename, so the target never names a file whose contents are
    // not yet on disk.
    if (::fsync(fd) != 0)
        return fail(true);
    if (closeQuietly(fd) != 0)
        return fail(false);
    if (::rename(tmp.constData(), encodePath(path).constData()) != 0)
        return fail(false);
    // The identity comes from stat on the renamed target; if that stat fails, *written is left
    // unchanged.
    if (written) {
        if (auto id = identityOf(path))
            *written = *id;
    }
    // The folder sync makes the rename itself durable. Its result becomes the write's result, even
    // though the new contents are already in place.
    return syncFolderOf(path);
}

std::int64_t coarseNowNs()
{
    timespec t;
    ::clock_gettime(CLOCK_REALTIME_COARSE, &t);
    return toNs(t);
}

} // namespace NSFileManagerPrivate

using namespace NSFileManagerPrivate;

std::shared_ptr<NSFileManager> NSFileManager::defaultManager()
{
    // A function-local static is initialised once, safely across threads, so every caller shares
    // one manager.
    static const std::shared_ptr<NSFileManager> manager = NSObject::make<NSFileManager>();
    return manager;
}

bool NSFileManager::fileExistsAtPath(const QString &path) const
{
    return fileExistsAtPath(path, nullptr);
}

bool NSFileManager::fileExistsAtPath(const QString &path, bool *isDirectory) const
{
    struct stat st;
    // stat follows links, so a link to a folder counts as a folder, and a dangling link counts as
    // not existing.
    const bool exists = !path.isEmpty() && ::stat(encodePath(path).constData(), &st) == 0;
    if (isDirectory)
        *isDirectory = exists && S_ISDIR(st.st_mode);
    return exists;
}

bool NSFileManager::createDirectoryAtPath(const QString &path, bool withIntermediateDirectories) const
{
    if (path.isEmpty())
        return false;
    if (!withIntermediateDirectories)
        return ::mkdir(encodePath(path).constData(), 0755) == 0;
    // full has repeated and trailing slashes dropped, so each '/' marks the end of a real prefix.
    const QByteArray full = encodePath(NSStringPathExtensions::stringByAppendingPathComponent(path, QString()));
    // mkdir each prefix in turn; an existing folder on the way is fine.
    for (qsizetype i = 1; i <= full.size(); ++i) {
        if (i < full.size() && full[i] != '/')
            continue;
        const QByteArray prefix = full.left(i);
        if (::mkdir(prefix.constData(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st;
    // The final check catches a file already sitting at the path: mkdir reported EEXIST, but the
    // path is not a folder.
    return ::stat(full.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

bool removeRecursively(const QByteArray &path)
{
    struct stat st;
    // lstat does not follow links, so a link is unlinked itself and its target's contents are
    // never touched.
    if (::lstat(path.constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode))
        return ::unlink(path.constData()) == 0;
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return false;
    bool ok = true;
    while (dirent *e = ::readdir(dir)) {
        const char *name = e->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        // Removal continues past a failed entry so that as much as possible goes; the folder's
        // rmdir then fails if anything remained.
        ok = removeRecursively(path + '/' + name) && ok;
    }
    ::closedir(dir);
    return ::rmdir(path.constData()) == 0 && ok;
}

std::optional<QStringList> listFolder(const QByteArray &path)
{
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return std::nullopt;
    QStringList names;
    while (dirent *e = ::readdir(dir)) {
        const char *name = e->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        names.append(QString::fromUtf8(name));
    }
    ::closedir(dir);
    // Sorting, by UTF-16 code units, makes listings independent of readdir's order.
    std::sort(names.begin(), names.end());
    return names;
}

void collectSubpaths(const QByteArray &folder, const QString &prefix, QStringList &out)
{
    const auto names = listFolder(folder);
    if (!names)
        return;
    for (const QString &name : *names) {
        const QString relative = prefix.isEmpty() ? name : prefix + u'/' + name;
        out.append(relative);
        // At the root the child would otherwise begin with "//".
        const QByteArray child = (folder == "/" ? QByteArray() : folder) + '/' + name.toUtf8();
        struct stat st;
        // lstat means linked folders are listed but not entered, so a link loop cannot make the
        // recursion endless.
        if (::lstat(child.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            collectSubpaths(child, relative, out);
    }
}

} // namespace

namespace {

// The path with repeated and trailing slashes dropped: "link/" would make lstat follow the link.
QByteArray standardPath(const QString &path)
{
    return encodePath(NSStringPathExtensions::stringByAppendingPathComponent(path, QString()));
}

} // namespace

bool NSFileManager::removeItemAtPath(const QString &path) const
{
    // standardPath drops a trailing slash, so "link/" removes the link instead of following it
    // into its target.
    return !path.isEmpty() && removeRecursively(standardPath(path));
}

std::optional<NSFileAttributes> NSFileManager::attributesOfItemAtPath(const QString &path) const
{
    struct stat st;
    if (path.isEmpty() || ::lstat(standardPath(path).constData(), &st) != 0)
        return std::nullopt;
    NSFileAttributes a;
    a.fileSize = std::int64_t(st.st_size);
    if (S_ISREG(st.st_mode))
        a.fileType = NSFileType::Regular;
    else if (S_ISDIR(st.st_mode))
        a.fileType = NSFileType::Directory;
    else if (S_ISLNK(st.st_mode))
        a.fileType = NSFileType::SymbolicLink;
    // Seconds since 1970 as a double: 5 s and 250,000,000 ns give 5.25. Other file types leave
    // fileType at its default.
    a.modificationDate = double(st.st_mtim.tv_sec) + double(st.st_mtim.tv_nsec) / 1e9;
    return a;
}

std::optional<QStringList> NSFileManager::contentsOfDirectoryAtPath(const QString &path) const
{
    if (path.isEmpty())
        return std::nullopt;
    return listFolder(encodePath(path));
}

std::optional<QStringList> NSFileManager::subpathsAtPath(const QString &path) const
{
    if (path.isEmpty())
        return std::nullopt;
    const QByteArray folder = encodePath(NSStringPathExtensions::stringByAppendingPathComponent(path, QString()));
    struct stat st;
    if (::stat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    // The probe makes an unopenable top folder give nullopt rather than an empty list; unreadable
    // subfolders are simply skipped by collectSubpaths.
    DIR *probe = ::opendir(folder.constData());
    if (!probe)
        return std::nullopt;
    ::closedir(probe);
    QStringList out;
    collectSubpaths(folder, QString(), out);
    return out;
}

std::optional<QByteArray> NSFileManager::contentsAtPath(const QString &path) const
{
    auto contents = readFile(path);
    if (!contents)
        return std::nullopt;
    return std::move(contents->bytes);
}

std::optional<QString> NSFileManager::stringWithContentsOfFile(const QString &path) const
{
    const auto bytes = contentsAtPath(path);
    if (!bytes)
        return std::nullopt;
    // Any invalid UTF-8 sequence sets hasError, so such a file yields nullopt instead of text with
    // replacement characters.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(*bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool NSFileManager::writeData(const QByteArray &data, const QString &path, bool atomically,
                              const NSAtomicWriteHooks &hooks) const
{
    // The lambda writes the whole buffer, retrying short writes; writeFile decides whether it
    // lands in place or through a temporary file.
    return writeFile(
        path, atomically, [&](int fd) { return writeAll(fd, data.constData(), size_t(data.size())); }, hooks);
}

bool NSFileManager::writeString(const QString &text, const QString &path, bool atomically) const
{
    return writeData(text.toUtf8(), path, atomically);
}

int NSFileManager::removeAtomicWriteLeftovers(const QString &folder) const
{
    if (folder.isEmpty())
        return 0;
    const QByteArray base = standardPath(folder);
    DIR *dir = ::opendir(base.constData());
    if (!dir)
        return 0;
    int removed = 0;
    while (dirent *e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        // Names that are not valid UTF-8 cannot come from temporaryPathFor, so they are skipped
        // before the pattern is matched.
        if (!QUtf8StringView(name).isValidUtf8() || !isTemporaryName(QString::fromUtf8(name)))
            continue;
        const QByteArray file = base + '/' + name;
        struct stat st;
        // Only regular files are removed, and lstat keeps a matching symbolic link from being
        // followed; the count includes only files actually unlinked.
        if (::lstat(file.constData(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(file.constData()) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}
