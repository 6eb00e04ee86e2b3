/*
 * Tests UIControl's touch tracking. The highlight follows the finger, and the events sent depend
 * on where it moves and where it lifts. A disabled control sends nothing and passes touches on up
 * the responder chain. Targets are held weakly, removal works by selector and event mask,
 * duplicate registration is merged, an action may free its own control, and a cancelled touch ends
 * tracking. The fixture puts a control at (100, 100, 100, 50) in a window. watch() then adds one
 * logging action per event bit, so the log names each event in the order it was sent.
 */
#include "UITestSupport.h"

#include "platform/ui/UIControl.h"

#include <QStringList>

namespace {

class UIControlTest : public UITestCase {
protected:
    void SetUp() override
    {
        UITestCase::SetUp();
        window = makeWindow();
        control = UIControl::create(CGRectMake(100, 100, 100, 50));
        window->addSubview(control);
    }

    // Records each event separately so the log names it.
    void watch(UIControlEvents events)
    {
        // This loop visits each single bit from 1 up to the highest bit in events and registers
        // only the bits that are set. The bit test in the condition ends the loop if the shift
        // carries the bit out to zero.
        for (UIControlEvents bit = 1; bit && bit <= events; bit <<= 1) {
            if (!(events & bit))
                continue;
            control->addTarget(nullptr, {},
                               [this, bit](NSObject *, UIControl &, UIEvent *) { log.append(eventName(bit)); }, bit);
        }
    }
    static QString eventName(UIControlEvents e)
    {
        switch (e) {
        case UIControlEventTouchDown: return "down";
        case UIControlEventTouchDragInside: return "dragInside";
        case UIControlEventTouchDragOutside: return "dragOutside";
        case UIControlEventTouchDragEnter: return "enter";
        case UIControlEventTouchDragExit: return "exit";
        case UIControlEventTouchUpInside: return "upInside";
        case UIControlEventTouchUpOutside: return "upOutside";
        case UIControlEventTouchCancel: return "cancel";
        // Any event without a name here is logged as its number.
        default: return QString::number(e);
        }
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIControl> control;
    QStringList log;
};

TEST_F(UIControlTest, HighlightFollowsTheFingerAndOnlyAReleaseInsideSendsTheAction)
{
    watch(UIControlEventAllTouchEvents);
    // (150, 120) lies inside the control, which spans x 100 to 200 and y 100 to 150.
    auto touch = press(CGPointMake(150, 120));
    EXPECT_TRUE(control->isHighlighted());
    EXPECT_TRUE(control->isTracking());
    EXPECT_EQ(control->state(), UIControlStateHighlighted);
    move(touch, CGPointMake(160, 125));
    move(touch, CGPointMake(250, 125)); // out (exact bounds)
    EXPECT_FALSE(control->isHighlighted());
    move(touch, CGPointMake(260, 125));
    move(touch, CGPointMake(199, 149)); // back in, at the last inside point
    EXPECT_TRUE(control->isHighlighted());
    release(touch);
    EXPECT_FALSE(control->isHighlighted());
    EXPECT_FALSE(control->isTracking());
    // Crossing the edge sends only exit or enter, not a drag event as well. The moves to 160, 250,
    // 260 and 199 give dragInside, exit, dragOutside and enter, then the release inside gives
    // upInside.
    EXPECT_EQ(log, QStringList({"down", "dragInside", "exit", "dragOutside", "enter", "upInside"}));

    log.clear();
    touch = press(CGPointMake(150, 120));
    release(touch, CGPointMake(200, 150)); // max edges are outside
    EXPECT_EQ(log, QStringList({"down", "upOutside"}));
}

TEST_F(UIControlTest, DisabledControlSendsNothingAndPassesTouchesOn)
{
    watch(UIControlEventAllTouchEvents);
    struct Forwarded : UIResponder {
        int began = 0, ended = 0;
        void touchesBegan(const UITouchSet &, UIEvent *) override { ++began; }
        void touchesEnded(const UITouchSet &, UIEvent *) override { ++ended; }
    };
    auto controller = NSObject::make<Forwarded>();
    auto root = UIView::create(window->bounds());
    window->addSubview(root);
    root->addSubview(control);
    // The root view's controller is the responder the disabled control's touches are passed on to.
    // It must see exactly one began and one ended.
    root->setViewController(controller);
    control->setEnabled(false);
    EXPECT_EQ(control->state(), UIControlStateDisabled);
    tap(CGPointMake(150, 120));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(control->isHighlighted());
    EXPECT_EQ(controller->began, 1);
    EXPECT_EQ(controller->ended, 1);

    // Disabled while the finger is down: the release sends nothing.
    control->setEnabled(true);
    auto touch = press(CGPointMake(150, 120));
    // The control is disabled while the finger is down, so the release sends no up event and the
    // log keeps only the down.
    control->setEnabled(false);
    release(touch);
    EXPECT_EQ(log, QStringList({"down"}));
}

// Its member functions are the actions under test, one taking no arguments and one taking the
// sender.
class Target : public NSObject {
public:
    void tapped() { ++taps; }
    void tappedWithSender(UIControl &sender) { senders.push_back(&sender); }
    int taps = 0;
    std::vector<UIControl *> senders;
};

TEST_F(UIControlTest, TargetsAreWeakAndADeadTargetsActionIsSkipped)
{
    auto target = NSObject::make<Target>();
    std::weak_ptr<Target> weak = target;
    control->addTarget(target, &Target::tapped, UIControlEventTouchUpInside);
    control->addTarget(target, &Target::tappedWithSender, UIControlEventTouchUpInside);
    tap(CGPointMake(150, 120));
    EXPECT_EQ(target->taps, 1);
    // Both member-function forms run on one tap, and the sender form receives this control.
    EXPECT_EQ(target->senders, std::vector<UIControl *>{control.get()});

    target.reset();
    EXPECT_TRUE(weak.expired()); // the control did not keep it
    tap(CGPointMake(150, 120));   // and its actions are skipped without harm
    // After the target dies, the tap runs nothing, and allTargets lists no expired target.
    EXPECT_TRUE(control->allTargets().empty());
}

TEST_F(UIControlTest, RemoveTargetBySelectorAndEventsAndDuplicateRegistration)
{
    auto target = NSObject::make<Target>();
    control->addTarget(target, &Target::tapped, UIControlEventTouchUpInside, QStringLiteral("tapped"));
    control->addTarget(target, &Target::tapped, UIControlEventTouchDown, QStringLiteral("tapped"));
    // The same target and selector name registered for two events become one record that covers
    // both events.
    EXPECT_EQ(control->actionRecords().size(), 1u); // one record for "tapped", both events
    control->sendActionsForControlEvents(UIControlEventTouchDown | UIControlEventTouchUpInside);
    // Sending a mask with both bits runs that record once, not once per bit.
    EXPECT_EQ(target->taps, 1); // one record, sent once for the mask

    // Removing only TouchDown leaves the record answering TouchUpInside.
    control->removeTarget(target.get(), QStringLiteral("tapped"), UIControlEventTouchDown);
    control->sendActionsForControlEvents(UIControlEventTouchDown);
    EXPECT_EQ(target->taps, 1);
    control->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(target->taps, 2);
    // A null target with the all-events mask removes every record.
    control->removeTarget(nullptr, UIControlEventAllEvents);
    EXPECT_TRUE(control->actionRecords().empty());
}

TEST_F(UIControlTest, ActionMayRemoveTheControlAndAddActions)
{
    std::weak_ptr<UIControl> weak = control;
    int later = 0;
    control->addTarget(nullptr, {},
                       [&](NSObject *, UIControl &sender, UIEvent *) {
                           // The action adds another action and removes the control from its
                           // window while the action is being sent.
                           sender.addTarget(nullptr, {}, [&](NSObject *, UIControl &, UIEvent *) { ++later; },
                                            UIControlEventTouchUpInside);
                           sender.removeFromSuperview();
                       },
                       UIControlEventTouchUpInside);
    // After this reset the superview holds the last strong reference, so removeFromSuperview frees
    // the control in the middle of its own send.
    control.reset();
    tap(CGPointMake(150, 120));
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(later, 0); // added during the send: not run by it
}

TEST_F(UIControlTest, CancelledTouchEndsTrackingWithTouchCancel)
{
    watch(UIControlEventAllTouchEvents);
    auto touch = press(CGPointMake(150, 120));
    touch->setPhase(UITouchPhaseCancelled);
    // Sending the touch again as cancelled makes the control send cancel and drop its highlight.
    app()->sendEvent(UIEvent::create(touch));
    EXPECT_EQ(log, QStringList({"down", "cancel"}));
    EXPECT_FALSE(control->isHighlighted());
}

} // namespace
