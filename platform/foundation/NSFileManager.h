#pragma once
// The file manager and the platform's whole-file reads and writes (NSData / NSString -writeToFile:atomically:).
// Paths are QStrings taken as UTF-8 on disk. No call throws; failures come back as false or nothing.

#include "platform/foundation/NSObject.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

enum class NSFileType { Regular, Directory, SymbolicLink, Other };

// What -attributesOfItemAtPath:error: reports (NSFileSize, NSFileType, NSFileModificationDate).
struct NSFileAttributes {
    std::int64_t fileSize = 0;
    NSFileType fileType = NSFileType::Other;
    // Seconds since 1970-01-01 UTC, with the file system's precision.
    double modificationDate = 0;
};

// Hooks into an atomic write, for measurements.
struct NSAtomicWriteHooks {
    // Runs after the data reached the temporary file and before the fsync of the file, the rename and the fsync
    // of the folder.
    std::function<void()> beforeSync;
};

class NSFileManager : public NSObject {
public:
    NS_CLASS_NAME(NSFileManager)

    static std::shared_ptr<NSFileManager> defaultManager();

    // True when a file or a folder stands at the path (a symbolic link counts by its target).
    bool fileExistsAtPath(const QString &path) const;
    bool fileExistsAtPath(const QString &path, bool *isDirectory) const;

    // Creates the folder (mode 0755). With intermediate folders, missing parents are created too and an existing
    // folder is success; without, the parent must exist and the path must be free.
    bool createDirectoryAtPath(const QString &path, bool withIntermediateDirectories) const;
    // Removes a file, a link (not its target) or a folder with everything below it.
    bool removeItemAtPath(const QString &path) const;

    // The item itself (a symbolic link is not followed); nothing when nothing stands at the path.
    std::optional<NSFileAttributes> attributesOfItemAtPath(const QString &path) const;
    // Names in the folder (no "." or ".."), sorted; nothing when the path is not a readable folder.
    std::optional<QStringList> contentsOfDirectoryAtPath(const QString &path) const;
    // Every item below the folder at any depth, folders included, as paths relative to it; a folder comes
    // before its contents, names sorted at each level; links are listed, not followed. Nothing when the path is
    // not a readable folder.
    std::optional<QStringList> subpathsAtPath(const QString &path) const;

    // The file's bytes; nothing when it cannot be read.
    std::optional<QByteArray> contentsAtPath(const QString &path) const;
    // The file read as UTF-8 text (a leading byte-order mark dropped); nothing when it is missing, unreadable or
    // not valid UTF-8.
    std::optional<QString> stringWithContentsOfFile(const QString &path) const;

    // Writes the bytes. Atomically: into a temporary file beside the target, fsync, rename over the target, fsync
    // of the folder, so a reader finds the old file or the new one whole. True only when the data was written
    // (a missing folder or a full disk give false and leave the target as it was).
    bool writeData(const QByteArray &data, const QString &path, bool atomically = true,
                   const NSAtomicWriteHooks &hooks = {}) const;
    // The text as UTF-8 (no byte-order mark), as writeData.
    bool writeString(const QString &text, const QString &path, bool atomically = true) const;

    // Removes the temporary files of atomic writes that were stopped before their rename: the regular files of
    // the folder itself named exactly as writeData names them (".NAME.PID-N-XXXXXXXX.tmp"); nothing else. Only
    // for a folder no running program writes into. The number of files removed.
    int removeAtomicWriteLeftovers(const QString &folder) const;

protected:
    friend class NSObject; // NSObject::make
    NSFileManager() = default;
};
