#pragma once
// The window that shows the screen: the rendered image scaled by the zoom, mouse presses, drags and releases
// turned into touches, the wheel into scrolling and keys into text for the first responder. A timer drives the
// main run loop on the real clock and asks for a repaint when something ran, while animations run, or when the
// status bar's minute changes.

#include "platform/graphics/CGGeometry.h"

#include <QElapsedTimer>
#include <QRasterWindow>
#include <QTimer>

#include <memory>
#include <optional>

class Renderer;
class UITouch;

class HostWindow : public QRasterWindow {
public:
    // zoom: window pixels per screen pixel; unset fits the window into the display.
    HostWindow(Renderer &renderer, std::optional<double> zoom);
    ~HostWindow() override;

    double zoom() const { return zoom_; }
    // Runs what is due on the main run loop and repaints when needed (the timer calls it).
    void tick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    CGPoint toScreenPoints(QPointF windowPosition) const;
    void changed();
    void inputHandled(); // runs what the input queued, then asks for a paint

    Renderer &renderer_;
    double zoom_ = 1;
    QSize pixelSize_;
    QTimer timer_;
    std::shared_ptr<UITouch> touch_;
    int lastMinute_ = -1;
    QElapsedTimer lastFrame_;
};
