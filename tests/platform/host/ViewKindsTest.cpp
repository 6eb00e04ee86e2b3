/*
 * Tests ViewKind::of, which names the model class of a view as the nearest class in its
 * inheritance chain that the kinds list holds. A class outside the list, such as UIWindow or a
 * subclass declared only in this test, resolves to its closest listed base, ending at UIView. Each
 * case runs twice, and the second round exercises the per-class cache.
 */
#include "platform/host/ViewKinds.h"

#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Subclasses with no overrides, used only as classes the kinds list cannot know.
class DataButton : public UIButton {
public:
    DataButton() = default;
};

class DebugTable : public UITableView {
public:
    DebugTable() = default;
};

// Builds through NSObject::make so the object's class is the subclass itself, then gives it a
// frame.
template <class T>
std::shared_ptr<T> made()
{
    auto view = NSObject::make<T>();
    view->initWithFrame(CGRectMake(0, 0, 100, 100));
    return view;
}

} // namespace

TEST(ViewKindTest, AViewTakesTheKindOfItsMostSpecificListedClass)
{
    struct Case {
        const char *what;
        // A factory rather than a view, so each round works on a new instance.
        std::function<std::shared_ptr<UIView>()> make;
        std::string kind;
    } cases[] = {
        {"plain view", [] { return UIView::create(); }, "UIView"},
        {"window", [] { return UIWindow::create(); }, "UIView"},
        {"label", [] { return UILabel::create(); }, "UILabel"},
        {"button", [] { return UIButton::buttonWithType(UIButtonTypeCustom); }, "UIButton"},
        {"button subclass", [] { return made<DataButton>(); }, "UIButton"},
        {"image view", [] { return UIImageView::create(); }, "UIImageView"},
        {"field", [] { return UITextField::create(); }, "UITextField"},
        {"cell", [] { return UITableViewCell::create(UITableViewCellStyleDefault, std::nullopt); }, "UITableViewCell"},
        {"tab bar", [] { return UITabBar::create(); }, "UITabBar"},
        {"alert", [] { return UIAlertView::create(QStringLiteral("t"), std::nullopt, {}, QStringLiteral("好"), {}); },
         "UIAlertView"},
        {"scroll view", [] { return UIScrollView::create(); }, "UIScrollView"},
        {"table", [] { return UITableView::create(); }, "UITableView"},
        {"table subclass", [] { return made<DebugTable>(); }, "UITableView"},
    };
    // Twice over: the second round is answered from the per-class cache.
    for (int round = 0; round < 2; ++round)
        for (const Case &c : cases)
            EXPECT_EQ(ViewKind::of(*c.make()).modelClass, c.kind) << c.what << ", round " << round;
}
