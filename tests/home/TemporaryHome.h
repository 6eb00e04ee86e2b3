/*
 * Each fixture owns a QTemporaryDir that becomes the home directory through NSSetHomeDirectory and
 * is removed with the fixture. Helpers build paths under it and reach files through NSFileManager
 * or QFile.
 */
#pragma once
// A fresh, empty home directory for each test (user defaults are read afresh: the test programs reset them).

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSUserDefaults.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class TemporaryHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If the temporary directory could not be made, the test stops before the home is
        // redirected.
        ASSERT_TRUE(dir_.isValid());
        NSSetHomeDirectory(dir_.path());
    }

    QString home() const { return dir_.path(); }
    // relative is joined with a slash and no leading slash, so at("Documents") names a folder
    // directly under the home.
    QString at(const QString &relative) const { return dir_.path() + "/" + relative; }

    static bool makeFolder(const QString &path)
    {
        return NSFileManager::defaultManager()->createDirectoryAtPath(path, true);
    }
    static bool exists(const QString &path) { return NSFileManager::defaultManager()->fileExistsAtPath(path); }
    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(bytes);
    }
    static QByteArray readBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
};

// Lets googletest print QString values in failed expectations as quoted text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
