/*
 * Checks CommandLine parsing against fixed, hand-built environments. The helpers below build a
 * QProcessEnvironment that holds only HOME and, optionally, XDG_DATA_HOME, and every parse goes
 * through that environment, so defaults derived from it are predictable. The tests cover defaults,
 * the device folder derived from XDG_DATA_HOME, model screen sizes, options given with separate or
 * joined values, and relative paths. They also cover the one-line error messages and the refusal
 * of raw byte arguments that are not valid UTF-8. parse works on QString lists, while parseArgv
 * takes QByteArray arguments before any decoding.
 */
#include "platform/host/CommandLine.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// Starts from an empty environment rather than the process's own, so nothing from the machine
// running the tests leaks in.
QProcessEnvironment env(const QString &home, const QString &xdg = {})
{
    QProcessEnvironment e;
    e.insert(QStringLiteral("HOME"), home);
    // A null xdg leaves XDG_DATA_HOME unset, while an empty but non-null QString("") sets it to an
    // empty value; DeviceDefaultFollowsXdgDataHome relies on that difference.
    if (!xdg.isNull())
        e.insert(QStringLiteral("XDG_DATA_HOME"), xdg);
    return e;
}

// HOME is fixed at /home/u, which is why the expected default device folder begins with it. When
// the caller passes no error pointer, a local string takes the message, so CommandLine::parse is
// never handed a null target.
std::optional<CommandLine> parse(const QStringList &args, QString *error = nullptr)
{
    QString ignored;
    return CommandLine::parse(args, env(QStringLiteral("/home/u")), error ? error : &ignored);
}

} // namespace

TEST(CommandLine, DefaultsWithoutArguments)
{
    // With no arguments every field takes its default, and XDG_DATA_HOME is unset, so the device
    // folder is built on HOME/.local/share.
    const auto cl = parse({});
    ASSERT_TRUE(cl);
    EXPECT_EQ(cl->mode, CommandLine::Mode::Window);
    EXPECT_EQ(cl->deviceDirectory, QStringLiteral("/home/u/.local/share/sorvane/device"));
    EXPECT_EQ(cl->model.name, QStringLiteral("iphone5"));
    EXPECT_EQ(cl->model.width, 320);
    EXPECT_EQ(cl->model.height, 568);
    EXPECT_EQ(cl->model.scale, 2);
    EXPECT_EQ(cl->systemVersion, QStringLiteral("7.1"));
    EXPECT_EQ(cl->contactsAccess, CommandLine::ContactsAccess::Keep);
    EXPECT_FALSE(cl->zoom);
    EXPECT_FALSE(cl->isHeadless());
}

TEST(CommandLine, DeviceDefaultFollowsXdgDataHome)
{
    // XDG_DATA_HOME=/data replaces HOME/.local/share as the base of the device folder.
    EXPECT_EQ(CommandLine::defaultDeviceDirectory(env(QStringLiteral("/h"), QStringLiteral("/data"))),
              QStringLiteral("/data/sorvane/device"));
    // An empty or relative XDG_DATA_HOME is ignored, as the XDG rules say.
    EXPECT_EQ(CommandLine::defaultDeviceDirectory(env(QStringLiteral("/h"), QString(""))),
              QStringLiteral("/h/.local/share/sorvane/device"));
    // A relative value such as rel also falls back to HOME/.local/share.
    EXPECT_EQ(CommandLine::defaultDeviceDirectory(env(QStringLiteral("/h"), QStringLiteral("rel"))),
              QStringLiteral("/h/.local/share/sorvane/device"));
}

TEST(CommandLine, ModelsGiveScreenSizes)
{
    // Each row gives the model's size in points, its scale and the expected pixel size; each pixel
    // size is the point size times the scale, e.g. 414 × 3 = 1242 and 736 × 3 = 2208.
    struct Case {
        const char *name;
        double w, h, scale, pw, ph;
    } cases[] = {
        {"iphone4", 320, 480, 2, 640, 960},
        {"iphone5", 320, 568, 2, 640, 1136},
        {"iphone6", 375, 667, 2, 750, 1334},
        {"iphone6plus", 414, 736, 3, 1242, 2208},
    };
    for (const Case &c : cases) {
        // fromLatin1 is enough here because the model names are plain ASCII.
        const auto cl = parse({QStringLiteral("--model"), QString::fromLatin1(c.name)});
        ASSERT_TRUE(cl) << c.name;
        EXPECT_EQ(cl->model.width, c.w) << c.name;
        EXPECT_EQ(cl->model.height, c.h) << c.name;
        EXPECT_EQ(cl->model.scale, c.scale) << c.name;
        EXPECT_EQ(cl->model.pixelWidth(), c.pw) << c.name;
        EXPECT_EQ(cl->model.pixelHeight(), c.ph) << c.name;
    }
}

TEST(CommandLine, OptionsWithSeparateAndJoinedValues)
{
    // Mixes both spellings: --model=iphone6 and --contacts-access=denied carry the value after
    // '=', while the other options take the next argument. --script selects Script mode, which
    // counts as headless.
    const auto cl = parse({"--device", "/tmp/dev", "--model=iphone6", "--system-version", "6.1",
                           "--contacts-access=denied", "--script", "a.script", "--zoom", "0.5"});
    ASSERT_TRUE(cl);
    EXPECT_EQ(cl->deviceDirectory, QStringLiteral("/tmp/dev"));
    EXPECT_EQ(cl->model.name, QStringLiteral("iphone6"));
    EXPECT_EQ(cl->systemVersion, QStringLiteral("6.1"));
    EXPECT_EQ(cl->contactsAccess, CommandLine::ContactsAccess::Denied);
    EXPECT_EQ(cl->mode, CommandLine::Mode::Script);
    EXPECT_EQ(cl->scriptFile, QStringLiteral("a.script"));
    EXPECT_TRUE(cl->isHeadless());
    ASSERT_TRUE(cl->zoom);
    EXPECT_DOUBLE_EQ(*cl->zoom, 0.5);

    // Each remaining access word maps to its own enum value.
    EXPECT_EQ(parse({"--contacts-access", "ask"})->contactsAccess, CommandLine::ContactsAccess::Ask);
    EXPECT_EQ(parse({"--contacts-access", "granted"})->contactsAccess, CommandLine::ContactsAccess::Granted);
    EXPECT_EQ(parse({"--screenshot", "out.png"})->mode, CommandLine::Mode::Screenshot);
    // --help decides the mode even when other valid options come before it.
    EXPECT_EQ(parse({"--model", "iphone4", "--help"})->mode, CommandLine::Mode::Help);
}

TEST(CommandLine, RelativeDeviceBecomesAbsolute)
{
    // The expectation uses QDir::current(), so a relative device folder is resolved against the
    // process's working directory.
    const auto cl = parse({"--device", "dev"});
    ASSERT_TRUE(cl);
    EXPECT_EQ(cl->deviceDirectory, QDir::current().absoluteFilePath(QStringLiteral("dev")));
}

TEST(CommandLine, FaultsGiveOneLineMessages)
{
    // Each argument list must make parsing fail and leave exactly this message. Quoted values have
    // control characters escaped, as the newline case shows with \n, and empty values appear as
    // "".
    struct Case {
        QStringList args;
        const char *message;
    } cases[] = {
        {{"--model", "iphone7"}, "unknown model \"iphone7\" (use iphone4|iphone5|iphone6|iphone6plus)"},
        {{"--model"}, "--model needs a value"},
        {{"--contacts-access", "maybe"}, "unknown contacts access \"maybe\" (use ask|granted|denied)"},
        {{"--zoom", "0"}, "--zoom needs a number from 0.1 to 8, not \"0\""},
        {{"--zoom", "big"}, "--zoom needs a number from 0.1 to 8, not \"big\""},
        {{"--script", "a", "--screenshot", "b"}, "--script and --screenshot cannot be used together"},
        {{"--script="}, "--script needs a file"},
        {{"--device", ""}, "--device needs a folder"},
        {{"--verbose"}, "unknown option \"--verbose\""},
        {{"--system-version", "seven"}, "--system-version needs a version number such as 7.1 or 8.0.2, not \"seven\""},
        {{"--system-version", "7.1\n"}, "--system-version needs a version number such as 7.1 or 8.0.2, not \"7.1\\n\""},
        {{"--system-version", "7..1"}, "--system-version needs a version number such as 7.1 or 8.0.2, not \"7..1\""},
        {{"--system-version", ""}, "--system-version needs a version number such as 7.1 or 8.0.2, not \"\""},
        {{"extra"}, "unexpected argument \"extra\""},
    };
    for (const Case &c : cases) {
        QString error;
        // The joined arguments label each failure so the failing case can be found.
        EXPECT_FALSE(parse(c.args, &error)) << c.args.join(' ').toStdString();
        EXPECT_EQ(error, QString::fromUtf8(c.message)) << c.args.join(' ').toStdString();
    }
}

TEST(CommandLine, PathsWhoseBytesAreNotUtf8AreRefused)
{
    // Decoded, such a path would name another file (U+FFFD in place of the bytes).
    const QProcessEnvironment e = env(QStringLiteral("/home/u"));
    // The expected messages show each byte that is not part of valid UTF-8 as \xNN, keep valid
    // sequences as they are, and cut a long path after 60 characters (the slash plus 59 d)
    // followed by an ellipsis.
    struct Case {
        QList<QByteArray> args;
        QString message;
    } refused[] = {
        {{"--device", "phone\xff"}, "--device needs a path in UTF-8, not \"phone\\xff\""},
        {{"--device=/tmp/phone\xff"}, "--device needs a path in UTF-8, not \"/tmp/phone\\xff\""},
        {{"--script", "a\xc3" ".script"}, "--script needs a path in UTF-8, not \"a\\xc3.script\""},
        {{"--screenshot", "\xe6\x89\x8b\xe6\x9c" ".png"},
         "--screenshot needs a path in UTF-8, not \"\xe6\x89\x8b\\xe6\\x9c.png\""},
        {{"--device", "\xc0\xaf"}, "--device needs a path in UTF-8, not \"\\xc0\\xaf\""}, // overlong "/"
        {{"--device", "/" + QByteArray(100, 'd') + "\xff"},
         "--device needs a path in UTF-8, not \"/" + QString(59, u'd') + "…\""}, // cut as quoted texts are
    };
    for (const Case &c : refused) {
        QString error;
        // The same environment as parse is used, so only the byte check differs between the two
        // entry points.
        EXPECT_FALSE(CommandLine::parseArgv(c.args, e, &error)) << c.args.join(' ').toStdString();
        EXPECT_EQ(error, c.message) << c.args.join(' ').toStdString();
    }
    // UTF-8 paths, a replacement character written as such among them, are taken as they are.
    const auto cl = CommandLine::parseArgv({"--device", "/tmp/\xe6\x89\x8b\xe6\x9c\xba\xef\xbf\xbd", "--script",
                                            "\xe8\x84\x9a\xe6\x9c\xac"},
                                           e, nullptr);
    ASSERT_TRUE(cl);
    EXPECT_EQ(cl->deviceDirectory, QString::fromUtf8("/tmp/手机\uFFFD"));
    EXPECT_EQ(cl->scriptFile, QString::fromUtf8("脚本"));
}
