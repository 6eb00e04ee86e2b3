/*
 * Tests resource lookup in a bundle. SetUp builds a temporary folder that holds a "bundle"
 * subfolder with plain, dotted, extensionless and non-ASCII files and a nested Images.bundle
 * folder, plus one file outside the bundle. It then makes that subfolder the main bundle through
 * NSBundlePrivate. Each case expects either a path inside the bundle or nothing, which covers
 * escapes through "..", wildcards and separators in the type. TearDown clears the override so that
 * other tests see the default main bundle, the executable's folder.
 */
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSBundle_p.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// ASSERT in a void helper returns only from the helper. A failed open therefore leaves the file
// missing, and the lookup case for it fails later.
void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

class NSBundleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkdir("bundle");
        root = dir.path() + "/bundle";
        for (const char *name : {"province.plist", "first.txt", "中国(移动).plist", "noext", "a.b.c"})
            touch(root + "/" + QString::fromUtf8(name));
        // This file sits one level above the bundle. It must stay out of reach of "../outside",
        // yet be found when its own folder is opened as a bundle.
        touch(dir.path() + "/outside.plist");
        // A folder, so lookups must also return directories, as in the Images/bundle case.
        QDir(root).mkdir("Images.bundle");
        // The trailing slash is given on purpose; bundlePath is expected to equal root without it.
        NSBundlePrivate::setMainBundlePath(root + "/");
    }
    void TearDown() override { NSBundlePrivate::setMainBundlePath(std::nullopt); }

    QTemporaryDir dir;
    QString root;
};

TEST_F(NSBundleTest, FindsResourcesByNameAndType)
{
    auto &bundle = NSBundle::mainBundle();
    EXPECT_EQ(bundle.bundlePath(), root);
    struct Case {
        std::optional<QString> name;
        std::optional<QString> type;
        std::optional<QString> file; // relative to the bundle
    };
    // An empty or absent type means the name already carries its extension. The type may start
    // with a dot, and "a.b" with "c" shows the type is whatever follows the name.
    // "Images.bundle/../province" resolves back inside the bundle and must still find nothing.
    const Case cases[] = {
        {QString("province"), QString("plist"), QString("province.plist")},
        {QString("province"), QString(".plist"), QString("province.plist")},
        {QString("province.plist"), QString(""), QString("province.plist")},
        {QString("province.plist"), std::nullopt, QString("province.plist")},
        {QString::fromUtf8("中国(移动)"), QString("plist"), QString::fromUtf8("中国(移动).plist")},
        {QString("a.b"), QString("c"), QString("a.b.c")},
        {QString("noext"), std::nullopt, QString("noext")},
        {QString("Images"), QString("bundle"), QString("Images.bundle")},
        {QString("province"), QString("txt"), std::nullopt},
        {QString("province"), std::nullopt, std::nullopt},
        {QString("missing"), QString("plist"), std::nullopt},
        {QString("*"), QString("plist"), std::nullopt},
        {QString("../outside"), QString("plist"), std::nullopt},
        {QString(".."), std::nullopt, std::nullopt},
        {QString("."), std::nullopt, std::nullopt},
        {QString("Images.bundle/../province"), QString("plist"), std::nullopt},
        {QString("province"), QString("plist/x"), std::nullopt},
        {std::nullopt, QString("plist"), std::nullopt},
        {QString(""), std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.name.value_or("<nil>") + " / " + c.type.value_or("<nil>")).toStdString());
        const auto found = bundle.pathForResource(c.name, c.type);
        // ASSERT stops the test at the first mismatch, so neither optional is dereferenced when
        // only one of them has a value.
        ASSERT_EQ(found.has_value(), c.file.has_value());
        if (found) {
            EXPECT_EQ(*found, root + "/" + *c.file);
        }
    }
}

TEST_F(NSBundleTest, AuxiliaryExecutableAndIdentifier)
{
    auto &bundle = NSBundle::mainBundle();
    EXPECT_EQ(bundle.pathForAuxiliaryExecutable("first.txt"), root + "/first.txt");
    EXPECT_EQ(bundle.pathForAuxiliaryExecutable("second.txt"), std::nullopt);
    EXPECT_EQ(bundle.pathForAuxiliaryExecutable("../outside.plist"), std::nullopt);
    EXPECT_EQ(bundle.bundleIdentifier(), "com.sorvane.app");
}

TEST_F(NSBundleTest, MainBundleIsTheExecutablesFolderByDefault)
{
    // TearDown clears the override again, which is harmless.
    NSBundlePrivate::setMainBundlePath(std::nullopt);
    // Resolves the running test binary through the Linux /proc/self/exe link and takes its folder.
    const QString expected = QFileInfo(QFile::symLinkTarget("/proc/self/exe")).absolutePath();
    EXPECT_EQ(NSBundle::mainBundle().bundlePath(), expected);

    // A folder that does not exist yields no bundle, while any existing folder does, with lookups
    // rooted there.
    EXPECT_EQ(NSBundle::bundleWithPath(dir.path() + "/nowhere"), nullptr);
    auto other = NSBundle::bundleWithPath(dir.path());
    ASSERT_TRUE(other);
    EXPECT_EQ(other->pathForResource(QString("outside"), QString("plist")), dir.path() + "/outside.plist");
}

} // namespace
