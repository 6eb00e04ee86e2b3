/*
 * Plays parsed steps against the running application. Each step acts through the shared
 * application, the touch synthesizer or view queries, then advances the main run loop by zero
 * seconds (settle) before the next step. Virtual time moves only in tap, drag and wait. run stops
 * at the first failing step. runFile reads and parses a file, runs it, reports a failure as
 * path:line: message on stderr and saves the failing screen as an image.
 */
#include "platform/host/ScriptRunner.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/host/PngFile.h"
#include "platform/host/Renderer.h"
#include "platform/host/ScriptParser.h"
#include "platform/host/TouchSynthesizer.h"
#include "platform/host/ViewQuery.h"
#include "platform/host/ViewTreeDump.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// The view's class and its visible rectangle in points, such as "UILabel at (20, 100, 280, 21)".
QString describe(const ShownText &shown)
{
    const CGRect r = shown.visible;
    return QStringLiteral("%1 at (%2, %3, %4, %5)")
        .arg(shown.view->className())
        .arg(r.origin.x)
        .arg(r.origin.y)
        .arg(r.size.width)
        .arg(r.size.height);
}

// Distinct normalized texts in query order, at most 15, then "…" when there are more.
QString visibleTextsHint()
{
    QStringList texts;
    for (const ShownText &shown : ViewQuery::shownTexts()) {
        const QString t = ViewQuery::normalized(shown.text);
        if (!texts.contains(t))
            texts << t;
    }
    if (texts.isEmpty())
        return QStringLiteral("no text is shown");
    constexpr int kMax = 15;
    QStringList quoted;
    for (qsizetype i = 0; i < texts.size() && i < kMax; ++i)
        quoted << ScriptParser::quoted(texts[i]);
    return QStringLiteral("shown: ") + quoted.join(QStringLiteral(", ")) +
           (texts.size() > kMax ? QStringLiteral(", …") : QString());
}

} // namespace

ScriptRunner::ScriptRunner(Renderer &renderer) : renderer_(renderer) {}

void ScriptRunner::settle()
{
    // Advances the main run loop by zero seconds.
    NSRunLoop::mainRunLoop().advance(0);
}

void ScriptRunner::wait(double seconds)
{
    NSRunLoop::mainRunLoop().advance(seconds);
    settle();
}

void ScriptRunner::tap(CGPoint point)
{
    NSRunLoop &loop = NSRunLoop::mainRunLoop();
    // Press, settle, hold for kTapDuration, release, settle, so the press and the release each run
    // their handling before the next event.
    auto touch = TouchSynthesizer::press(point);
    settle();
    loop.advance(kTapDuration);
    TouchSynthesizer::release(touch);
    settle();
}

void ScriptRunner::drag(CGPoint from, CGPoint to, int moves)
{
    NSRunLoop &loop = NSRunLoop::mainRunLoop();
    auto touch = TouchSynthesizer::press(from);
    settle();
    // One move each 1/60 s along a straight line: four moves from y 300 to y 100 pass 250, 200,
    // 150, 100.
    for (int i = 1; i <= moves; ++i) {
        loop.advance(1.0 / 60);
        const double f = double(i) / moves;
        TouchSynthesizer::move(touch, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
        settle();
    }
    // One more frame before lifting, so the last move and the release are not at the same time.
    loop.advance(1.0 / 60);
    TouchSynthesizer::release(touch);
    settle();
}

bool ScriptRunner::runStep(const ScriptStep &step, QString *error)
{
    const auto app = UIApplication::sharedApplication();
    auto fail = [&](const QString &message) {
        *error = message;
        return false;
    };
    // Quoted once for the messages below.
    const QString quotedText = ScriptParser::quoted(step.text);

    switch (step.kind) {
    case ScriptStep::Kind::TapText: {
        const auto found = ViewQuery::find(step.text);
        if (found.empty())
            return fail(QStringLiteral("no visible view shows %1 (%2)").arg(quotedText, visibleTextsHint()));
        // The tap goes to the centre of the visible rectangle of the view tapTarget picks; null
        // means another view takes touches there.
        const ShownText *target = ViewQuery::tapTarget(found);
        if (!target)
            return fail(QStringLiteral("%1 is shown by %2 but another view takes touches there")
                            .arg(quotedText, describe(found.front())));
        tap({CGRectGetMidX(target->visible), CGRectGetMidY(target->visible)});
        return true;
    }
    case ScriptStep::Kind::TapPoint: {
        const CGRect screen = UIScreen::mainScreen()->bounds();
        // The point is checked in screen points.
        if (!CGRectContainsPoint(screen, {step.x, step.y}))
            return fail(QStringLiteral("(%1, %2) is outside the screen (%3 × %4 points)")
                            .arg(step.x)
                            .arg(step.y)
                            .arg(screen.size.width)
                            .arg(screen.size.height));
        tap({step.x, step.y});
        return true;
    }
    case ScriptStep::Kind::Type: {
        // Typed one code point at a time, so characters outside the basic plane stay whole, with a
        // settle after each. On a refusal, the characters before it stay typed.
        const auto codePoints = step.text.toUcs4();
        for (const char32_t c : codePoints) {
            if (!app->insertText(QString::fromUcs4(&c, 1)))
                return fail(QStringLiteral("nothing takes typing (tap a text field first)"));
            settle();
        }
        return true;
    }
    case ScriptStep::Kind::Paste:
        if (!app->paste(step.text))
            return fail(QStringLiteral("nothing takes a paste (tap a text field first)"));
        settle();
        return true;
    case ScriptStep::Kind::Key: {
        const bool taken = step.key == ScriptStep::KeyName::Return ? app->returnKey() : app->deleteBackward();
        if (!taken)
            return fail(QStringLiteral("nothing takes keys (tap a text field first)"));
        settle();
        return true;
    }
    case ScriptStep::Kind::Scroll: {
        if (!ViewQuery::scrollViewAt({step.x, step.y}))
            return fail(QStringLiteral("no scroll view at (%1, %2)").arg(step.x).arg(step.y));
        // A drag from the point straight down by dy; a negative dy drags up.
        drag({step.x, step.y}, {step.x, step.y + step.dy}, kScrollMoves);
        return true;
    }
    case ScriptStep::Kind::Wait: {
        const double now = NSRunLoop::mainRunLoop().now();
        // The parser bounded seconds by the maximum alone; here the time already passed counts
        // too.
        if (step.seconds > NSRunLoop::kMaximumTime - now)
            return fail(QStringLiteral("wait %1 would take the run-loop clock past its end at %2 s (it is at %3 s)")
                            .arg(step.seconds, 0, 'g', 12)
                            .arg(NSRunLoop::kMaximumTime, 0, 'f', 0)
                            .arg(now, 0, 'f', 3));
        wait(step.seconds);
        return true;
    }
    case ScriptStep::Kind::Expect:
        if (ViewQuery::find(step.text).empty())
            return fail(QStringLiteral("expected a visible view showing %1 (%2)").arg(quotedText, visibleTextsHint()));
        return true;
    case ScriptStep::Kind::ExpectNot: {
        const auto found = ViewQuery::find(step.text);
        if (!found.empty())
            return fail(QStringLiteral("%1 is shown by %2").arg(quotedText, describe(found.front())));
        return true;
    }
    case ScriptStep::Kind::Screenshot:
        // The screen is rendered afresh for each screenshot.
        return PngFile::write(renderer_.renderScreen(), step.text, error);
    case ScriptStep::Kind::Dump:
        return ViewTreeDump::write(step.text, error);
    }
    // Reached only for a kind value outside the enumeration.
    return fail(QStringLiteral("unknown step"));
}

std::optional<size_t> ScriptRunner::run(const std::vector<ScriptStep> &steps, QString *error)
{
    // The index of the first failing step; steps after it do not run.
    for (size_t i = 0; i < steps.size(); ++i)
        if (!runStep(steps[i], error))
            return i;
    return std::nullopt;
}

QString ScriptRunner::failureScreenshotPath(const QString &scriptPath, int line)
{
    // QDir::tempPath() gives "" for a $TMPDIR that names no folder, which would put the file in the current one.
    const QString tmpdir = qEnvironmentVariable("TMPDIR");
    // TMPDIR is used only when it names a folder; otherwise /tmp.
    const QString folder = !tmpdir.isEmpty() && QFileInfo(tmpdir).isDir() ? tmpdir : QStringLiteral("/tmp");
    return QDir(folder).filePath(QStringLiteral("sorvane-%1-line%2.png").arg(QFileInfo(scriptPath).completeBaseName()).arg(line));
}

int ScriptRunner::runFile(const QString &path)
{
    auto report = [&](int line, const QString &message) {
        std::fprintf(stderr, "%s:%d: %s\n", qPrintable(path), line, qPrintable(message));
    };
    QFile file(path);
    // A folder gets its own message instead of a read error.
    const bool isFolder = QFileInfo(path).isDir();
    if (isFolder || !file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "sorvane: cannot read %s: %s\n", qPrintable(path),
                     isFolder ? "it is a folder" : qPrintable(file.errorString()));
        return 1;
    }
    // Read one byte past the limit, so that an endless input (/dev/zero) is cut off rather than read whole.
    const QByteArray source = file.read(kMaxScriptBytes + 1);
    if (source.size() > kMaxScriptBytes) {
        std::fprintf(stderr, "sorvane: %s is not a script: it is larger than %lld bytes\n", qPrintable(path),
                     static_cast<long long>(kMaxScriptBytes));
        return 1;
    }
    // Read errors are checked after the size, so an oversized input is reported as too large.
    if (file.error() != QFileDevice::NoError) {
        std::fprintf(stderr, "sorvane: cannot read %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return 1;
    }
    ScriptParser::Error parseError;
    // The script is read as UTF-8.
    const auto steps = ScriptParser::parse(QString::fromUtf8(source), &parseError);
    if (!steps) {
        report(parseError.line, parseError.message);
        return 1;
    }
    // Work due at launch runs before the first step looks at the screen.
    settle();
    QString message;
    const auto failed = run(*steps, &message);
    if (!failed)
        return 0;
    const int line = (*steps)[*failed].line;
    report(line, message);
    const QString shot = failureScreenshotPath(path, line);
    QString writeError;
    // The screenshot shows the screen at the moment of failure; if it cannot be written, that
    // error is reported instead.
    if (PngFile::write(renderer_.renderScreen(), shot, &writeError))
        std::fprintf(stderr, "%s:%d: the screen is saved as %s\n", qPrintable(path), line, qPrintable(shot));
    else
        std::fprintf(stderr, "%s:%d: %s\n", qPrintable(path), line, qPrintable(writeError));
    return 1;
}
