/*
 * Checks helpers that put bundle images on a UIButton. Each setter takes one name: it fills the
 * normal state from that name and a second state from the same name with a suffix, _press for
 * highlighted and _selected for selected. The fixture writes small PNGs into a temporary directory
 * and makes it the main bundle for each test, then clears that afterwards. A preset left
 * navigation button is checked for its type, frame and background images.
 */
#include "uikit/UIButtonExtension.h"

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSBundle_p.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

namespace {

// A bundle holding a few one-colour images, so each state's image can be told apart by its pixel.
class UIButtonExtensionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bundle.isValid());
        for (const char *name : {"icon", "icon_press", "icon_selected", "lone", "btn_top", "btn_top_press"}) {
            QImage image(4, 4, QImage::Format_ARGB32);
            // The low 24 bits of the name's hash give the fill colour, so the pixels depend only
            // on the name.
            image.fill(QColor::fromRgb(qHash(QByteArray(name)) & 0xFFFFFF));
            ASSERT_TRUE(image.save(bundle.filePath(QString::fromLatin1(name) + QStringLiteral(".png"))));
        }
        // Image lookups now read the temporary directory; TearDown clears the path so later tests
        // see the default bundle again.
        NSBundlePrivate::setMainBundlePath(bundle.path());
    }
    void TearDown() override { NSBundlePrivate::setMainBundlePath(std::nullopt); }

    // Results are compared as pointers, so equality holds only if imageNamed gives back the same
    // object for the same name.
    static std::shared_ptr<UIImage> image(const char *name) { return UIImage::imageNamed(QString::fromLatin1(name)); }

    QTemporaryDir bundle;
};

TEST_F(UIButtonExtensionTest, StatePairsFromOneName)
{
    using Setter = void (*)(UIButton &, const QString &);
    // Each case holds the setter, whether it writes the background or the foreground image, the
    // second state it fills and the image expected in that state.
    const struct {
        Setter set;
        bool background;
        UIControlState second;
        const char *secondImage;
    } cases[] = {
        {UIButtonExtension::setImageForNormalAndHighlighted, false, UIControlStateHighlighted, "icon_press"},
        {UIButtonExtension::setBackgroundImageForNormalAndHighlighted, true, UIControlStateHighlighted, "icon_press"},
        {UIButtonExtension::setImageForNormalAndSelected, false, UIControlStateSelected, "icon_selected"},
        {UIButtonExtension::setBackgroundImageForNormalAndSelected, true, UIControlStateSelected, "icon_selected"},
    };
    for (const auto &c : cases) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        c.set(*button, QStringLiteral("icon"));
        auto forState = [&](UIControlState state) {
            return c.background ? button->backgroundImageForState(state) : button->imageForState(state);
        };
        ASSERT_TRUE(image("icon"));
        EXPECT_EQ(forState(UIControlStateNormal), image("icon"));
        EXPECT_EQ(forState(c.second), image(c.secondImage));
        EXPECT_NE(forState(c.second), forState(UIControlStateNormal));
        // A setter touches only its own slot: a background setter leaves the foreground image
        // empty, and the other way round.
        EXPECT_FALSE(c.background ? button->imageForState(UIControlStateNormal)
                                  : button->backgroundImageForState(UIControlStateNormal));

        // A missing second image leaves that state to show the normal one.
        auto lone = UIButton::buttonWithType(UIButtonTypeCustom);
        // No lone_press or lone_selected file was written, so the second state has nothing of its
        // own to show.
        c.set(*lone, QStringLiteral("lone"));
        const auto shown = c.background ? lone->backgroundImageForState(c.second) : lone->imageForState(c.second);
        EXPECT_EQ(shown, image("lone"));
    }
}

TEST_F(UIButtonExtensionTest, LeftNavigationButton)
{
    const auto button = UIButtonExtension::buttonLeftNavigationItemWithTitle(QStringLiteral("返回"));
    EXPECT_EQ(button->buttonType(), UIButtonTypeCustom);
    // A fixed 50 x 30 frame at the origin, whatever the title.
    EXPECT_EQ(button->frame(), CGRectMake(0, 0, 50, 30));
    EXPECT_EQ(button->backgroundImageForState(UIControlStateNormal), image("btn_top"));
    EXPECT_EQ(button->backgroundImageForState(UIControlStateHighlighted), image("btn_top_press"));
    EXPECT_FALSE(button->titleForState(UIControlStateNormal)) << "the title is not used";
    // Only the background pair is set; there is no foreground image.
    EXPECT_FALSE(button->currentImage());
}

} // namespace
