// Rendering a full screen at scale 2 (640 × 1136 pixels): a 64-point top bar over a table of 30 rows, each row a
// button with a background image and a title plus a label, and the status bar. With 44-point rows about twelve
// rows are on screen; with 16-point rows all thirty are.

#include "platform/foundation/NSRunLoop.h"
#include "platform/graphics/CGImage.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/host/Renderer.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIWindow.h"

#include <benchmark/benchmark.h>

namespace {

class Rows : public UITableViewDataSource {
public:
    long numberOfRowsInSection(UITableView &, long) override { return 30; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView &table, const NSIndexPath &indexPath) override
    {
        auto cell = table.dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        if (!cell) {
            cell = UITableViewCell::create(UITableViewCellStyleDefault, QStringLiteral("row"));
            auto button = UIButton::buttonWithType(UIButtonTypeCustom);
            button->setFrame(CGRectMake(200, 1, 105, table.rowHeight() - 2));
            button->setBackgroundImage(background(), UIControlStateNormal);
            button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
            button->titleLabel()->setFont(UIFont::systemFontOfSize(15));
            button->setTag(1);
            cell->contentView()->addSubview(button);
        }
        cell->textLabel()->setText(QStringLiteral("号段 %1").arg(1380000 + indexPath.row()));
        std::static_pointer_cast<UIButton>(cell->contentView()->viewWithTag(1))
            ->setTitle(QStringLiteral("导入 %1").arg(indexPath.row() + 1), UIControlStateNormal);
        return cell;
    }
    static std::shared_ptr<UIImage> background()
    {
        static std::shared_ptr<UIImage> image = [] {
            QImage q(40, 40, QImage::Format_ARGB32);
            q.fill(QColor(35, 184, 255));
            return UIImage::imageWithCGImage(CGImage::create(q), 2);
        }();
        return image;
    }
};

struct Screen {
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UITableView> table;
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();

    explicit Screen(double rowHeight = UITableView::kDefaultRowHeight)
    {
        UIApplication::startRuntime();
        NSRunLoop::mainRunLoop().useVirtualClock(true);
        UIScreen::mainScreen()->configure({320, 568}, 2);
        window = UIWindow::create(UIScreen::mainScreen()->bounds());
        window->setBackgroundColor(UIColor::whiteColor());
        table = UITableView::create(CGRectMake(0, 64, 320, 568 - 64));
        table->setRowHeight(rowHeight);
        table->setDataSource(rows);
        window->addSubview(table);

        auto bar = UIView::create(CGRectMake(0, 0, 320, 64));
        bar->setBackgroundColor(UIColor::colorWithRed(31.0 / 225, 184.0 / 255, 1, 1));
        auto title = UILabel::create(CGRectMake(85, 27, 150, 30));
        title->setText(QStringLiteral("选择号段"));
        title->setTextAlignment(NSTextAlignmentCenter);
        title->setTextColor(UIColor::whiteColor());
        title->setFont(UIFont::boldSystemFontOfSize(17));
        bar->addSubview(title);
        auto right = UIButton::buttonWithType(UIButtonTypeCustom);
        right->setFrame(CGRectMake(252, 20, 60, 44));
        right->setTitle(QStringLiteral("选择地区"), UIControlStateNormal);
        right->titleLabel()->setFont(UIFont::systemFontOfSize(15));
        bar->addSubview(right);
        window->addSubview(bar);
        window->makeKeyAndVisible();
        UIApplication::sharedApplication()->layoutWindows();
    }
};

// The same screen again: what a window host does while nothing moves.
void BM_RenderFullScreen(benchmark::State &state)
{
    Screen screen;
    Renderer renderer;
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer.renderScreen().constBits());
}
BENCHMARK(BM_RenderFullScreen)->Unit(benchmark::kMillisecond);

// All thirty rows of buttons on screen at once.
void BM_RenderThirtyRowsOnScreen(benchmark::State &state)
{
    Screen screen(16);
    Renderer renderer;
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer.renderScreen().constBits());
    state.counters["cells"] = double(screen.table->visibleCells().size());
}
BENCHMARK(BM_RenderThirtyRowsOnScreen)->Unit(benchmark::kMillisecond);

// The table scrolled by 7 points before every frame, as during a drag: cells move and are reused.
void BM_RenderScrollingTable(benchmark::State &state)
{
    Screen screen;
    Renderer renderer;
    double y = 0;
    const double maxY = screen.table->contentSize().height - screen.table->bounds().size.height;
    for (auto _ : state) {
        y = y + 7 > maxY ? 0 : y + 7;
        screen.table->setContentOffset({0, y});
        UIApplication::sharedApplication()->layoutWindows();
        benchmark::DoNotOptimize(renderer.renderScreen().constBits());
    }
}
BENCHMARK(BM_RenderScrollingTable)->Unit(benchmark::kMillisecond);

// A new renderer every frame: no cached text layouts or scaled images.
void BM_RenderFullScreenColdCaches(benchmark::State &state)
{
    Screen screen;
    for (auto _ : state) {
        Renderer renderer;
        benchmark::DoNotOptimize(renderer.renderScreen().constBits());
    }
}
BENCHMARK(BM_RenderFullScreenColdCaches)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
