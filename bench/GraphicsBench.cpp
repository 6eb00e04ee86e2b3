// Text measurement as labels and toasts use it, and an upright redraw through an image context.

#include "platform/graphics/NSString+Drawing.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIGraphics.h"
#include "platform/graphics/UIImage.h"

#include <benchmark/benchmark.h>

#include <cfloat>

namespace {

// One fixed string of Chinese text with a full-width comma, shared by the benchmarks below so
// their timings measure the same glyphs.
const QString kToast = QString::fromUtf8("请输入正确的号段格式，号段为七位数字");

void BM_SizeWithFontOneLine(benchmark::State &state)
{
    auto font = UIFont::systemFontOfSize(15);
    for (auto _ : state)
        benchmark::DoNotOptimize(NSStringDrawing::sizeWithFont(kToast, *font));
}
BENCHMARK(BM_SizeWithFontOneLine);

// A label of `range(0)` characters of mixed Chinese and Latin text wrapped at 180 points.
void BM_LayoutWrapped(benchmark::State &state)
{
    auto font = UIFont::systemFontOfSize(15);
    QString text;
    // Appends whole pieces until the wanted length is reached: i = 0 adds the 16-character Latin
    // piece, i = 1 and 2 add the toast, and the cycle repeats. The last piece usually overshoots.
    for (long i = 0; text.size() < state.range(0); ++i)
        text += i % 3 ? kToast : QStringLiteral("Sorvane 1380013 ");
    // Cuts the overshoot so the label is exactly range(0) characters long, e.g. 20 = the Latin
    // piece plus the toast's first 4 characters.
    text.truncate(qsizetype(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            NSStringDrawing::layoutText(text, *font, 180, 0, NSLineBreakByCharWrapping, DBL_MAX));
}
BENCHMARK(BM_LayoutWrapped)->Arg(20)->Arg(200)->Arg(2000);

void BM_TruncatedSingleLine(benchmark::State &state)
{
    auto font = UIFont::systemFontOfSize(17);
    // Three copies are far wider than 150 points at 17 points, so the tail truncation always has
    // text to cut.
    const QString text = kToast + kToast + kToast;
    for (auto _ : state)
        benchmark::DoNotOptimize(NSStringDrawing::layoutText(text, *font, 150, 1, NSLineBreakByTruncatingTail));
}
BENCHMARK(BM_TruncatedSingleLine);

// A 640 × 640 pixel image turned a quarter turn: context, flip, transform, draw, image.
void BM_UprightRedraw(benchmark::State &state)
{
    QImage pixels(640, 640, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::red);
    auto image = UIImage::imageWithCGImage(CGImage::create(pixels), 1, UIImageOrientationRight);
    for (auto _ : state) {
        UIGraphicsBeginImageContext(CGSizeMake(640, 640));
        CGContextRef c = UIGraphicsGetCurrentContext();
        // Scale then translate maps a user-space x to 640 − x, e.g. 0 → 640.
        CGContextScaleCTM(c, -1, 1);
        CGContextTranslateCTM(c, -640, 0);
        // Combined with the mirror, a point (x, y) of the drawing rect lands at (y, x), e.g. (640,
        // 0) → (0, 640), so the drawing stays inside the 640 × 640 context.
        CGContextConcatCTM(c, CGAffineTransformRotate(CGAffineTransformMakeTranslation(640, 0), M_PI / 2));
        CGContextDrawImage(c, CGRectMake(0, 0, 640, 640), image->CGImage());
        benchmark::DoNotOptimize(UIGraphicsGetImageFromCurrentImageContext());
        // Ended in every pass, so each iteration begins a fresh context instead of nesting one
        // inside another.
        UIGraphicsEndImageContext();
    }
}
BENCHMARK(BM_UprightRedraw);

} // namespace

BENCHMARK_MAIN();
