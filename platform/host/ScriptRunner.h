#pragma once
// Runs host scripts against the running application under the virtual clock. Every step hands its input to
// UIApplication::sendEvent (touches) or to the first responder's key input, then lets the run loop run what is
// due and lays the windows out.

#include "platform/graphics/CGGeometry.h"
#include "platform/host/ScriptStep.h"

#include <QString>

#include <optional>
#include <vector>

class Renderer;

class ScriptRunner {
public:
    // Seconds of run-loop time between the press and the release of a tap.
    static constexpr double kTapDuration = 0.05;
    // A scroll drags in this many moves, one frame (1/60 s) apart.
    static constexpr int kScrollMoves = 10;
    // Script files larger than this are refused unread.
    static constexpr qint64 kMaxScriptBytes = 4 << 20;

    explicit ScriptRunner(Renderer &renderer);

    // Runs one step; false with a message on a fault.
    bool runStep(const ScriptStep &step, QString *error);
    // Runs the steps in order up to the first fault; returns the index of the failed step, none when all passed.
    std::optional<size_t> run(const std::vector<ScriptStep> &steps, QString *error);

    // Runs a script file: on a fault prints "FILE:LINE: message" to stderr, saves the screen as
    // failureScreenshotPath(FILE, LINE) and returns 1; returns 0 when every step passed. The application must
    // already be launched.
    int runFile(const QString &path);
    // Where runFile saves the screen of a failed step: sorvane-NAME-lineN.png in $TMPDIR when that is a folder,
    // else in /tmp.
    static QString failureScreenshotPath(const QString &scriptPath, int line);

    // Runs what is due on the main run loop and lays out the windows.
    static void settle();
    // Lets `seconds` of run-loop time pass, then settles.
    static void wait(double seconds);

    // Input as the window gives it, in screen points.
    static void tap(CGPoint point);
    static void drag(CGPoint from, CGPoint to, int moves);

private:
    Renderer &renderer_;
};
