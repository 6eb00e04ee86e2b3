/*
 * Shows the rendered screen in a fixed-size window and feeds the window's input back to the
 * platform. The constructor sizes the window from the main screen's points, its scale and the
 * zoom, then starts a timer that calls tick. Both tick and every input handler run the main run
 * loop's pending work before asking for a repaint, so paintEvent renders the screen after that
 * work. Mouse and wheel positions go through toScreenPoints, and a single touch lives in touch_
 * from press to release.
 */
#include "platform/host/HostWindow.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/host/Renderer.h"
#include "platform/host/TouchSynthesizer.h"
#include "platform/host/ViewQuery.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITouch.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kTickMilliseconds = 8;        // how often the run loop runs what is due
constexpr int kFrameMilliseconds = 16;      // animation frames at about 60 Hz
constexpr double kTitleBarAllowance = 48;   // logical pixels kept free for the window's frame
constexpr double kWheelPointsPerDegree = 40.0 / 15; // one 15-degree notch scrolls 40 points
} // namespace

HostWindow::HostWindow(Renderer &renderer, std::optional<double> zoom) : renderer_(renderer)
{
    const auto screen = UIScreen::mainScreen();
    const CGRect bounds = screen->bounds();
    // The screen in device pixels: 320 x 480 points at scale 2 give 640 x 960.
    pixelSize_ = QSize(int(std::lround(bounds.size.width * screen->scale())),
                       int(std::lround(bounds.size.height * screen->scale())));
    const double dpr = devicePixelRatio();
    if (zoom) {
        zoom_ = *zoom;
    } else if (QScreen *display = QGuiApplication::primaryScreen()) {
        const QRect avail = display->availableGeometry();
        // The fitted zoom is the smallest of 1, the height ratio after the title-bar allowance,
        // and the width ratio, all in the display's device pixels, so it never enlarges. For
        // example, 900 logical pixels of height at ratio 1 and a 960-pixel screen give (900 - 48)
        // / 960 = 0.8875. Without a primary screen, zoom_ stays 1.
        zoom_ = std::min({1.0, (avail.height() - kTitleBarAllowance) * dpr / pixelSize_.height(),
                          avail.width() * dpr / pixelSize_.width()});
    }
    // Qt sizes windows in logical pixels, hence the division by the ratio: 640 x 960 at zoom
    // 0.8875 and ratio 1 give 568 x 852.
    const QSize logical(int(std::lround(pixelSize_.width() * zoom_ / dpr)),
                        int(std::lround(pixelSize_.height() * zoom_ / dpr)));
    setTitle(QStringLiteral("Sorvane"));
    resize(logical);
    // Equal minimum and maximum pin the size, so the drawn image stays at the computed zoom.
    setMinimumSize(logical);
    setMaximumSize(logical);

    timer_.setInterval(kTickMilliseconds);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    timer_.start();
}

HostWindow::~HostWindow() = default;

void HostWindow::changed() { update(); }

void HostWindow::inputHandled()
{
    // An input event is a turn of the run loop of its own: what it queued runs and layout closes it before the
    // next paint.
    NSRunLoop::mainRunLoop().runPending();
    changed();
}

void HostWindow::tick()
{
    const bool ran = NSRunLoop::mainRunLoop().runPending();
    const int minute = QTime::currentTime().minute();
    // A repaint follows when the run loop ran something, or when the wall-clock minute changed for
    // the status bar. Otherwise, while animating, it happens at most once per frame interval since
    // the last paint, and an invalid lastFrame_ means nothing has been painted yet.
    if (ran || minute != lastMinute_) {
        lastMinute_ = minute;
        changed();
    } else if (renderer_.isAnimating() && (!lastFrame_.isValid() || lastFrame_.elapsed() >= kFrameMilliseconds)) {
        changed();
    }
}

void HostWindow::paintEvent(QPaintEvent *)
{
    const QImage &image = renderer_.renderScreen();
    // Restarting here makes tick's throttle count from the last frame actually drawn.
    lastFrame_.start();
    QPainter painter(this);
    // Smoothing is on only when the image is scaled.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom_ != 1);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size())), image);
}

CGPoint HostWindow::toScreenPoints(QPointF position) const
{
    const CGRect bounds = UIScreen::mainScreen()->bounds();
    // Scales by screen points per window pixel: with a window 568 wide and a screen 320 points
    // wide, x = 284 maps to 160.
    return {position.x() * bounds.size.width / width(), position.y() * bounds.size.height / height()};
}

void HostWindow::mousePressEvent(QMouseEvent *event)
{
    // Only the left button starts a touch, and a press while one is held is ignored.
    if (event->button() != Qt::LeftButton || touch_)
        return;
    touch_ = TouchSynthesizer::press(toScreenPoints(event->position()));
    inputHandled();
}

void HostWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!touch_)
        return;
    TouchSynthesizer::move(touch_, toScreenPoints(event->position()));
    inputHandled();
}

void HostWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !touch_)
        return;
    // Moving touch_ out leaves it empty after the release, so the next press can start a new
    // touch.
    const auto touch = std::move(touch_);
    TouchSynthesizer::release(touch, toScreenPoints(event->position()));
    inputHandled();
}

void HostWindow::wheelEvent(QWheelEvent *event)
{
    const auto scrollView = ViewQuery::scrollViewAt(toScreenPoints(event->position()));
    if (!scrollView || !scrollView->isScrollEnabled())
        return;
    // Wheel angles come in eighths of a degree, so one notch (120) is 15 degrees and scrolls 40
    // points. Pixel deltas are scaled from window pixels to screen points by the same ratio
    // toScreenPoints uses.
    const double dy = event->pixelDelta().isNull() ? event->angleDelta().y() / 8.0 * kWheelPointsPerDegree
                                                   : event->pixelDelta().y() * toScreenPoints({0, 1}).y;
    const double dx = event->pixelDelta().isNull() ? event->angleDelta().x() / 8.0 * kWheelPointsPerDegree
                                                   : event->pixelDelta().x() * toScreenPoints({1, 0}).x;
    const CGPoint lo = scrollView->minimumContentOffset();
    const CGPoint hi = scrollView->maximumContentOffset();
    const CGPoint offset = scrollView->contentOffset();
    // The offset moves against the delta and is clamped to the scroll view's allowed range.
    scrollView->setContentOffset({std::clamp(offset.x - dx, lo.x, hi.x), std::clamp(offset.y - dy, lo.y, hi.y)});
    event->accept();
    inputHandled();
}

void HostWindow::keyPressEvent(QKeyEvent *event)
{
    const auto app = UIApplication::sharedApplication();
    if (event->matches(QKeySequence::Paste)) {
        const QString text = QGuiApplication::clipboard()->text();
        if (!text.isEmpty())
            app->paste(text);
    } else if (event->key() == Qt::Key_Backspace) {
        app->deleteBackward();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        app->returnKey();
    } else {
        // Other keys insert their text one code point at a time, dropping control characters. Keys
        // with no text insert nothing but still run inputHandled.
        for (const char32_t c : event->text().toUcs4()) {
            if (QChar::category(c) == QChar::Other_Control)
                continue;
            app->insertText(QString::fromUcs4(&c, 1));
        }
    }
    inputHandled();
}
