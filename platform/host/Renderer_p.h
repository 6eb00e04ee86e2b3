#pragma once
// Internal API of the renderer: the drawing steps, split over Renderer+Concern.cpp files, and the caches. Which
// steps draw which view kind is said by the table of kinds (ViewKinds.cpp).

#include "platform/graphics/CGGeometry.h"
#include "platform/graphics/NSString+Drawing.h"
#include "platform/host/Renderer.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include <memory>

class UIAlertView;
class UIButton;
class UITabBar;
class UITableView;
class UITableViewCell;
class UIColor;
class UIFont;
class UIImage;
class UIImageView;
class UILabel;
class UIScrollView;
class UITextField;
class UIView;
struct ViewKind;

struct Renderer::Impl {
    std::function<QTime()> clock;
    QString carrier = QStringLiteral("Carrier");
    QImage screen;
    bool animating = false;

    // Text layouts by text, font, width, line limit, mode and height. Cleared when it grows past its cap.
    QHash<QString, NSTextLayout> layouts;
    // Images scaled to a pixel size for axis-aligned draws (key: image identity and size).
    struct ScaledImage {
        std::weak_ptr<const void> source;
        QImage image;
    };
    QHash<QString, ScaledImage> scaledImages;

    // A draw: the painter in points (its world transform maps the current view's coordinates to pixels) and the
    // current clip in pixels.
    struct Pass {
        QPainter *painter = nullptr;
        QRectF deviceClip;
    };

    // Renderer.cpp: the tree.
    void drawWindowTree(Pass &pass, UIView &root);
    void drawView(Pass &pass, UIView &view, bool asRoot);
    // The background, the kind's content, the subviews, what the kind draws over them, the border.
    void drawViewContents(Pass &pass, UIView &view, const ViewKind &kind, CGRect bounds);
    void drawBackground(QPainter &p, const UIView &view, CGRect bounds);
    void drawBorder(QPainter &p, const UIView &view, CGRect bounds);
    static QPainterPath roundedPath(const QRectF &rect, double radius);
    static void fill(QPainter &p, const UIColor &color, const QRectF &rect, double radius);

    // Renderer+Text.cpp: laid-out text shared by labels, fields and alerts.
    const NSTextLayout &layout(const QString &text, const UIFont &font, double width, long numberOfLines,
                               NSLineBreakMode mode, double maxHeight);
    // Draws the lines with their tops starting at `top`, each aligned within [left, left + width).
    static void drawLines(QPainter &p, const NSTextLayout &layout, const UIFont &font, double left, double top,
                          double width, long alignment, const QColor &color);

    // Renderer+Label.cpp
    void drawLabel(QPainter &p, const UILabel &label, CGRect bounds);
    // Renderer+Button.cpp
    void drawButton(QPainter &p, const UIButton &button, CGRect bounds);
    // Renderer+Image.cpp
    void drawImageView(QPainter &p, const UIImageView &view, CGRect bounds);
    // The image drawn into `target` (points); `darken` tints it as a highlighted button does, `dim` halves alpha.
    void drawImage(QPainter &p, const UIImage &image, const QRectF &target, bool darken = false, bool dim = false);
    // How a button shows one of its images (`shown`, the current one; `normal`, the normal state's): darkened
    // while highlighted and dimmed while disabled, as the button asks, unless the state has an image of its own.
    struct ImageTint {
        bool darken = false;
        bool dim = false;
    };
    static ImageTint buttonImageTint(const UIButton &button, const std::shared_ptr<UIImage> &shown,
                                     const std::shared_ptr<UIImage> &normal);
    static QRectF contentModeRect(long contentMode, CGSize imageSize, CGRect bounds);
    // Renderer+ScrollView.cpp
    void drawScrollIndicators(QPainter &p, const UIScrollView &scrollView, CGRect bounds);
    // Renderer+TextField.cpp
    void drawTextField(QPainter &p, const UITextField &field, CGRect bounds);
    // Renderer+Alert.cpp: the pressed look behind an alert's highlighted button.
    void drawAlertDecorations(QPainter &p, const UIAlertView &alert);
    // Renderer+Table.cpp: a cell's selection background and accessory; a table's separators (after its cells).
    void drawCell(QPainter &p, const UITableViewCell &cell, CGRect bounds);
    void drawTableSeparators(QPainter &p, const UITableView &table);
    // Renderer+TabBar.cpp: the items of a tab bar in their slots.
    void drawTabBar(QPainter &p, const UITabBar &bar, CGRect bounds);
    // Renderer+StatusBar.cpp
    void drawStatusBar(QPainter &p, double width);
};

// The colour a UIColor draws with (transparent for none).
QColor qColorOf(const UIColor *color);
