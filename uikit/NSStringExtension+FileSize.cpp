/*
 * Measures the bytes of a file, or of everything below a folder, in three ways: through the file
 * manager's attributes, through lstat on each path, or by a descriptor-relative walk of the folder
 * tree. The first two folder sums list subpaths through the file manager and add each item's size,
 * while the third reads directory entries directly. Any failure to find, open or stat an item
 * counts as 0 bytes rather than as an error.
 */
#include "uikit/NSStringExtension.h"

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPathUtilities.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace NSStringExtension {

std::int64_t fileSizeAtPath1(const QString &path)
{
    const auto manager = NSFileManager::defaultManager();
    // A missing path gives 0, the same result as an empty file.
    if (!manager->fileExistsAtPath(path))
        return 0;
    const auto attributes = manager->attributesOfItemAtPath(path);
    return attributes ? attributes->fileSize : 0;
}

std::int64_t fileSizeAtPath2(const QString &path)
{
    struct stat info;
    // lstat reports a symbolic link's own size, not its target's.
    if (::lstat(path.toUtf8().constData(), &info) != 0)
        return 0;
    return std::int64_t(info.st_size);
}

namespace {

template <class ItemSize>
std::int64_t sumBelow(const QString &path, ItemSize itemSize)
{
    const auto manager = NSFileManager::defaultManager();
    if (!manager->fileExistsAtPath(path))
        return 0;
    const auto subpaths = manager->subpathsAtPath(path);
    if (!subpaths)
        return 0;
    std::int64_t total = 0;
    // Each subpath is relative to path, so it is joined back onto path before it is measured.
    for (const QString &subpath : *subpaths)
        total += itemSize(NSStringPathExtensions::stringByAppendingPathComponent(path, subpath));
    return total;
}

// The entries of the open folder `folder` (closed on return). Entries are reached relative to the folder's
// descriptor, so the depth of the tree puts no limit on the length of the paths walked.
std::int64_t walk(DIR *folder)
{
    std::int64_t total = 0;
    const int folderFd = ::dirfd(folder);
    while (const dirent *entry = ::readdir(folder)) {
        const char *name = entry->d_name;
        struct stat info;
        switch (entry->d_type) {
        case DT_DIR: {
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                break;
            // O_NOFOLLOW keeps the walk from descending through a link into another tree.
            const int fd = ::openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                if (DIR *child = ::fdopendir(fd))
                    total += walk(child);
                else
                    ::close(fd);
            }
            // The folder's own entry size is added whether or not the folder could be opened.
            if (::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) == 0)
                total += std::int64_t(info.st_size);
            break;
        }
        case DT_REG:
        case DT_LNK:
            if (::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) == 0)
                total += std::int64_t(info.st_size);
            break;
        default:
            // Devices, pipes, sockets and entries of unknown type add nothing.
            break;
        }
    }
    ::closedir(folder);
    return total;
}

} // namespace

std::int64_t folderSizeAtPath1(const QString &path)
{
    return sumBelow(path, fileSizeAtPath1);
}

std::int64_t folderSizeAtPath2(const QString &path)
{
    return sumBelow(path, fileSizeAtPath2);
}

std::int64_t folderSizeAtPath3(const QString &path)
{
    return _folderSizeAtPath(path.toUtf8().constData());
}

std::int64_t _folderSizeAtPath(const char *path)
{
    if (!path)
        return 0;
    DIR *folder = ::opendir(path);
    if (!folder)
        return 0;
    // walk closes the folder itself.
    return walk(folder);
}

} // namespace NSStringExtension
