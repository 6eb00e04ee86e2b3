/*
 * Tests the text layout format end to end. `parse` turns text into a document, or into an error
 * that names the file and the line. `instantiate` builds views from a document and wires outlets
 * and actions through the owner's connection tables. `load` finds a named resource in the main
 * bundle and does both. Fault cases are checked at the stage that reports them, and a failed build
 * must leave the owner's tables unwritten.
 */
#include "ControllerTestSupport.h"

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSBundle_p.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/LayoutResource.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

#include <QTemporaryDir>

namespace {

class LayoutResourceTest : public ControllerTestCase {
protected:
    // An owner whose table records what it was given.
    struct Owner {
        std::shared_ptr<NSObject> object = UIView::create();
        std::map<QString, std::shared_ptr<UIView>> outlets;
        QStringList actions;
        // Builds a connection table from the given names, with one recording callback per outlet
        // and per action. The callbacks capture `this`, so the Owner must stay alive as long as
        // the table or the wired views can call them.
        LayoutConnections connections(const QStringList &outletNames, const QStringList &actionNames)
        {
            LayoutConnections c;
            for (const QString &name : outletNames)
                c.outlets[name] = [this, name](const std::shared_ptr<UIView> &v) { outlets[name] = v; };
            for (const QString &name : actionNames)
                c.actions[name] = [this, name](const std::shared_ptr<UIView> &sender) {
                    actions << name + u' ' + QString::number(sender->tag());
                };
            return c;
        }
    };

    // Expects parsing to fail and returns its message, so that a case checks the text of the error
    // alone.
    static QString parseError(const QString &text)
    {
        QString error;
        EXPECT_FALSE(LayoutResource::parse(text, QStringLiteral("t.layout"), &error));
        return error;
    }
    // Expects parsing to succeed but building to fail with no top-level views, and returns the
    // build error. By default the owner is a fresh view.
    static QString buildError(const QString &text, const LayoutConnections &connections = {},
                              std::shared_ptr<NSObject> owner = UIView::create())
    {
        QString error;
        auto doc = LayoutResource::parse(text, QStringLiteral("t.layout"), &error);
        EXPECT_TRUE(doc) << qPrintable(error);
        if (!doc)
            return error;
        auto result = LayoutResource::instantiate(*doc, owner, connections, QStringLiteral("t.layout"));
        EXPECT_TRUE(result.topLevelViews.empty());
        return result.error;
    }
};

TEST_F(LayoutResourceTest, FixtureBuildsTheViewTreeAndConnectsOutletsAndActions)
{
    // Points the main bundle at the fixture directory so that `load` finds the named resource
    // there.
    NSBundlePrivate::setMainBundlePath(QStringLiteral(SORVANE_FIXTURES_DIR "/ui"));
    Owner owner;
    auto result = LayoutResource::load(QStringLiteral("ControllerFixture"), nullptr, owner.object,
                                       owner.connections({"totle1", "totalLabel", "countField", "importButton"},
                                                         {"importAction:", "clearAction:"}));
    // The bundle path is reset before the assertions, because a failing ASSERT would return early
    // and leave it set for later tests.
    NSBundlePrivate::setMainBundlePath(std::nullopt);
    ASSERT_TRUE(result.ok()) << qPrintable(result.error);
    ASSERT_EQ(result.topLevelViews.size(), 1u);
    auto root = result.topLevelViews.front();
    EXPECT_EQ(root->frame(), CGRectMake(0, 0, 320, 568));
    EXPECT_EQ(root->autoresizingMask(), UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // The fixture's root holds five subviews, and the outlets below are checked against their
    // positions.
    ASSERT_EQ(root->subviews().size(), 5u);

    auto caption = std::dynamic_pointer_cast<UILabel>(owner.outlets.at("totle1"));
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption, root->subviews()[0]);
    EXPECT_EQ(caption->text(), QStringLiteral("已导入总数:"));
    EXPECT_EQ(caption->textAlignment(), NSTextAlignmentRight);
    EXPECT_TRUE(caption->font()->isEqual(*UIFont::systemFontOfSize(15)));
    auto total = std::dynamic_pointer_cast<UILabel>(owner.outlets.at("totalLabel"));
    EXPECT_TRUE(total->font()->isEqual(*UIFont::boldSystemFontOfSize(17)));
    EXPECT_TRUE(total->textColor()->isEqual(UIColor::colorWithRed(0x1f / 255.0, 0xb8 / 255.0, 1, 1)));

    auto field = std::dynamic_pointer_cast<UITextField>(owner.outlets.at("countField"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->placeholder(), QStringLiteral("请输入导入数量"));
    EXPECT_EQ(field->keyboardType(), UIKeyboardTypeNumberPad);
    EXPECT_EQ(field->borderStyle(), UITextBorderStyleRoundedRect);

    auto button = std::dynamic_pointer_cast<UIButton>(owner.outlets.at("importButton"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->titleForState(UIControlStateNormal), QStringLiteral("导入"));
    EXPECT_TRUE(button->titleColorForState(UIControlStateHighlighted)->isEqual(UIColor::lightGrayColor()));
    EXPECT_FALSE(button->backgroundImageForState(UIControlStateNormal)); // no such image in the bundle
    EXPECT_TRUE(button->titleLabel()->font()->isEqual(*UIFont::boldSystemFontOfSize(16)));

    // The import button, which has tag 7, fires on touch up inside. The fifth subview, which has
    // tag 0, fires its clear action on touch down.
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    std::static_pointer_cast<UIButton>(root->subviews()[4])->sendActionsForControlEvents(UIControlEventTouchDown);
    EXPECT_EQ(owner.actions, QStringList({"importAction: 7", "clearAction: 0"}));

    // The owner is the actions' weak target: once it is gone they do nothing.
    owner.object.reset();
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // The count stays at the two earlier calls once the owner is gone.
    EXPECT_EQ(owner.actions.size(), 2);
}

TEST_F(LayoutResourceTest, TextsTakeEscapesAndColoursTakeEveryForm)
{
    Owner owner;
    // The text uses quoted escapes, a unicode escape and an escaped NUL. The colours take every
    // form: two numbers as white and alpha, three comma-separated numbers as red, green and blue,
    // #RRGGBBAA and a name. Booleans are written both as YES and as false.
    auto doc = LayoutResource::parse(QStringLiteral("UILabel\n"
                                                    "  text = \"a \\\"b\\\"\\n\\u5c9a\\0\"\n"
                                                    "  textColor = 0.5 0.25\n"
                                                    "  shadowColor = 1, 0, 0\n"
                                                    "  backgroundColor = #FF000080\n"
                                                    "  borderColor = orange\n"
                                                    "  numberOfLines = 0\n"
                                                    "  lineBreakMode = charWrapping\n"
                                                    "  userInteractionEnabled = YES\n"
                                                    "  hidden = false\n"));
    ASSERT_TRUE(doc);
    // With no outlets or actions in the text, a null owner and empty connections are enough.
    auto result = LayoutResource::instantiate(*doc, nullptr, {});
    ASSERT_TRUE(result.ok()) << qPrintable(result.error);
    auto label = std::dynamic_pointer_cast<UILabel>(result.topLevelViews.front());
    // The escaped quotes, newline, U+5C9A and NUL must all arrive as single characters.
    const QString expected = QStringLiteral("a \"b\"\n") + QChar(0x5c9a) + QChar(0);
    EXPECT_EQ(label->text(), expected);
    EXPECT_TRUE(label->textColor()->isEqual(UIColor::colorWithWhite(0.5, 0.25)));
    EXPECT_TRUE(label->shadowColor()->isEqual(UIColor::colorWithRed(1, 0, 0, 1)));
    // The alpha byte 0x80 becomes 128/255.
    EXPECT_TRUE(label->backgroundColor()->isEqual(UIColor::colorWithRed(1, 0, 0, 128 / 255.0)));
    EXPECT_TRUE(label->layer()->borderColor()->isEqual(UIColor::orangeColor()));
    EXPECT_EQ(label->numberOfLines(), 0);
    EXPECT_EQ(label->lineBreakMode(), NSLineBreakByCharWrapping);
    EXPECT_TRUE(label->isUserInteractionEnabled());
}

TEST_F(LayoutResourceTest, FaultsOfTheTextNameTheLine)
{
    const std::vector<std::pair<QString, QString>> cases{
        {"UIView\n\tframe = 0 0 1 1", "t.layout:2: indent with spaces, not tabs"},
        {"frame = 0 0 1 1", "t.layout:1: \"frame\" belongs to no view: indent it below a class name"},
        {"UIView\n  text = \"open", "t.layout:2: the text has no closing quote"},
        {"UIView\n  text = \"\\q\"", "t.layout:2: unknown escape \\q"},
        {"UIView\n  frame =", "t.layout:2: \"frame\" has no value"},
        {"UI View", "t.layout:1: expected a class name or \"key = value\", found \"UI View\""},
        {"# only a comment\n\nUIView\n  2d = 1", "t.layout:4: \"2d\" is not a key"},
    };
    for (const auto &[text, error] : cases)
        EXPECT_EQ(parseError(text), error) << qPrintable(text);
}

TEST_F(LayoutResourceTest, FaultsOfTheContentLeaveTheOwnerUntouched)
{
    Owner owner;
    auto connections = owner.connections({"known"}, {"act:"});
    // Each of these texts parses but fails once the classes, values or connections are resolved,
    // and the error names the line of the fault.
    const std::vector<std::pair<QString, QString>> cases{
        {"UIWidget", "t.layout:1: no class is called \"UIWidget\""},
        {"UITabBarItem", "t.layout:1: \"UITabBarItem\" is not a view class that can be made by name"},
        {"UIView\n  frame = 1 2 3", "t.layout:2: frame: expected 4 numbers"},
        {"UIView\n  frame = 1 2 3 x", "t.layout:2: frame: \"x\" is not a number"},
        {"UIView\n  text = \"a\"", "t.layout:2: text: not a key of UIView"},
        {"UILabel\n  textAlignment = middle",
         "t.layout:2: textAlignment: \"middle\" is no alignment (one of: center, justified, left, natural, right)"},
        {"UIButton\n  title = \"a\"",
         "t.layout:2: title: needs a state: title.normal, .highlighted, .selected or .disabled"},
        {"UIButton\n  title.pressed = \"a\"",
         "t.layout:2: title.pressed: \"pressed\" is no control state (normal, highlighted, selected, disabled)"},
        {"UIView\n  hidden = maybe", "t.layout:2: hidden: \"maybe\" is no boolean (one of: NO, YES, false, true)"},
        {"UILabel\n  font = Comic 12", "t.layout:2: font: no font is called \"Comic\""},
        {"UIView\n  outlet = known\n  UIView\n    outlet = unknown", "t.layout:4: the owner has no outlet \"unknown\""},
        {"UIButton\n  action = missing:", "t.layout:2: the owner has no action \"missing:\""},
        {"UIView\n  backgroundColor = #12345", "t.layout:2: backgroundColor: \"#12345\" is not #RRGGBB or #RRGGBBAA"},
    };
    for (const auto &[text, error] : cases)
        EXPECT_EQ(buildError(text, connections), error) << qPrintable(text);
    EXPECT_TRUE(owner.outlets.empty());
    // An action cannot be wired without an owner object, even though the table names it.
    EXPECT_EQ(buildError("UIButton\n  action = act:", connections, nullptr),
              "t.layout:2: the action \"act:\" needs an owner");
}

TEST_F(LayoutResourceTest, NestingFollowsIndentation)
{
    // Two spaces of indent make one level. The `alpha` line returns to the root's level after its
    // children, and it still applies to the root.
    auto doc = LayoutResource::parse(QStringLiteral("UIView\n"
                                                    "  tag = 1\n"
                                                    "  UIView\n"
                                                    "    tag = 2\n"
                                                    "    UIView\n"
                                                    "      tag = 3\n"
                                                    "  UIView\n"
                                                    "    tag = 4\n"
                                                    "  alpha = 0.5\n"
                                                    "UIView\n"
                                                    "  tag = 5\n"));
    ASSERT_TRUE(doc);
    auto result = LayoutResource::instantiate(*doc, nullptr, {});
    // Two unindented class names give two top-level views.
    ASSERT_EQ(result.topLevelViews.size(), 2u);
    auto root = result.topLevelViews[0];
    EXPECT_EQ(root->alpha(), 0.5);
    ASSERT_EQ(root->subviews().size(), 2u);
    EXPECT_EQ(root->subviews()[0]->tag(), 2);
    EXPECT_EQ(root->subviews()[0]->subviews().front()->tag(), 3);
    EXPECT_EQ(root->subviews()[1]->tag(), 4);
    EXPECT_EQ(result.topLevelViews[1]->tag(), 5);
}

TEST_F(LayoutResourceTest, MissingOrUnreadableResourceIsReported)
{
    // An empty temporary directory serves as the bundle, so the lookup has nothing to find.
    QTemporaryDir dir;
    NSBundlePrivate::setMainBundlePath(dir.path());
    auto missing = LayoutResource::load(QStringLiteral("Nothing"), nullptr, nullptr, {});
    EXPECT_EQ(missing.error, QStringLiteral("Nothing.layout: no such layout resource in the bundle"));
    // A name that climbs out of the bundle with ".." must not load.
    auto escaping = LayoutResource::load(QStringLiteral("../ui/ControllerFixture"), nullptr, nullptr, {});
    EXPECT_FALSE(escaping.ok());
    NSBundlePrivate::setMainBundlePath(std::nullopt);
}

} // namespace
