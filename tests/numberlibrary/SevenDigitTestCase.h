#pragma once
// The seven-digit segment chooser pushed over the region chooser for 广东省 深圳市 and a prefix, with a small
// catalogue whose segments the test chooses, and helpers for its buttons, field, toasts and files.

#include "NumberLibraryTestCase.h"

#include "numberlibrary/QNChoseHaoDuan7VC.h"
#include "numberlibrary/QNSearchCodeVC.h"
#include "numberlibrary/selectMutipleBtnObject.h"
#include "uikit/QNToast.h"

#include "home/DocumentFiles.h"
#include "home/ImportSucessNotification.h"
#include "home/SandboxList.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

class SevenDigitTestCase : public NumberLibraryTestCase {
protected:
    void TearDown() override
    {
        if (observer_)
            NSNotificationCenter::defaultCenter().removeObserver(observer_.get());
        screen.reset();
        region.reset();
        NumberLibraryTestCase::TearDown();
    }

    // `count` segments of 深圳市 beginning with 186 ("1860000", "1860001", ...), plus one of another city.
    void installSegments(int count)
    {
        HandCatalogue c{{{"广东省", {"深圳市", "广州市"}}}, {{"联通", {"186"}}}, {}};
        for (int i = 0; i < count; ++i)
            c.segments.push_back({QStringLiteral("186%1").arg(i, 4, 10, QLatin1Char('0')), "广东省-深圳市"});
        c.segments.push_back({"1869999", "广东省-广州市"});
        installCatalogue(c);
    }
    // The chooser as the three-digit chooser pushes it.
    void show(const char *model = "iphone5", const QString &code = QStringLiteral("186"))
    {
        region = YWViewController::create<QNSearchCodeVC>();
        showRoot(region, model);
        screen = YWViewController::create<QNChoseHaoDuan7VC>();
        screen->setCity(QStringLiteral("深圳市"));
        screen->setSheng(QStringLiteral("广东省"));
        screen->setCode(code);
        navigation->pushViewController(screen, true);
        settle();
        table = screen->tableView();
        ASSERT_TRUE(table);
    }

    std::shared_ptr<QNCode7Cell> visibleCell(long row) const
    {
        return std::dynamic_pointer_cast<QNCode7Cell>(table->cellForRowAtIndexPath({0, row}));
    }
    // The on-screen button of segment i (row i / 4, slot i % 4), after the layout that a run-loop turn does.
    std::shared_ptr<UIButton> button(int i) const
    {
        table->layoutIfNeeded();
        const auto cell = visibleCell(i / 4);
        EXPECT_TRUE(cell) << "row " << i / 4 << " is not on screen";
        return cell ? cell->btnArray()[size_t(i % 4)] : UIButton::create();
    }
    static void tapView(const UIView &view)
    {
        const CGRect r = view.convertRectToView(view.bounds(), nullptr);
        tap(CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2));
    }
    void tapFillButton()
    {
        const auto strip = screen->view()->subviews().back();
        const auto fill = std::dynamic_pointer_cast<UIButton>(strip->subviews().back());
        ASSERT_TRUE(fill);
        tapView(*fill);
    }
    // Taps the alert's button with the title.
    static void answer(const QString &title)
    {
        const auto alert = visibleAlert();
        ASSERT_TRUE(alert) << "no alert to answer " << title.toStdString();
        for (const auto &b : alert->buttons()) {
            if (b->titleForState(UIControlStateNormal) == title) {
                tapView(*b);
                return;
            }
        }
        FAIL() << "no button " << title.toStdString();
    }
    static QString alertMessage()
    {
        const auto alert = visibleAlert();
        return alert && alert->message() ? *alert->message() : QString();
    }
    // Types into the custom segment field, one key per character; a field not yet editing is tapped and
    // emptied first.
    void typeIntoField(const QString &text)
    {
        const auto field = screen->userWriterField();
        ASSERT_TRUE(field);
        if (!field->isEditing()) {
            tapView(*field);
            field->setText(QString());
        }
        ASSERT_TRUE(field->isEditing());
        for (const QChar c : text)
            app()->insertText(QString(c));
    }
    // The texts of the toasts in the window now.
    std::vector<QString> toasts() const
    {
        std::vector<QString> out;
        for (const auto &v : window->subviews()) {
            if (!std::dynamic_pointer_cast<QNToast>(v))
                continue;
            for (const auto &part : v->subviews())
                if (const auto label = std::dynamic_pointer_cast<UILabel>(part))
                    out.push_back(label->text().value_or(QString()));
        }
        return out;
    }

    // Counts "importSucess" posts and runs `onPost` inside each.
    void observeImportSucess(std::function<void()> onPost = {})
    {
        observer_ = std::make_shared<int>(0);
        NSNotificationCenter::defaultCenter().addObserver(
            observer_.get(), std::weak_ptr<const void>(observer_), ImportSucessNotification::name(), nullptr,
            [this, onPost](const NSNotification &) {
                ++posts;
                if (onPost)
                    onPost();
            });
    }

    static StringDictionary numbersOf(const QString &segment)
    {
        StringDictionary out;
        for (int n = 0; n < 10000; ++n) {
            const QString number = segment + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
            out.setObject(number, number);
        }
        return out;
    }
    void writeSandbox(const StringDictionary &list) { ASSERT_TRUE(SandboxList::write(list)); }
    static std::optional<PlistDictionary> inputRecord()
    {
        return DocumentFiles::readDictionary(DocumentFiles::inputPath());
    }
    static bool exists(const QString &path) { return NSFileManager::defaultManager()->fileExistsAtPath(path); }

    std::shared_ptr<QNSearchCodeVC> region;
    std::shared_ptr<QNChoseHaoDuan7VC> screen;
    std::shared_ptr<UITableView> table;
    int posts = 0;

private:
    std::shared_ptr<int> observer_;
};
