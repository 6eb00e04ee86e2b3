/*
 * Builds the toast in initWithView: the text is measured on one line, boxSize turns that into the
 * box, the box is centred in the host, and a label inset by the margin carries the text. show()
 * fades the view in and schedules a timer whose block calls closeToast(), which fades it out and
 * then removes it. The timer block and the fade-out completion each hold a strong reference, so
 * the toast lives on after the caller drops its own. initWithView must run before show(), which
 * reads duration_.
 */
#include "uikit/QNToast.h"

#include "uikit/QNToast_p.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/graphics/NSString+Drawing.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr double kCornerRadius = 6;
constexpr double kFadeDuration = 0.5; // seconds, in and out

// A measured side as the box takes it: narrowed to a 32-bit float, raised to whole points, plus both margins.
double side(double measured)
{
    // Example: 57.3 becomes 58 + 20 = 78. The float narrowing can pull a value just above a whole
    // number onto it, so 100.0000001 gives 100 + 20.
    return double(int(std::ceil(float(measured))) + int(2 * QNToastSizing::kMargin));
}

} // namespace

CGSize QNToastSizing::boxSize(CGSize singleLine, const std::function<double()> &wrappedHeight)
{
    // Narrow texts follow their single line, so 120 x 18 gives 140 x 38; wrappedHeight is not
    // called on this branch.
    if (singleLine.width < kWrapWidth)
        return {side(singleLine.width), side(singleLine.height)};
    const double height = wrappedHeight();
    // Wide texts get a fixed width of 200. A wrapped height of 60 gives 80, 99.5 rounds to 120,
    // and from 100 on the height is capped at 120 without rounding.
    if (height < kMaxWrappedHeight)
        return {kWrapWidth + 2 * kMargin, side(height)};
    return {kWrapWidth + 2 * kMargin, kMaxWrappedHeight + 2 * kMargin};
}

std::shared_ptr<QNToast> QNToast::create(const std::shared_ptr<UIView> &host, const QString &text, float duration)
{
    // make comes before init, so the object is already shared when initWithView calls
    // self<QNToast>() to hand itself to the host.
    auto toast = NSObject::make<QNToast>();
    toast->initWithView(host, text, duration);
    return toast;
}

std::shared_ptr<QNToast> QNToast::create(CGRect frame)
{
    auto toast = NSObject::make<QNToast>();
    toast->initWithFrame(frame);
    return toast;
}

void QNToast::initWithView(const std::shared_ptr<UIView> &host, const QString &text, float duration)
{
    const auto font = UIFont::systemFontOfSize(QNToastSizing::kFontSize);
    NSStringDrawingAttributes attributes;
    attributes.font = font;
    // One line, hard breaks included, unrounded: a width of 179.9 must not reach the wrapping branch.
    const CGSize singleLine = NSStringDrawing::boundingRectWithSize(text, {FLT_MAX, FLT_MAX}, 0, attributes).size;
    // The lambda captures by reference; boxSize calls it at most once, before returning.
    const CGSize box = QNToastSizing::boxSize(singleLine, [&] {
        NSStringDrawingAttributes wrapping = attributes;
        wrapping.lineBreakMode = NSLineBreakByCharWrapping;
        return NSStringDrawing::boundingRectWithSize(text, {QNToastSizing::kWrapWidth, FLT_MAX},
                                                     NSStringDrawingUsesLineFragmentOrigin, wrapping)
            .size.height;
    });

    // A null host centres against a zero size, giving a negative origin such as (-70, -19); the
    // toast is built but never added.
    const CGSize hostSize = host ? host->bounds().size : CGSizeZero;
    initWithFrame(CGRectMake((hostSize.width - box.width) / 2, (hostSize.height - box.height) / 2, box.width,
                             box.height));
    layer()->setCornerRadius(kCornerRadius);
    setBackgroundColor(UIColor::colorWithWhite(0.0, 0.8));
    // Starts transparent; show() animates alpha to 1.
    setAlpha(0);
    duration_ = duration;

    const double m = QNToastSizing::kMargin;
    // The label fills the box less the margin on each side, so a capped 200 x 120 box gives a 180
    // x 100 label.
    auto label = UILabel::create(CGRectMake(m, m, box.width - 2 * m, box.height - 2 * m));
    label->setBackgroundColor(UIColor::clearColor());
    label->setFont(font);
    label->setTextColor(UIColor::whiteColor());
    label->setTextAlignment(NSTextAlignmentCenter);
    // Unlimited lines and character wrapping match the second measurement, so the text lays out as
    // it was measured.
    label->setNumberOfLines(0);
    label->setLineBreakMode(NSLineBreakByCharWrapping);
    label->setText(text);
    addSubview(label);

    if (host)
        host->addSubview(self<QNToast>());
}

void QNToast::show()
{
    // The fade-in block captures a raw pointer; the timer below provides the strong hold.
    UIView::animateWithDuration(kFadeDuration, [this] { setAlpha(1.0); });
    // The timer's block holds the toast until it has fired.
    auto timer = NSTimer::scheduledTimerWithTimeInterval(double(duration_), false,
                                                         [toast = self<QNToast>()](NSTimer &) { toast->closeToast(); });
    // Adding the timer to the common modes keeps it firing during tracking; it does not repeat, so
    // it fires once.
    NSRunLoop::currentRunLoop().addTimer(timer, NSRunLoopMode::Common);
}

void QNToast::closeToast()
{
    // The completion block keeps the toast alive until removeFromSuperview, which runs whatever
    // the finished flag says.
    UIView::animateWithDuration(
        kFadeDuration, [this] { setAlpha(0.0); },
        [toast = self<QNToast>()](bool) { toast->removeFromSuperview(); });
}
