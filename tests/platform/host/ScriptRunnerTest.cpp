/*
 * Tests ScriptRunner, which plays parsed steps against a live window: taps and scrolls as touches,
 * typing through the first responder, waits on the main run-loop clock, and screenshot and
 * view-tree files. The fixture builds one window holding a button that counts its taps, a text
 * field whose delegate records and vets each offered replacement, and a scroll view. run() parses
 * a source, hands the steps to the runner, and reports the index of the first failing step through
 * failedIndex. Further tests cover writing into pipes, where failure screenshots go, and the
 * status-bar clock after long run-loop time.
 */
#include "platform/host/ScriptRunner.h"

#include "platform/ui/UITestSupport.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/ProcessReset_p.h"
#include "platform/host/Host.h"
#include "platform/host/Renderer.h"
#include "platform/host/ScriptParser.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <thread>

#include <sys/stat.h>

namespace {

// Records the replacements the field offers, and refuses "x".
class RecordingDelegate : public UITextFieldDelegate {
public:
    // Every replacement the field offers, in order, including the empty one that a backspace
    // offers.
    QStringList offered;
    bool shouldChangeCharactersInRange(UITextField &, NSRange, const QString &replacement) override
    {
        offered << replacement;
        // Refusing "x" lets a test show that a refused keystroke leaves the field's text
        // unchanged.
        return replacement != QLatin1String("x");
    }
};

class ScriptRunnerTest : public UITestCase {
protected:
    void SetUp() override
    {
        UITestCase::SetUp();
        window = makeWindow();

        ok = UIButton::buttonWithType(UIButtonTypeCustom);
        ok->setFrame(CGRectMake(20, 100, 100, 40));
        ok->setTitle(QStringLiteral("确定"), UIControlStateNormal);
        // The action counts each touch-up-inside and stamps the run-loop time, so a test can check
        // when the tap landed.
        ok->addTarget(nullptr, QStringLiteral("count"), [this](NSObject *, UIControl &, UIEvent *) {
            ++taps;
            tappedAt = NSRunLoop::mainRunLoop().now();
        }, UIControlEventTouchUpInside);
        window->addSubview(ok);

        field = UITextField::create(CGRectMake(20, 160, 200, 30));
        field->setPlaceholder(QStringLiteral("号码"));
        // delegate is created where it is declared, so it already exists when SetUp hands it to
        // the field.
        field->setDelegate(delegate);
        window->addSubview(field);

        scroll = UIScrollView::create(CGRectMake(0, 300, 320, 200));
        scroll->setContentSize({320, 1000});
        window->addSubview(scroll);
        // Layout runs before any step so that the frames used by hit-testing and text queries are
        // settled.
        window->layoutIfNeeded();
    }
    bool run(const QString &source, QString *error, std::optional<size_t> *failedIndex = nullptr)
    {
        ScriptParser::Error parseError;
        const auto steps = ScriptParser::parse(source, &parseError);
        EXPECT_TRUE(steps) << parseError.message.toStdString();
        // The runner returns nullopt when every step passes, or else the index of the failing
        // step, and writes the reason into error.
        const auto failed = runner.run(*steps, error);
        if (failedIndex)
            *failedIndex = failed;
        return !failed;
    }

    Renderer renderer;
    // Members are built in declaration order, so renderer already exists when runner is built with
    // it.
    ScriptRunner runner{renderer};
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIButton> ok;
    std::shared_ptr<UITextField> field;
    std::shared_ptr<UIScrollView> scroll;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    int taps = 0;
    double tappedAt = -1;
};

} // namespace

TEST_F(ScriptRunnerTest, TapReachesTheButtonThroughTouchesAfterTheTapDelay)
{
    QString error;
    ASSERT_TRUE(run(QStringLiteral("tap \"确定\"\ntap 30 110\ntap 300 10\n"), &error)) << error.toStdString();
    EXPECT_EQ(taps, 2) << "the tap by text and the tap by point; the third point has no button";
    // Each tap spans kTapDuration of run-loop time before the touch-up fires the action. The
    // second tap therefore lands at 2 × kTapDuration, and the third tap hits no button, so it
    // leaves tappedAt unchanged.
    EXPECT_DOUBLE_EQ(tappedAt, 2 * ScriptRunner::kTapDuration);
}

TEST_F(ScriptRunnerTest, TypingGoesKeyByKeyThroughTheDelegatePasteInOne)
{
    QString error;
    ASSERT_TRUE(run(QStringLiteral("tap \"号码\"\ntype \"1x2\"\npaste \"34\"\nkey backspace\nexpect \"123\"\n"), &error))
        << error.toStdString();
    // Trace: type "1x2" offers "1", "x" and "2" one at a time, and "x" is refused, leaving "12".
    // paste offers "34" in one go, giving "1234". backspace offers "", giving "123".
    EXPECT_EQ(delegate->offered, (QStringList{"1", "x", "2", "34", ""}));
    EXPECT_EQ(field->text(), QStringLiteral("123"));
    // Once the field resigns, nothing takes typing, so type and key each fail with their own
    // message.
    ASSERT_TRUE(field->resignFirstResponder());
    EXPECT_FALSE(run(QStringLiteral("type \"5\"\n"), &error));
    EXPECT_EQ(error, QStringLiteral("nothing takes typing (tap a text field first)"));
    EXPECT_FALSE(run(QStringLiteral("key return\n"), &error));
    EXPECT_EQ(error, QStringLiteral("nothing takes keys (tap a text field first)"));
}

TEST_F(ScriptRunnerTest, ScrollDragsTheScrollViewUnderThePoint)
{
    QString error;
    ASSERT_TRUE(run(QStringLiteral("scroll 160 450 -120\n"), &error)) << error.toStdString();
    // A drag of dy −120 raises the offset; the test accepts any value above 60 and at most 120
    // rather than exactly 120.
    EXPECT_GT(scroll->contentOffset().y, 60);
    EXPECT_LE(scroll->contentOffset().y, 120);
    EXPECT_EQ(NSRunLoop::mainRunLoop().currentMode(), NSRunLoopMode::Default) << "the drag has ended";
}

TEST_F(ScriptRunnerTest, FirstFailingStepStopsTheRun)
{
    QString error;
    std::optional<size_t> failed;
    EXPECT_FALSE(run(QStringLiteral("expect \"确定\"\nexpect-not \"确定\"\ntap \"确定\"\n"), &error, &failed));
    // Index 1 (counting from 0) is the expect-not step. The run stops there, so the tap at index 2
    // never happens and taps stays 0.
    EXPECT_EQ(failed, std::optional<size_t>(1));
    EXPECT_TRUE(error.startsWith(QStringLiteral("\"确定\" is shown by UIButton at (20, 100, 100, 40)")))
        << error.toStdString();
    EXPECT_EQ(taps, 0);
}

TEST_F(ScriptRunnerTest, ScreenshotAndDumpWriteRelativeToTheCurrentFolder)
{
    QTemporaryDir work;
    // The current folder is restored before any assertion, so a failed assertion cannot leave the
    // process inside the temporary folder.
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    QString error;
    const bool ok = run(QStringLiteral("screenshot \"shot.png\"\ndump tree.txt\n"), &error);
    QDir::setCurrent(saved);
    ASSERT_TRUE(ok) << error.toStdString();
    // 640 × 1136 pixels for the 320 × 568-point screen, which is two pixels per point.
    EXPECT_EQ(QImage(work.filePath(QStringLiteral("shot.png"))).size(), QSize(640, 1136));
    QFile dump(work.filePath(QStringLiteral("tree.txt")));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(dump.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("  UIButton (20, 100, 100, 40) hidden=NO alpha=1 title=\"确定\"")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("UITextField (20, 160, 200, 30) hidden=NO alpha=1 text=\"\" placeholder=\"号码\"")));

    // A path through folders that do not exist is a step failure whose reason mentions the missing
    // folder.
    EXPECT_FALSE(run(QStringLiteral("screenshot no/such/folder/x.png\n"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("no folder"))) << error.toStdString();
}

TEST_F(ScriptRunnerTest, FaultsAreStepFailuresWithTheirReason)
{
    QTemporaryDir work;
    QString error;
    struct Case {
        QString source;
        QString message;
    } cases[] = {
        {QStringLiteral("tap 320 100"), QStringLiteral("(320, 100) is outside the screen (320 × 568 points)")},
        {QStringLiteral("tap -1 10"), QStringLiteral("(-1, 10) is outside the screen (320 × 568 points)")},
        {QStringLiteral("tap 10 568"), QStringLiteral("(10, 568) is outside the screen (320 × 568 points)")},
        {QStringLiteral("wait 3000000000\nwait 1000000001"),
         QStringLiteral("wait 1000000001 would take the run-loop clock past its end at 4000000000 s "
                        "(it is at 3000000000.000 s)")},
        {QStringLiteral("screenshot \"%1\"").arg(work.path()),
         QStringLiteral("cannot write %1: it is a folder").arg(work.path())},
        {QStringLiteral("dump \"%1\"").arg(work.path()), QStringLiteral("cannot write %1: it is a folder").arg(work.path())},
        {QStringLiteral("expect \"%1\\\\\"").arg(QString(1000, QLatin1Char('a'))),
         QStringLiteral("expected a visible view showing \"%1…\"").arg(QString(60, QLatin1Char('a')))},
    };
    for (const Case &c : cases) {
        // The run-loop clock is reset for each case, so the wait case starts at 0 s and no case
        // inherits another's time.
        ProcessReset::reset(ProcessReset::RunLoop);
        EXPECT_FALSE(run(c.source, &error)) << c.source.toStdString();
        EXPECT_TRUE(error.startsWith(c.message)) << c.source.toStdString() << ": " << error.toStdString();
    }
    EXPECT_EQ(taps, 0);
    // Bounds check: x must stay below 320 and y below 568, so 319.5 and 567.5 pass. Starting from
    // a freshly reset clock, a wait of 3999999999 s stays within the 4000000000 s limit.
    EXPECT_TRUE(run(QStringLiteral("tap 0 0\ntap 319.5 567.5\nwait 3999999999"), &error)) << error.toStdString();
}

// A pipe (as /dev/stdout may be) is written in place; a file put in its stead would leave the reader waiting.
TEST_F(ScriptRunnerTest, SpecialFilesAreWrittenInPlace)
{
    QTemporaryDir work;
    const QString fifo = work.filePath(QStringLiteral("pipe"));
    // mkfifo makes a named pipe. The reader thread's open blocks until a writer opens the other
    // end.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray received;
    std::thread reader([&] {
        QFile f(fifo);
        if (f.open(QIODevice::ReadOnly))
            received = f.readAll();
    });
    QString error;
    const bool ok = run(QStringLiteral("dump \"%1\"").arg(fifo), &error);
    // The join can only return after the runner has opened and closed the pipe, so a runner that
    // wrote somewhere else would leave the test hanging here.
    reader.join();
    EXPECT_TRUE(ok) << error.toStdString();
    EXPECT_TRUE(received.contains("UIButton (20, 100, 100, 40)")) << received.toStdString();
    // The path is still not a regular file, so the dump went through the pipe rather than
    // replacing it.
    EXPECT_FALSE(QFileInfo(fifo).isFile());
}

TEST_F(ScriptRunnerTest, FailureScreenGoesToTheTemporaryFolderThatExists)
{
    QTemporaryDir work;
    const QByteArray saved = qgetenv("TMPDIR");
    auto pathWith = [](const QByteArray &tmpdir) {
        qputenv("TMPDIR", tmpdir);
        return ScriptRunner::failureScreenshotPath(QStringLiteral("x/form.script"), 3);
    };
    EXPECT_EQ(pathWith(work.path().toUtf8()), work.filePath(QStringLiteral("sorvane-form-line3.png")));
    // A TMPDIR that names a missing folder falls back to /tmp, and so does an empty one.
    EXPECT_EQ(pathWith(work.filePath(QStringLiteral("missing")).toUtf8()), QStringLiteral("/tmp/sorvane-form-line3.png"));
    EXPECT_EQ(pathWith(QByteArray()), QStringLiteral("/tmp/sorvane-form-line3.png"));
    // Restores TMPDIR, and unsets it if it was not set before the test.
    qputenv("TMPDIR", saved);
    if (saved.isNull())
        qunsetenv("TMPDIR");
}

TEST_F(ScriptRunnerTest, StatusBarClockStaysRightAfterYearsOfRunLoopTime)
{
    // 40000 days plus 90 s. The whole days must drop out, leaving only the 90 extra seconds on the
    // clock, even at a run-loop time of about 3.5e9 s.
    NSRunLoop::mainRunLoop().advance(86400.0 * 40000 + 90);
    EXPECT_EQ(Host::headlessClock(), QTime(9, 42, 30));
}
