/*
 * Tests a button that holds a list of image names and a list of titles. On setButtonState it
 * shows, as its normal-state image and title, the entry from each list at that index. SetUp writes
 * three 2 by 2 PNGs into a temporary directory and makes that directory the main bundle, so
 * imageNamed finds "state0" to "state2"; TearDown resets the bundle path. An index beyond a list
 * leaves that list's part as shown. An index beyond both lists leaves the state index unchanged.
 */
#include "uikit/UIMultibleStateButton.h"

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSBundle_p.h"
#include "platform/graphics/UIImage.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

namespace {

class UIMultibleStateButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary directory must exist before the images are written into it.
        ASSERT_TRUE(bundle.isValid());
        // Three different colours give three distinct images to compare against.
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < 3; ++i) {
            QImage image(2, 2, QImage::Format_ARGB32);
            image.fill(colours[i]);
            ASSERT_TRUE(image.save(bundle.filePath(QStringLiteral("state%1.png").arg(i))));
        }
        NSBundlePrivate::setMainBundlePath(bundle.path());
        button = UIMultibleStateButton::buttonWithType(UIButtonTypeCustom);
        button->setImageAryWithImages({"state0", "state1", "state2"});
        // There are three images but only one title, so states 1 and 2 have no title entry.
        button->setTitleAryWithTitles({"关"});
    }
    void TearDown() override { NSBundlePrivate::setMainBundlePath(std::nullopt); }

    std::shared_ptr<UIImage> normalImage() const { return button->imageForState(UIControlStateNormal); }
    static std::shared_ptr<UIImage> image(int i) { return UIImage::imageNamed(QStringLiteral("state%1").arg(i)); }

    QTemporaryDir bundle;
    std::shared_ptr<UIMultibleStateButton> button;
};

TEST_F(UIMultibleStateButtonTest, StateShowsWhatEachListHasForIt)
{
    button->setButtonState(0);
    EXPECT_EQ(button->currentStateIndex(), 0);
    EXPECT_EQ(normalImage(), image(0));
    EXPECT_EQ(button->titleForState(UIControlStateNormal), QStringLiteral("关"));

    button->setButtonState(2);
    EXPECT_EQ(button->getCurrentStateIndex(), 2);
    EXPECT_EQ(normalImage(), image(2));
    EXPECT_EQ(button->titleForState(UIControlStateNormal), QStringLiteral("关")) << "a short list keeps its part";

    // Indices beyond both lists, negative ones included, are ignored: the index stays 2 and the
    // image stays image(2).
    for (long outside : {3L, 5L, -1L, -100L}) {
        button->setButtonState(outside);
        EXPECT_EQ(button->currentStateIndex(), 2) << outside;
        EXPECT_EQ(normalImage(), image(2)) << outside;
    }

    // Titles longer than the images.
    button->setImageAryWithImages({"state1"});
    button->setTitleAryWithTitles({"零", "一", "二", "三"});
    // Index 3 lies inside the four titles but past the single image. So the index and title
    // change, while the image set for state 2 stays.
    button->setButtonState(3);
    EXPECT_EQ(button->currentStateIndex(), 3);
    EXPECT_EQ(button->titleForState(UIControlStateNormal), QStringLiteral("三"));
    EXPECT_EQ(normalImage(), image(2)) << "the image list does not reach state 3";
    button->setButtonState(0);
    EXPECT_EQ(normalImage(), image(1));
    EXPECT_EQ(button->titleForState(UIControlStateNormal), QStringLiteral("零"));

    // A name without an image clears the state's image.
    button->setImageAryWithImages({"missing"});
    button->setButtonState(0);
    // A name with no image behind it sets no image; it does not keep the previous one.
    EXPECT_FALSE(normalImage());

    // The lists are replaced, not appended to.
    button->setTitleAryWithTitles({});
    EXPECT_TRUE(button->titleAry().empty());
    EXPECT_EQ(button->imgAry(), std::vector<QString>{"missing"});
}

TEST_F(UIMultibleStateButtonTest, EmptyListsChangeNothing)
{
    // A button made with a frame starts with empty lists, so setButtonState leaves the title that
    // was set by hand.
    auto fresh = UIMultibleStateButton::create(CGRectMake(0, 0, 40, 40));
    fresh->setTitle(QStringLiteral("原"), UIControlStateNormal);
    fresh->setButtonState(0);
    EXPECT_EQ(fresh->currentStateIndex(), 0);
    EXPECT_EQ(fresh->titleForState(UIControlStateNormal), QStringLiteral("原"));
    // setCurrentStateIndex stores any value without checking the lists, unlike setButtonState.
    fresh->setCurrentStateIndex(7);
    EXPECT_EQ(fresh->getCurrentStateIndex(), 7);
}

} // namespace
