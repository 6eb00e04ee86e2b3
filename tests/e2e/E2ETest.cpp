// The program `sorvane` run as a user runs it: each tests/e2e/NAME.script runs headless in a fresh device folder,
// and NAME.expected says what must come of it, the program's files and its address book included (README.md
// in this folder lists the expectations).

#include "home/ZUHomePageViewController.h"

#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/graphics/CGGeometry.h"

#include "support/ProgramProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

const QString kProgram = QStringLiteral(SORVANE_BUNDLE_DIR "/sorvane");
const QString kScripts = QStringLiteral(SORVANE_SOURCE_DIR "/tests/e2e");
const QString kFixtures = QStringLiteral(SORVANE_FIXTURES_DIR);

ProgramRun runProgram(const QStringList &arguments, const QString &workingDirectory)
{
    return runProgram(kProgram, arguments, workingDirectory);
}

// One test per NAME.expected; it runs NAME.script unless it names another script.
std::vector<std::string> expectationNames()
{
    std::vector<std::string> names;
    for (const QString &f : QDir(kScripts).entryList({QStringLiteral("*.expected")}, QDir::Files, QDir::Name))
        names.push_back(f.chopped(9).toStdString());
    return names;
}

// Words of an expectation: white-space separated, or double-quoted with \" and \\.
QStringList words(const QString &line)
{
    QStringList out;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i].isSpace())
            ++i;
        if (i >= line.size())
            break;
        QString w;
        if (line[i] == u'"') {
            for (++i; i < line.size() && line[i] != u'"'; ++i) {
                if (line[i] == u'\\' && i + 1 < line.size())
                    ++i;
                w += line[i];
            }
            ++i;
        } else {
            while (i < line.size() && !line[i].isSpace())
                w += line[i++];
        }
        out << w;
    }
    return out;
}

// A value as the checks compare it: strings as they are, numbers in decimal, booleans YES/NO.
QString textOf(const PlistValue &value)
{
    if (value.isInteger())
        return QString::number(value.toInteger());
    if (value.isReal())
        return QString::number(value.toReal(), 'g', 17);
    if (value.isBoolean())
        return value.toBool() ? QStringLiteral("YES") : QStringLiteral("NO");
    return value.toString();
}

// The values of the query's first column, one a row, or the error.
QStringList queryColumn(const QString &database, const QString &query)
{
    sqlite3 *db = nullptr;
    QStringList values;
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("<cannot open the address book>")};
    }
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, query.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        values << QStringLiteral("<") + QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(">");
    else
        while (sqlite3_step(statement) == SQLITE_ROW)
            values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return values;
}

// The family names the import draws from: the bundle's first.txt, CR LF line ends, its first 567 lines.
QStringList familyNames()
{
    QFile f(QStringLiteral(SORVANE_BUNDLE_DIR "/first.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    return lines.mid(0, int(ZUHomePageViewController::kFamilyNameCount));
}

// The first column of the query's first row, or the error.
QString queryValue(const QString &database, const QString &query)
{
    const QStringList values = queryColumn(database, query);
    return values.isEmpty() ? QStringLiteral("<no row>") : values.first();
}

// One view of a `dump`: class, frame in screen points, visibility and whether it shows a text.
struct DumpedView {
    int depth = 0;
    QString cls;
    CGRect frame{};
    bool visible = true; // itself and its ancestors: not hidden, alpha above 0
    bool showsText = false;
    QString text;
    int parent = -1;
    bool inScrollView = false;
    bool inTabBar = false;
    int cell = -1; // the table cell it lies in
};

std::vector<DumpedView> parseDump(const QString &dump)
{
    static const QRegularExpression line(QStringLiteral(
        R"(^( *)(\S+) \((-?[\d.]+), (-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\) hidden=(YES|NO) alpha=([\d.]+)(.*)$)"));
    static const QRegularExpression shown(QStringLiteral(R"re((?:text|title|placeholder)="((?:[^"\\]|\\.)+)")re"));
    std::vector<DumpedView> views;
    std::vector<int> stack;
    for (const QString &raw : dump.split(QLatin1Char('\n'))) {
        const auto m = line.match(raw);
        if (!m.hasMatch())
            continue;
        DumpedView v;
        v.depth = int(m.captured(1).size() / 2);
        v.cls = m.captured(2);
        v.frame = CGRectMake(m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5).toDouble(),
                             m.captured(6).toDouble());
        v.visible = m.captured(7) == u"NO" && m.captured(8).toDouble() > 0;
        const auto t = shown.match(m.captured(9));
        // Control characters alone (\u0000...) show nothing.
        QString text = t.captured(1);
        text.remove(QRegularExpression(QStringLiteral(R"(\\u00[01][0-9a-f])")));
        v.showsText = t.hasMatch() && !text.trimmed().isEmpty();
        v.text = text;
        while (int(stack.size()) > v.depth)
            stack.pop_back();
        if (!stack.empty()) {
            const DumpedView &p = views[size_t(stack.back())];
            v.parent = stack.back();
            v.visible = v.visible && p.visible;
            v.inScrollView = p.inScrollView || p.cls.contains(QStringLiteral("ScrollView")) ||
                             p.cls.contains(QStringLiteral("TableView"));
            v.inTabBar = p.inTabBar;
            v.cell = p.cls.contains(QStringLiteral("Cell")) ? v.parent : p.cell;
        }
        if (v.cls == u"QNTabBarItemBtn" && v.parent >= 0) {
            views[size_t(v.parent)].inTabBar = true;
            v.inTabBar = true;
        }
        stack.push_back(int(views.size()));
        views.push_back(v);
    }
    return views;
}

bool isAncestor(const std::vector<DumpedView> &views, int ancestor, int view)
{
    for (int p = views[size_t(view)].parent; p >= 0; p = views[size_t(p)].parent)
        if (p == ancestor)
            return true;
    return false;
}

// The screen as a user would judge it, from what a dump tells: a button's title and a field show their text within
// their frames, a plain label somewhere in its frame (vertically centred). Every text starts inside the screen's
// width; a title or field ends inside it and stays inside its button; a text outside scrolling content stays
// clear of the bottom tab bar (a label by its centre line); no two titles or fields of one cell, or of the fixed
// part of the screen, lie on top of each other.
QStringList layoutFaults(const QString &dump)
{
    const std::vector<DumpedView> views = parseDump(dump);
    QStringList faults;
    if (views.empty())
        return {QStringLiteral("an empty dump")};
    const double width = views[0].frame.size.width;
    double barTop = views[0].frame.size.height;
    for (const DumpedView &v : views)
        if (v.inTabBar && v.cls != u"QNTabBarItemBtn" && v.parent >= 0 && !views[size_t(v.parent)].inTabBar)
            barTop = v.frame.origin.y;
    auto name = [&](const DumpedView &v) { return QStringLiteral("%1 \"%2\"").arg(v.cls, v.text); };
    auto isTitle = [&](const DumpedView &v) {
        return v.cls == u"UILabel" && v.parent >= 0 && views[size_t(v.parent)].cls.contains(QStringLiteral("Button"));
    };
    // Views whose frame is the extent of their text: button titles and text fields.
    auto exact = [&](const DumpedView &v) { return isTitle(v) || v.cls.contains(QStringLiteral("TextField")); };
    const double e = 0.5;
    for (size_t i = 0; i < views.size(); ++i) {
        const DumpedView &v = views[i];
        if (!v.visible || !v.showsText || v.cls.contains(QStringLiteral("Button")))
            continue;
        const CGRect f = v.frame;
        if (f.origin.x < -e || (exact(v) && CGRectGetMaxX(f) > width + e))
            faults << name(v) + QStringLiteral(" reaches past the screen's edge");
        const double bottom = exact(v) ? CGRectGetMaxY(f) : CGRectGetMidY(f);
        if (!v.inTabBar && !v.inScrollView && bottom > barTop + e)
            faults << name(v) + QStringLiteral(" lies under the bottom tab bar");
        if (isTitle(v)) {
            const CGRect b = views[size_t(v.parent)].frame;
            if (f.origin.x < b.origin.x - e || CGRectGetMaxX(f) > CGRectGetMaxX(b) + e)
                faults << name(v) + QStringLiteral(" is wider than its button");
        }
        if (!exact(v))
            continue;
        for (size_t j = i + 1; j < views.size(); ++j) {
            const DumpedView &w = views[j];
            if (!w.visible || !w.showsText || !exact(w) || isAncestor(views, int(i), int(j)) ||
                isAncestor(views, int(j), int(i)))
                continue;
            // Scrolling content passes under the views laid over it (the tab bar, a pinned header, a panel): only
            // texts of the same cell, or both outside scrolling content, must keep apart.
            if ((v.inScrollView || w.inScrollView) && (v.cell < 0 || v.cell != w.cell))
                continue;
            const CGRect overlap = CGRectIntersection(f, w.frame);
            if (std::isfinite(overlap.origin.x) && overlap.size.width > 1 && overlap.size.height > 1)
                faults << name(v) + QStringLiteral(" overlaps ") + name(w);
        }
    }
    return faults;
}

// Python's plistlib on every property list (a file named *.plist) under the folder, those in `untouched` aside: a
// line "PATH: error" for each it refuses, or the reason it could not run.
QString plistsPlistlibRefuses(const QString &folder, const QSet<QString> &untouched)
{
    QStringList paths;
    QDirIterator it(folder, {QStringLiteral("*.plist")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!untouched.contains(path))
            paths << path;
    }
    if (paths.isEmpty())
        return {};
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QStringLiteral(R"PY(
import plistlib, sys
for path in sys.argv[1:]:
    try:
        with open(path, "rb") as f:
            plistlib.load(f)
    except Exception as e:
        print("%s: %s: %s" % (path, type(e).__name__, e))
)PY")} + paths);
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return QStringLiteral("plistlib did not run: ") + QString::fromUtf8(python.readAllStandardError());
    return QString::fromUtf8(python.readAllStandardOutput());
}

class RunFolder {
public:
    explicit RunFolder(const QTemporaryDir &work) : work_(work) {}

    // "~/x" is in the application's home directory; other paths are in the working folder.
    QString path(const QString &name) const
    {
        if (name.startsWith(QStringLiteral("~/")))
            return work_.filePath(QStringLiteral("device/Containers/Sorvane/") + name.mid(2));
        return work_.filePath(name);
    }
    QString device() const { return work_.filePath(QStringLiteral("device")); }
    QString addressBook() const { return device() + QStringLiteral("/Library/AddressBook/AddressBook.sqlitedb"); }

private:
    const QTemporaryDir &work_;
};

class AppScript : public ::testing::TestWithParam<std::string> {};

} // namespace

TEST_P(AppScript, GivesTheExpectedResults)
{
    ASSERT_TRUE(QFile::exists(kProgram)) << "build the program first: " << kProgram.toStdString();
    const QString name = QString::fromStdString(GetParam());
    QString script = kScripts + QLatin1Char('/') + name + QStringLiteral(".script");
    QFile expectedFile(kScripts + QLatin1Char('/') + name + QStringLiteral(".expected"));
    ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly)) << "missing " << expectedFile.fileName().toStdString();
    QList<QStringList> expectations;
    for (const QString &raw : QString::fromUtf8(expectedFile.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            expectations << words(line);
    }

    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const RunFolder run(work);
    QStringList arguments{QStringLiteral("--device"), run.device()};
    // Files copied from fixtures, with their bytes: a property list among them that the program left alone is not
    // one it wrote.
    QHash<QString, QByteArray> given;
    const auto fileBytes = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    // What the run starts from, in the order of the lines: files put in place, and launches before the script's
    // own (launch-first ARG...: its options; with "--script NAME" it runs that script of this folder, else an
    // empty one), so that a file given after a launch-first line arrives between the two launches.
    for (const QStringList &e : expectations) {
        if (e[0] == u"script" && e.size() == 2) {
            script = kScripts + QLatin1Char('/') + e[1];
        } else if (e[0] == u"options") {
            arguments << e.mid(1);
        } else if (e[0] == u"given" && e.size() == 3) {
            const QString target = run.path(e[1]);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
            ASSERT_TRUE(QFile::copy(kFixtures + QLatin1Char('/') + e[2], target)) << "no fixture " << e[2].toStdString();
            given.insert(target, fileBytes(target));
        } else if (e[0] == u"given-plist" && e.size() >= 2) {
            // given-plist FILE KEY=VALUE...: a dictionary of strings.
            PlistDictionary dictionary;
            for (const QString &pair : e.mid(2))
                dictionary.setObject(pair.section(QLatin1Char('='), 1), pair.section(QLatin1Char('='), 0, 0));
            const QString target = run.path(e[1]);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
            ASSERT_TRUE(NSPropertyListSerialization::writeToFile(dictionary, target));
        } else if (e[0] == u"given-numbers" && e.size() == 4) {
            // given-numbers PATH FIRST COUNT: a sandbox list of COUNT consecutive numbers from FIRST, key = value.
            StringDictionary numbers;
            const long long first = e[2].toLongLong();
            for (long long n = 0; n < e[3].toLongLong(); ++n)
                numbers.setObject(QString::number(first + n), QString::number(first + n));
            const QString target = run.path(e[1]);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
            ASSERT_TRUE(NSPropertyListSerialization::writeToFile(numbers, target));
        } else if (e[0] == u"launch-first") {
            QStringList args = e.mid(1);
            const qsizetype at = args.indexOf(QStringLiteral("--script"));
            if (at >= 0 && at + 1 < args.size()) {
                args[at + 1] = kScripts + QLatin1Char('/') + args[at + 1];
            } else {
                QFile empty(work.filePath(QStringLiteral("empty.script")));
                ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
                empty.close();
                args << QStringLiteral("--script") << empty.fileName();
            }
            const ProgramRun first = runProgram(QStringList{QStringLiteral("--device"), run.device()} + args, work.path());
            ASSERT_EQ(first.exitCode, 0) << first.standardError.toStdString();
        }
    }

    arguments << QStringLiteral("--script") << script;
    const ProgramRun result = runProgram(arguments, work.path());
    SCOPED_TRACE(result.standardError.toStdString());

    bool sawExit = false;
    for (const QStringList &e : expectations) {
        const QString &keyword = e[0];
        const std::string line = e.join(QLatin1Char(' ')).toStdString();
        SCOPED_TRACE(line);
        if (keyword == u"options" || keyword == u"given" || keyword == u"given-plist" || keyword == u"given-numbers" ||
            keyword == u"launch-first" || keyword == u"script") {
            continue;
        } else if (keyword == u"exit" && e.size() == 2) {
            sawExit = true;
            EXPECT_EQ(result.exitCode, e[1].toInt());
        } else if (keyword == u"stderr-contains" && e.size() == 2) {
            QString wanted = e[1];
            wanted.replace(QStringLiteral("{script}"), script);
            EXPECT_TRUE(result.standardError.contains(wanted)) << "stderr lacks: " << wanted.toStdString();
        } else if (keyword == u"exists" && e.size() == 2) {
            EXPECT_TRUE(QFileInfo::exists(run.path(e[1])));
        } else if (keyword == u"missing" && e.size() == 2) {
            EXPECT_FALSE(QFileInfo::exists(run.path(e[1])));
        } else if (keyword == u"file-contains" && e.size() == 3) {
            QFile written(run.path(e[1]));
            ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "no file " << e[1].toStdString();
            EXPECT_TRUE(QString::fromUtf8(written.readAll()).contains(e[2]));
        } else if (keyword == u"file-is" && e.size() == 3) {
            QFile written(run.path(e[1]));
            ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "no file " << e[1].toStdString();
            EXPECT_EQ(QString::fromUtf8(written.readAll()).toStdString(), e[2].toStdString());
        } else if (keyword == u"file-count" && e.size() == 4) {
            QFile written(run.path(e[1]));
            ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "no file " << e[1].toStdString();
            EXPECT_EQ(QString::fromUtf8(written.readAll()).count(e[2]), e[3].toLongLong());
        } else if (keyword == u"file-matches" && e.size() == 3) {
            QFile written(run.path(e[1]));
            ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "no file " << e[1].toStdString();
            const QRegularExpression pattern(e[2]);
            ASSERT_TRUE(pattern.isValid()) << pattern.errorString().toStdString();
            EXPECT_TRUE(pattern.match(QString::fromUtf8(written.readAll())).hasMatch());
        } else if (keyword == u"plist" && e.size() == 4) {
            const auto d = NSPropertyListSerialization::dictionaryWithContentsOfFile(run.path(e[1]));
            ASSERT_TRUE(d) << "no dictionary in " << e[1].toStdString();
            const PlistValue *v = d->find(e[2]);
            ASSERT_TRUE(v) << "no key " << e[2].toStdString();
            EXPECT_EQ(textOf(*v).toStdString(), e[3].toStdString());
        } else if (keyword == u"plist-count" && e.size() == 3) {
            const auto d = NSPropertyListSerialization::dictionaryWithContentsOfFile(run.path(e[1]));
            ASSERT_TRUE(d) << "no dictionary in " << e[1].toStdString();
            EXPECT_EQ(d->count(), e[2].toLong());
        } else if (keyword == u"plist-has" && e.size() >= 3) {
            const auto d = NSPropertyListSerialization::dictionaryWithContentsOfFile(run.path(e[1]));
            ASSERT_TRUE(d) << "no dictionary in " << e[1].toStdString();
            for (const QString &key : e.mid(2))
                EXPECT_TRUE(d->contains(key)) << "no key " << key.toStdString();
        } else if (keyword == u"plist-lacks" && e.size() >= 3) {
            const auto d = NSPropertyListSerialization::dictionaryWithContentsOfFile(run.path(e[1]));
            ASSERT_TRUE(d) << "no dictionary in " << e[1].toStdString();
            for (const QString &key : e.mid(2))
                EXPECT_FALSE(d->contains(key)) << "key " << key.toStdString();
        } else if (keyword == u"default" && e.size() == 3) {
            // The user defaults of the application (its one file in Library/Preferences).
            const QStringList files =
                QDir(run.path(QStringLiteral("~/Library/Preferences"))).entryList({QStringLiteral("*.plist")});
            ASSERT_EQ(files.size(), 1) << "user defaults files: " << files.join(' ').toStdString();
            const auto d = NSPropertyListSerialization::dictionaryWithContentsOfFile(
                run.path(QStringLiteral("~/Library/Preferences/") + files[0]));
            ASSERT_TRUE(d);
            const PlistValue *v = d->find(e[1]);
            ASSERT_TRUE(v) << "no default " << e[1].toStdString();
            EXPECT_EQ(textOf(*v).toStdString(), e[2].toStdString());
        } else if (keyword == u"sql" && e.size() == 3) {
            // sql VALUE "QUERY": the first column of the first row, on the device's address book.
            EXPECT_EQ(queryValue(run.addressBook(), e[2]).toStdString(), e[1].toStdString());
        } else if (keyword == u"sql-all" && e.size() == 3) {
            // sql-all VALUE "QUERY": every value of the query's first column is VALUE (and there is one at least).
            const QStringList values = queryColumn(run.addressBook(), e[2]);
            EXPECT_FALSE(values.isEmpty());
            for (const QString &v : values)
                EXPECT_EQ(v.toStdString(), e[1].toStdString());
        } else if (keyword == u"layout-check" && e.size() == 2) {
            // layout-check DUMP: the dumped screen shows its texts whole, apart and clear of the tab bar.
            QFile written(run.path(e[1]));
            ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "no file " << e[1].toStdString();
            const QStringList faults = layoutFaults(QString::fromUtf8(written.readAll()));
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        } else if (keyword == u"names-from-lists" && e.size() == 1) {
            // Every person's name is a family name of first.txt followed by a given name of the home screen's list.
            const QStringList family = familyNames();
            const QStringList given = ZUHomePageViewController::givenNamesText().split(QLatin1Char(' '));
            ASSERT_EQ(family.size(), 567);
            const QStringList names = queryColumn(run.addressBook(), QStringLiteral("SELECT first FROM people"));
            EXPECT_FALSE(names.isEmpty());
            for (const QString &n : names) {
                bool found = false;
                for (const QString &f : family)
                    if (!f.isEmpty() && n.startsWith(f) && given.contains(n.mid(f.size())))
                        found = true;
                EXPECT_TRUE(found) << "not a generated name: " << n.toStdString();
            }
        } else {
            ADD_FAILURE() << "unknown expectation: " << line;
        }
    }
    EXPECT_TRUE(sawExit) << "the expectations name no exit code";

    // Every property list the run wrote is one that other tools read.
    QSet<QString> untouched;
    for (auto it = given.cbegin(); it != given.cend(); ++it)
        if (fileBytes(it.key()) == it.value())
            untouched.insert(it.key());
    const QString refused = plistsPlistlibRefuses(work.path(), untouched);
    EXPECT_TRUE(refused.isEmpty()) << refused.toStdString();
}

INSTANTIATE_TEST_SUITE_P(E2E, AppScript, ::testing::ValuesIn(expectationNames()),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                             std::string n;
                             for (char c : info.param)
                                 n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return n;
                         });
