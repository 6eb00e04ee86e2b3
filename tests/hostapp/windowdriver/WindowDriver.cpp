// Drives the program's window through the X server, as a user would: pointer and keys go in through the XTEST
// extension, the window's pixels come back with XGetImage.
//
//   sorvane_windowdriver [--grabs DIR] [--ignore-top PIXELS] [--timeout SECONDS] PROGRAM [ARGS...] -- STEP...
//
// Steps: match FILE.png (wait until the window shows that image), click X Y (window pixels), drag X Y DY (press,
// move down by DY pixels in ten steps, release), type TEXT, key NAME (an X keysym name; "ctrl+v" style chords
// allowed), clipboard TEXT (own the clipboard with TEXT).
// Exit 0 when every step passed, 1 with a message otherwise.

#include "platform/host/ImageComparison.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/Xutil.h>
#include <X11/extensions/xtestconst.h>
#include <X11/extensions/xtestproto.h>

#include <cstdio>
#include <functional>

namespace {

// Opened in main before any step runs; every helper below uses this connection.
Display *gDisplay = nullptr;
// The XTEST major opcode reported by XQueryExtension, which goes into each hand-built request.
int gXTestOpcode = 0;

// One XTEST FakeInput request: a key or button press/release, or an absolute pointer motion on the root window.
void fakeInput(int type, int detail, int rootX = 0, int rootY = 0)
{
    // The request is assembled with Xlib's internal macros under the display lock, in the same way
    // the XTEST client library does.
    Display *dpy = gDisplay;
    xXTestFakeInputReq *req;
    LockDisplay(dpy);
    GetReq(XTestFakeInput, req);
    req->reqType = gXTestOpcode;
    req->xtReqType = X_XTestFakeInput;
    req->type = type;
    req->detail = detail;
    req->pad0 = 0;
    req->time = CurrentTime;
    // Only a motion request names the root window that its rootX and rootY refer to; presses and
    // releases carry None.
    req->root = type == MotionNotify ? DefaultRootWindow(dpy) : None;
    req->pad1 = req->pad2 = 0;
    req->rootX = rootX;
    req->rootY = rootY;
    req->pad3 = 0;
    req->pad4 = 0;
    req->pad5 = 0;
    req->deviceid = 0;
    UnlockDisplay(dpy);
    SyncHandle();
    // XSync waits until the server has handled the request, so each fake event is delivered before
    // the next step starts.
    XSync(dpy, False);
}

[[noreturn]] void die(const QString &message)
{
    std::fprintf(stderr, "windowdriver: %s\n", qPrintable(message));
    std::exit(1);
}

// Lets Qt serve the clipboard (and anything else) while waiting.
void pause(int milliseconds)
{
    QElapsedTimer t;
    t.start();
    // Events are processed during the wait, so a clipboard set by an earlier step can still answer
    // the program's requests.
    while (t.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

bool waitFor(double seconds, const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    // The condition is polled every 50 ms or so until the deadline.
    while (t.elapsed() < seconds * 1000) {
        if (done())
            return true;
        pause(50);
    }
    // One more check after the deadline counts a condition that became true during the last pause.
    return done();
}

long windowPid(Window w)
{
    // The atom is interned on the first call, which needs gDisplay to be open already.
    static const Atom pidAtom = XInternAtom(gDisplay, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    long pid = -1;
    // Only a single 32-bit CARDINAL counts as a pid; anything else leaves -1.
    if (XGetWindowProperty(gDisplay, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && count == 1 && format == 32)
        pid = static_cast<long>(*reinterpret_cast<unsigned long *>(data));
    if (data)
        XFree(data);
    return pid;
}

Window findWindow(Window parent, long pid)
{
    Window root, up, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(gDisplay, parent, &root, &up, &children, &count))
        return None;
    Window found = None;
    // Depth-first search: only viewable windows are checked, and unmapped subtrees are skipped.
    // The first window whose _NET_WM_PID equals pid ends the loop.
    for (unsigned i = 0; i < count && found == None; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(gDisplay, children[i], &a) || a.map_state != IsViewable)
            continue;
        if (windowPid(children[i]) == pid)
            found = children[i];
        else
            found = findWindow(children[i], pid);
    }
    if (children)
        XFree(children);
    return found;
}

QImage grab(Window w)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(gDisplay, w, &a))
        return {};
    // The whole window, from its own origin and at its current size, is read as a ZPixmap.
    XImage *xi = XGetImage(gDisplay, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!xi)
        return {};
    QImage image(a.width, a.height, QImage::Format_RGB32);
    for (int y = 0; y < a.height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = XGetPixel(xi, x, y);
            // Each channel is masked and then moved by a fixed shift, so red is read from bits 16
            // to 23, green from 8 to 15 and blue from 0 to 7.
            line[x] = qRgb(int((p & xi->red_mask) >> 16), int((p & xi->green_mask) >> 8), int(p & xi->blue_mask));
        }
    }
    XDestroyImage(xi);
    return image;
}

QPoint windowOrigin(Window w)
{
    int x = 0, y = 0;
    Window child;
    // Step coordinates are relative to the window, but XTEST motion is absolute on the root, so
    // the window's top-left corner is translated to root coordinates.
    XTranslateCoordinates(gDisplay, w, DefaultRootWindow(gDisplay), 0, 0, &x, &y, &child);
    return {x, y};
}

void pressKeysym(KeySym sym, bool shift)
{
    const KeyCode code = XKeysymToKeycode(gDisplay, sym);
    // A keysym with no key on the current keyboard map stops the run.
    if (!code)
        die(QStringLiteral("no key for keysym 0x%1").arg(sym, 0, 16));
    const KeyCode shiftCode = XKeysymToKeycode(gDisplay, XK_Shift_L);
    // Shift is held around the key only when the caller asks for it.
    if (shift)
        fakeInput(KeyPress, shiftCode);
    fakeInput(KeyPress, code);
    fakeInput(KeyRelease, code);
    if (shift)
        fakeInput(KeyRelease, shiftCode);
}

void typeText(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            die(QStringLiteral("type supports printable ASCII only"));
        // For printable ASCII the keysym equals the character code, so no lookup table is needed.
        const KeySym sym = c.unicode();
        const KeyCode code = XKeysymToKeycode(gDisplay, sym);
        // Shift is needed when the key's unshifted symbol differs from the wanted one: 'A' (0x41)
        // shares its key with 'a' (0x61), so it is typed with Shift.
        const bool shift = code && XkbKeycodeToKeysym(gDisplay, code, 0, 0) != sym;
        pressKeysym(sym, shift);
    }
}

void pressChord(const QString &chord)
{
    // A chord such as "ctrl+v" splits into "ctrl" and "v"; the short names ctrl and shift become
    // the left-hand modifier keysyms.
    const QStringList parts = chord.split(QLatin1Char('+'));
    std::vector<KeyCode> held;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString name = parts[i];
        if (name == QLatin1String("ctrl"))
            name = QStringLiteral("Control_L");
        else if (name == QLatin1String("shift"))
            name = QStringLiteral("Shift_L");
        const KeySym sym = XStringToKeysym(name.toLatin1().constData());
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(gDisplay, sym);
        if (!code)
            die(QStringLiteral("unknown key %1").arg(name));
        // Keys are pressed in the order they are written, and the loop below releases them in
        // reverse, so the modifiers are still down when the last key goes in.
        fakeInput(KeyPress, code);
        held.push_back(code);
    }
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        fakeInput(KeyRelease, *it);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);

    QString grabs = QDir::tempPath();
    int ignoreTop = 0;
    double timeout = 20;
    // Options are read only before the program name. The loop stops at the first argument that
    // does not start with "--", or at a bare "--", and each option takes the next argument as its
    // value.
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--")) && args.first() != QLatin1String("--")) {
        const QString option = args.takeFirst();
        if (args.isEmpty())
            die(option + QStringLiteral(" needs a value"));
        const QString value = args.takeFirst();
        if (option == QLatin1String("--grabs"))
            grabs = value;
        else if (option == QLatin1String("--ignore-top"))
            ignoreTop = value.toInt();
        else if (option == QLatin1String("--timeout"))
            timeout = value.toDouble();
        else
            die(QStringLiteral("unknown option ") + option);
    }
    // With "app -v -- click 5 5", split is 2, so the program is "app", its arguments are ["-v"]
    // and the steps begin at "click". A missing "--" (-1), or one with no program before it (0),
    // gives the usage message.
    const qsizetype split = args.indexOf(QStringLiteral("--"));
    if (split < 1)
        die(QStringLiteral("usage: sorvane_windowdriver [options] PROGRAM [ARGS...] -- STEP..."));
    const QString program = args.first();
    const QStringList programArgs = args.mid(1, split - 1);
    QStringList steps = args.mid(split + 1);

    gDisplay = XOpenDisplay(nullptr);
    if (!gDisplay)
        die(QStringLiteral("cannot open the X display"));
    int event, error;
    if (!XQueryExtension(gDisplay, XTestExtensionName, &gXTestOpcode, &event, &error))
        die(QStringLiteral("the X server has no XTEST extension"));

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(program, programArgs);
    if (!child.waitForStarted())
        die(QStringLiteral("cannot start %1").arg(program));
    // Stops the child gently and gives it 5 s, kills it if it is still running, and then closes
    // the display. Failures through die skip this and exit at once.
    auto finish = [&](int code) {
        child.terminate();
        if (!child.waitForFinished(5000))
            child.kill();
        child.waitForFinished(2000);
        XCloseDisplay(gDisplay);
        return code;
    };

    Window window = None;
    if (!waitFor(timeout, [&] {
            // A child that has already ended cannot show a window, so the wait stops there and
            // does not run on to the timeout.
            if (child.state() != QProcess::Running)
                die(QStringLiteral("the program ended before showing its window (exit %1)").arg(child.exitCode()));
            window = findWindow(DefaultRootWindow(gDisplay), long(child.processId()));
            return window != None;
        }))
        die(QStringLiteral("no window of the program appeared"));

    int matchCount = 0;
    while (!steps.isEmpty()) {
        const QString step = steps.takeFirst();
        // Takes the step's next argument, or stops the run when the step list has ended.
        auto value = [&]() {
            if (steps.isEmpty())
                die(step + QStringLiteral(" needs a value"));
            return steps.takeFirst();
        };
        if (step == QLatin1String("match")) {
            const QString file = value();
            const QImage expected(file);
            if (expected.isNull())
                die(QStringLiteral("cannot read %1").arg(file));
            ImageComparison last;
            QImage shot;
            // The window is grabbed again until it matches or the timeout runs out. The top
            // ignoreTop rows, as a rectangle across the shot's full width, are passed to the
            // comparison together with the expected image.
            const bool ok = waitFor(timeout, [&] {
                shot = grab(window);
                last = ImageComparison::compare(shot, expected, 8, QRect(0, 0, shot.width(), ignoreTop));
                return last.matches(0);
            });
            // The last grab is saved whether or not it matched, numbered by match step, so a
            // failure can be compared with the expected file.
            const QString saved = QDir(grabs).filePath(QStringLiteral("windowdriver-grab-%1.png").arg(++matchCount));
            shot.save(saved);
            if (!ok) {
                std::fprintf(stderr, "windowdriver: the window (%dx%d, saved as %s) does not match %s (%dx%d): %s\n",
                             shot.width(), shot.height(), qPrintable(saved), qPrintable(file), expected.width(),
                             expected.height(), qPrintable(last.describe()));
                return finish(1);
            }
        } else if (step == QLatin1String("click")) {
            const int x = value().toInt();
            const int y = value().toInt();
            const QPoint origin = windowOrigin(window);
            fakeInput(MotionNotify, 0, origin.x() + x, origin.y() + y);
            // The short pauses keep move, press and release as separate events that the program
            // handles in turn.
            pause(30);
            fakeInput(ButtonPress, 1);
            pause(30);
            fakeInput(ButtonRelease, 1);
            pause(30);
        } else if (step == QLatin1String("drag")) {
            const int x = value().toInt();
            const int y = value().toInt();
            const int dy = value().toInt();
            const QPoint origin = windowOrigin(window);
            fakeInput(MotionNotify, 0, origin.x() + x, origin.y() + y);
            pause(30);
            fakeInput(ButtonPress, 1);
            for (int i = 1; i <= 10; ++i) {
                pause(20);
                // Integer steps reach exactly y + dy at i = 10; with dy = 95, the third step is at
                // y + 28.
                fakeInput(MotionNotify, 0, origin.x() + x, origin.y() + y + dy * i / 10);
            }
            pause(30);
            fakeInput(ButtonRelease, 1);
            pause(30);
        } else if (step == QLatin1String("type")) {
            // Focus is moved to the program's window first, so the fake keys go to it.
            XSetInputFocus(gDisplay, window, RevertToParent, CurrentTime);
            typeText(value());
        } else if (step == QLatin1String("key")) {
            XSetInputFocus(gDisplay, window, RevertToParent, CurrentTime);
            pressChord(value());
        } else if (step == QLatin1String("clipboard")) {
            // This process takes the clipboard. The pauses in later steps let Qt answer when the
            // program pastes.
            QGuiApplication::clipboard()->setText(value());
            pause(50);
        } else {
            die(QStringLiteral("unknown step ") + step);
        }
    }
    return finish(0);
}
