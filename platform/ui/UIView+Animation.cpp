/*
 * Runs UIView animation blocks and reads the values currently on screen. Each block pushes a scope
 * onto a process-wide stack and runs its closure. A property setter calls animatePropertyChange,
 * which adds a CABasicAnimation to the view's layer using the innermost scope's timing and counts
 * it in that block's AnimationGroup. Once the closure returns, the group is sealed, and its
 * completion runs once the group's count of running animations is back to zero. The presentation
 * getters ask the layer for the in-flight value of a key path and fall back to the stored model
 * value.
 */
#include "platform/ui/UIView.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/graphics/UIColor.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

// The completion of one animation block: it runs once every animation the block made has stopped.
struct AnimationGroup {
    // Taken out by runIfDone before it is called, so it runs at most once.
    std::function<void(bool)> completion;
    // Animations added to the group whose stop has not been reported yet.
    int pending = 0;
    // Stays true only while every animation has stopped with finished set; one interrupted
    // animation makes the completion receive false.
    bool finished = true;
    bool sealed = false; // the block has returned: no more animations join

    // Called from each animation's didStop callback, which animatePropertyChange installs.
    void animationStopped(bool animationFinished)
    {
        finished = finished && animationFinished;
        --pending;
        runIfDone();
    }
    void runIfDone()
    {
        // While the block is still running, more animations can join the group, so a count of zero
        // does not yet mean it is done.
        if (!sealed || pending > 0)
            return;
        // Clearing the stored completion before the call means a second runIfDone, such as the
        // zero-delay timer, finds nothing to run.
        auto run = std::exchange(completion, nullptr);
        if (run)
            run(finished);
    }
};

// The settings of one open animation block, which setters read while its closure runs.
struct AnimationScope {
    double duration = 0;
    double delay = 0;
    UIViewAnimationOptions options = 0;
    std::shared_ptr<AnimationGroup> group;
    // Animations this block already made, by layer and key path: a second change of the same property in the
    // same block retargets the animation instead of replacing it.
    std::map<std::pair<const CALayer *, QString>, std::weak_ptr<CABasicAnimation>> made;
    std::vector<std::shared_ptr<UIView>> views; // the views the block animated
};

// Nested blocks push their own scope, and a property change uses only the innermost one; the stack
// lives in a function-local static.
std::vector<AnimationScope> &scopes()
{
    static std::vector<AnimationScope> stack;
    return stack;
}

// Read by animatePropertyChange; setAnimationsEnabled and performWithoutAnimation change it for
// the whole process.
bool &animationsEnabledFlag()
{
    static bool enabled = true;
    return enabled;
}

// Only the two curve bits are compared. Any value other than ease-in, ease-out or linear,
// including no curve bits at all, gives ease-in-ease-out.
CAMediaTimingFunction curveForOptions(UIViewAnimationOptions options)
{
    // The curve takes two bits; CurveLinear has both set.
    constexpr UIViewAnimationOptions curveBits = UIViewAnimationOptionCurveLinear;
    switch (options & curveBits) {
    case UIViewAnimationOptionCurveEaseIn:
        return CAMediaTimingFunction::EaseIn;
    case UIViewAnimationOptionCurveEaseOut:
        return CAMediaTimingFunction::EaseOut;
    case UIViewAnimationOptionCurveLinear:
        return CAMediaTimingFunction::Linear;
    default:
        return CAMediaTimingFunction::EaseInEaseOut;
    }
}

} // namespace

// The short forms forward here with no delay, no options and, in this one, no completion.
void UIView::animateWithDuration(double duration, std::function<void()> animations)
{
    animateWithDuration(duration, 0, 0, std::move(animations), nullptr);
}

void UIView::animateWithDuration(double duration, std::function<void()> animations,
                                 std::function<void(bool)> completion)
{
    animateWithDuration(duration, 0, 0, std::move(animations), std::move(completion));
}

// Opens a scope, runs the changes inside it, then seals the group. If nothing was animated, the
// completion is scheduled for the next run loop turn.
void UIView::animateWithDuration(double duration, double delay, UIViewAnimationOptions options,
                                 std::function<void()> animations, std::function<void(bool)> completion)
{
    auto group = std::make_shared<AnimationGroup>();
    group->completion = std::move(completion);
    AnimationScope scope;
    scope.duration = duration;
    scope.delay = delay;
    scope.options = options;
    scope.group = group;
    // The scope must be on the stack before the closure runs, or the setters it calls would find
    // no block and change values at once.
    scopes().push_back(std::move(scope));
    if (animations)
        animations();
    // The recorded views are moved out before pop_back destroys the scope that holds them.
    auto views = std::move(scopes().back().views);
    scopes().pop_back();
    group->sealed = true;
    // A repeating animation never ends, so it gets no hold timer. Example: delay 0.5, duration 1
    // and autoreverse give a timer at 0.5 + 1 × 2 = 2.5 s.
    if (group->pending > 0 && !(options & UIViewAnimationOptionRepeat)) {
        // The animations hold the views they animate until they have run: a timer scheduled after their end
        // timers (same time, later insertion) keeps them until the completion has run.
        const double cycles = (options & UIViewAnimationOptionAutoreverse) ? 2 : 1;
        auto hold = NSTimer::timerWithTimeInterval(std::max(0.0, delay) + duration * cycles, false,
                                                   [views = std::move(views)](NSTimer &) {});
        NSRunLoop::mainRunLoop().addTimer(hold, NSRunLoopMode::Common);
    }
    // A group with animations runs its completion from animationStopped. Only a group with no
    // animations needs this timer.
    if (group->pending == 0 && group->completion) {
        // Nothing was animated: the completion still runs later, on the next turn of the run loop.
        auto timer = NSTimer::timerWithTimeInterval(0, false, [group](NSTimer &) { group->runIfDone(); });
        NSRunLoop::mainRunLoop().addTimer(timer, NSRunLoopMode::Common);
    }
}

void UIView::setAnimationsEnabled(bool enabled)
{
    animationsEnabledFlag() = enabled;
}

bool UIView::areAnimationsEnabled()
{
    return animationsEnabledFlag();
}

// The previous flag value is restored afterwards, so a nested call leaves an outer
// performWithoutAnimation still in force.
void UIView::performWithoutAnimation(const std::function<void()> &actions)
{
    const bool was = animationsEnabledFlag();
    animationsEnabledFlag() = false;
    if (actions)
        actions();
    animationsEnabledFlag() = was;
}

// Records a change from `from` to `to` as a layer animation when an animation block is open,
// animations are enabled and the duration is positive. Otherwise nothing is added and the caller's
// plain assignment takes effect at once.
void UIView::animatePropertyChange(const QString &keyPath, const CAValue &from, const CAValue &to)
{
    auto &stack = scopes();
    if (stack.empty() || !animationsEnabledFlag())
        return;
    AnimationScope &scope = stack.back();
    // A zero or negative duration means the change is not animated.
    if (scope.duration <= 0)
        return;
    // The layer pointer is part of the key, so the same key path on two views stays separate.
    const auto madeKey = std::make_pair(static_cast<const CALayer *>(layer_.get()), keyPath);
    if (auto it = scope.made.find(madeKey); it != scope.made.end()) {
        // Retargeting happens only if the layer still runs that exact animation under the key. If
        // it was replaced or has ended, a new animation is built.
        if (auto earlier = it->second.lock(); earlier && layer_->animationForKey(keyPath) == earlier) {
            earlier->setToValue(to);
            return;
        }
    }
    auto animation = CABasicAnimation::animationWithKeyPath(keyPath);
    // With BeginFromCurrentState the animation starts from what is on screen now, so an animation
    // already in flight continues smoothly.
    if (scope.options & UIViewAnimationOptionBeginFromCurrentState)
        animation->setFromValue(layer_->presentationValue(keyPath, from));
    else
        animation->setFromValue(from);
    animation->setToValue(to);
    animation->setDuration(scope.duration);
    animation->setTimingFunction(curveForOptions(scope.options));
    if (scope.delay > 0) {
        // The begin time is absolute in run loop seconds: now plus the delay.
        animation->setBeginTime(NSRunLoop::mainRunLoop().now() + scope.delay);
        animation->setFillMode(CAFillMode::Backwards); // the old value shows until the delay has passed
    }
    if (scope.options & UIViewAnimationOptionRepeat)
        animation->setRepeatCount(HUGE_VALF);
    // Autoreverse also doubles the time the hold timer in animateWithDuration waits for.
    animation->setAutoreverses(scope.options & UIViewAnimationOptionAutoreverse);
    auto group = scope.group;
    // The group counts the animation before the layer receives it.
    ++group->pending;
    // Only a change on a different view than the last one adds an entry, so a run of changes on
    // one view stores it once.
    if (scope.views.empty() || scope.views.back().get() != this)
        scope.views.push_back(self<UIView>());
    animation->setDidStop([group](bool finished) { group->animationStopped(finished); });
    layer_->addAnimation(animation, keyPath);
    // The layer's own entry is kept weakly, so the map never keeps a removed animation alive.
    scope.made[madeKey] = layer_->animationForKey(keyPath);
}

// MARK: Presentation values

double UIView::presentationAlpha() const
{
    // With no animations running the model value is what is on screen, and the layer is not asked.
    if (!layer_->hasAnimations())
        return alpha_;
    const CAValue v = layer_->presentationValue(QStringLiteral("opacity"), alpha_);
    // If the layer gives back a value of another type, the model value is used.
    if (auto d = std::get_if<double>(&v))
        return *d;
    return alpha_;
}

CGPoint UIView::presentationCenter() const
{
    if (!layer_->hasAnimations())
        return center_;
    const CAValue v = layer_->presentationValue(QStringLiteral("position"), center_);
    if (auto p = std::get_if<CGPoint>(&v))
        return *p;
    return center_;
}

CGRect UIView::presentationBounds() const
{
    if (!layer_->hasAnimations())
        return bounds_;
    const CAValue v = layer_->presentationValue(QStringLiteral("bounds"), bounds_);
    if (auto r = std::get_if<CGRect>(&v))
        return *r;
    return bounds_;
}

CGAffineTransform UIView::presentationTransform() const
{
    if (!layer_->hasAnimations())
        return transform_;
    const CAValue v = layer_->presentationValue(QStringLiteral("transform"), transform_);
    if (auto t = std::get_if<CGAffineTransform>(&v))
        return *t;
    return transform_;
}

CGRect UIView::presentationFrame() const
{
    // The frame is built from the presentation bounds, centre and transform, so mid-flight it
    // matches what is drawn.
    return frameFromGeometry(presentationBounds(), presentationCenter(), presentationTransform());
}

std::shared_ptr<UIColor> UIView::presentationBackgroundColor() const
{
    if (!layer_->hasAnimations())
        return backgroundColor_;
    const CAValue v = layer_->presentationValue(QStringLiteral("backgroundColor"), backgroundColor_);
    if (auto c = std::get_if<std::shared_ptr<UIColor>>(&v))
        return *c;
    return backgroundColor_;
}
