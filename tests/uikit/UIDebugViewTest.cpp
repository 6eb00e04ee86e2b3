/*
 * Checks that the debug view, scroll view and table view subclasses store frames exactly as given,
 * including fractional, negative and zero ones. The table must match a plain UITableView in both
 * frame and bounds, and keep the style it was made with.
 */
#include "uikit/UIDebugScrollView.h"
#include "uikit/UIDebugTableView.h"
#include "uikit/UIDebugView.h"

#include <gtest/gtest.h>

namespace {

TEST(UIDebugViewTest, FramesPassUnchangedAsOnTheBaseClasses)
{
    const CGRect frames[] = {CGRectMake(0, 0, 320, 568), CGRectMake(-10.5, 20.25, 0, 44), CGRectZero};
    for (const CGRect frame : frames) {
        const auto view = UIDebugView::create();
        // Made with a zero frame and then given the frame under test, just like the plain table it
        // is compared with.
        const auto table = UIDebugTableView::create(CGRectZero, UITableViewStyleGrouped);
        const auto scroll = UIDebugScrollView::create();
        const auto plainTable = UITableView::create();
        view->setFrame(frame);
        table->setFrame(frame);
        scroll->setFrame(frame);
        plainTable->setFrame(frame);
        EXPECT_EQ(view->frame(), frame);
        EXPECT_EQ(table->frame(), frame);
        EXPECT_EQ(table->frame(), plainTable->frame());
        EXPECT_EQ(table->bounds(), plainTable->bounds());
        EXPECT_EQ(scroll->frame(), frame);
        EXPECT_EQ(table->style(), UITableViewStyleGrouped);
    }
    // Made from a frame alone, the table keeps that frame.
    EXPECT_EQ(UIDebugTableView::create(CGRectMake(1, 2, 3, 4))->frame(), CGRectMake(1, 2, 3, 4));
}

} // namespace
