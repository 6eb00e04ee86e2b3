#pragma once
// Draws the view tree into images: the whole screen (every visible window by level, then the status bar) at the
// main screen's scale, or one view tree for tests. Reads presentation values (running animations) over model
// values; keeps its own caches (text layouts, scaled images) and never writes to the views.

#include <QImage>
#include <QString>
#include <QTime>

#include <functional>
#include <memory>

class UIView;

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer &) = delete;
    Renderer &operator=(const Renderer &) = delete;

    // The screen in pixels (UIScreen bounds × scale), black where no window draws. The image is the renderer's
    // own buffer, valid until the next call.
    const QImage &renderScreen();
    // One view and its subviews in an image of its bounds × scale, over `background`; the view's own frame,
    // transform and alpha are ignored (it is drawn as a root at the origin).
    QImage renderView(UIView &view, double scale, QColor background = Qt::white);

    // The status bar's clock ("HH:mm" of the time it gives) and carrier text.
    void setClock(std::function<QTime()> clock);
    void setCarrierName(const QString &carrier);

    // Whether the last render drew something that moves on its own (a running animation, the network activity
    // spinner): a window host then renders again at frame rate.
    bool isAnimating() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};
