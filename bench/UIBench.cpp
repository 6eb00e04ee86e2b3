// A screen of 500 views (a 64-point top bar and 30 rows of cells, each with labels, an image view and buttons)
// with the tapped button at the back of the first row: hit testing its point, and a whole tap (began + ended through
// UIApplication::sendEvent, tracking, touch-up-inside action).

#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/ProcessReset_p.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITouch.h"
#include "platform/ui/UIWindow.h"

#include <benchmark/benchmark.h>

namespace {

struct Screen {
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIButton> target;
    CGPoint targetPoint;
    long views = 0;
};

Screen buildScreen()
{
    ProcessReset::resetAll();
    UIApplication::startRuntime();
    NSRunLoop::mainRunLoop().useVirtualClock(true);
    Screen screen;
    screen.window = UIWindow::create(UIScreen::mainScreen()->bounds());
    screen.window->makeKeyAndVisible();
    screen.views = 1;
    auto add = [&](const std::shared_ptr<UIView> &parent, const std::shared_ptr<UIView> &view) {
        parent->addSubview(view);
        ++screen.views;
    };
    auto content = UIView::create(CGRectMake(0, 0, 320, 568));
    add(screen.window, content);
    auto bar = UIView::create(CGRectMake(0, 0, 320, 64));
    add(content, bar);
    for (int i = 0; i < 4; ++i)
        add(bar, UIButton::buttonWithType(UIButtonTypeCustom));
    const int rows = 30;
    for (int row = 0; row < rows; ++row) {
        auto cell = UIView::create(CGRectMake(0, 64 + row * 16, 320, 16));
        add(content, cell);
        for (int i = 0; i < 5; ++i)
            add(cell, UILabel::create(CGRectMake(i * 20, 0, 20, 16)));
        add(cell, UIImageView::create(CGRectMake(100, 0, 16, 16)));
        for (int i = 0; i < 9; ++i) {
            auto button = UIButton::buttonWithType(UIButtonTypeCustom);
            button->setFrame(CGRectMake(120 + i * 22, 0, 22, 16));
            add(cell, button);
            if (row == 0)
                screen.target = button;
        }
    }
    while (screen.views < 500)
        add(content, UIView::create(CGRectMake(0, 0, 1, 1)));
    // The target: the first row's last button moved to the back of its row, so the hit test passes every later
    // view first (the fillers, the 29 later rows, then the row's other views).
    auto firstRow = screen.target->superview();
    firstRow->insertSubview(screen.target, 0);
    screen.targetPoint = screen.target->convertPointToView(CGPointMake(11, 8), nullptr);
    return screen;
}

void BM_HitTest500Views(benchmark::State &state)
{
    Screen screen = buildScreen();
    for (auto _ : state) {
        auto hit = screen.window->hitTest(screen.targetPoint, nullptr);
        benchmark::DoNotOptimize(hit);
    }
    if (screen.window->hitTest(screen.targetPoint, nullptr) != screen.target)
        state.SkipWithError("the hit test missed the target button");
    state.counters["views"] = double(screen.views);
}
BENCHMARK(BM_HitTest500Views);

void BM_TapButton500Views(benchmark::State &state)
{
    Screen screen = buildScreen();
    long taps = 0;
    screen.target->addTarget(nullptr, {}, [&taps](NSObject *, UIControl &, UIEvent *) { ++taps; },
                             UIControlEventTouchUpInside);
    const auto &application = UIApplication::sharedApplication();
    for (auto _ : state) {
        auto touch = UITouch::create(screen.targetPoint, 0);
        touch->setPhase(UITouchPhaseBegan);
        application->sendEvent(UIEvent::create(touch));
        touch->setPhase(UITouchPhaseEnded);
        application->sendEvent(UIEvent::create(touch));
    }
    if (taps != long(state.iterations()))
        state.SkipWithError("not every tap reached the action");
    state.counters["views"] = double(screen.views);
}
BENCHMARK(BM_TapButton500Views);

} // namespace

BENCHMARK_MAIN();
