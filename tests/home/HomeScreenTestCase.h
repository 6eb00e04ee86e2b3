#pragma once
// Set-up of the home screen's tests: the application frame (FrameTestCase), a fresh home directory with user
// defaults read from it, a fresh device folder whose SQLite address book has access granted, and helpers to
// seed and read the sandbox list, the address book, alerts and toasts.

#include "home/ZUHomePageViewController.h"

#include "uikit/FrameTestCase.h"
#include "uikit/QNToast.h"
#include "uikit/YWNavigationController.h"

#include "home/DocumentFiles.h"
#include "home/SandboxList.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABAddressBook_p.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessReset_p.h"
#include "platform/foundation/Random.h"
#include "platform/host/ViewQuery.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

#include <QFile>
#include <QTemporaryDir>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

class HomeScreenTestCase : public FrameTestCase {
protected:
    void SetUp() override
    {
        FrameTestCase::SetUp();
        startFresh();
    }
    // A new home directory and device folder, access granted, no window, no scripted draws.
    void startFresh()
    {
        window.reset();
        screen.reset();
        ProcessReset::reset(ProcessReset::Alerts);
        ProcessReset::reset(ProcessReset::Application);
        app()->setDelegate(delegate);
        home_ = std::make_unique<QTemporaryDir>();
        device_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(home_->isValid() && device_->isValid());
        ProcessReset::reset(ProcessReset::Files);
        ProcessReset::reset(ProcessReset::Random);
        NSSetHomeDirectory(home_->path());
        abResetAccessForTesting();
        ABSetDeviceDirectory(device_->path());
        ASSERT_TRUE(ABAddressBookSetAuthorizationStatus(kABAuthorizationStatusAuthorized));
    }
    void TearDown() override
    {
        window.reset();
        screen.reset();
        FrameTestCase::TearDown();
        abResetAccessForTesting();
        ABSetDeviceDirectory(QString());
    }

    // The home screen as the main tab screen makes it (its layout chosen by the screen's mode), in its own
    // container, shown in a window; the address book's first answers have arrived.
    void showOn(const char *model)
    {
        UIScreen::mainScreen()->setModel(QString::fromLatin1(model));
        const UIScreenMode mode = UIScreen::mainScreen()->currentMode();
        const bool tall = mode.size.width == 640 && mode.size.height == 1136;
        screen = UIViewController::createWithNibName<ZUHomePageViewController>(
            tall ? ZUHomePageViewController::layoutName() : ZUHomePageViewController::smallLayoutName());
        window = makeWindow();
        window->setRootViewController(
            UINavigationController::createWithRootViewController<YWNavigationController>(screen));
        window->layoutIfNeeded();
        settle();
    }
    // Lets the address book's answers and the work they send to the main queue run.
    static void settle() { loop().advance(0); }

    QString at(const QString &relative) const { return home_->path() + QLatin1Char('/') + relative; }
    static bool exists(const QString &path) { return NSFileManager::defaultManager()->fileExistsAtPath(path); }

    // n numbers 13800000000, 13800000001, ... as the number library stores them.
    static StringDictionary numbers(int n, qint64 first = 13800000000)
    {
        StringDictionary list;
        for (int i = 0; i < n; ++i) {
            const QString number = QString::number(first + i);
            list.setObject(number, number);
        }
        return list;
    }
    static void writeSandbox(const StringDictionary &list)
    {
        NSFileManager::defaultManager()->createDirectoryAtPath(DocumentFiles::contextFolderPath(), true);
        ASSERT_TRUE(SandboxList::write(list));
    }
    static long sandboxSize() { return SandboxList::size(SandboxList::load()); }
    static std::optional<QString> storedTotal()
    {
        const auto total = DocumentFiles::readDictionary(DocumentFiles::totleImportPath());
        return total ? total->stringForKey(DocumentFiles::phoneNumberKey()) : std::nullopt;
    }
    static std::optional<QString> storedHomeInput()
    {
        const auto input = DocumentFiles::readDictionary(DocumentFiles::homeInputPath());
        return input ? input->stringForKey(DocumentFiles::homeInputKey()) : std::nullopt;
    }

    struct Person {
        std::optional<QString> first, last;
        std::vector<std::pair<std::optional<QString>, QString>> phones; // (label, value)
    };
    // Everyone in the store, read with access granted for the moment.
    static std::vector<Person> people()
    {
        const ABAuthorizationStatus status = ABAddressBookGetAuthorizationStatus();
        ABAddressBookSetAuthorizationStatus(kABAuthorizationStatusAuthorized);
        std::vector<Person> all;
        if (ABAddressBookRef handle = ABAddressBookCreateWithOptions()) {
            for (const ABRecordRef &person : ABAddressBookCopyArrayOfAllPeople(handle)) {
                Person p;
                p.first = ABRecordCopyValue(person, kABPersonFirstNameProperty).toString();
                p.last = ABRecordCopyValue(person, kABPersonLastNameProperty).toString();
                const ABMultiValueRef list = ABRecordCopyValue(person, kABPersonPhoneProperty).toMultiValue();
                for (long i = 0; i < ABMultiValueGetCount(list); ++i)
                    p.phones.emplace_back(ABMultiValueCopyLabelAtIndex(list, i), *ABMultiValueCopyValueAtIndex(list, i));
                all.push_back(std::move(p));
            }
        }
        ABAddressBookSetAuthorizationStatus(status);
        return all;
    }
    static void seedPeople(int n)
    {
        ABAddressBookRef handle = ABAddressBookCreateWithOptions();
        ASSERT_TRUE(handle);
        for (int i = 0; i < n; ++i) {
            ABRecordRef person = ABPersonCreate();
            ABRecordSetValue(person, kABPersonFirstNameProperty, QStringLiteral("联系人%1").arg(i));
            ABAddressBookAddRecord(handle, person);
        }
        ASSERT_TRUE(ABAddressBookSave(handle));
    }
    static void setAccess(ABAuthorizationStatus status) { ASSERT_TRUE(ABAddressBookSetAuthorizationStatus(status)); }

    // The alert on screen, if any.
    static std::shared_ptr<UIAlertView> alert()
    {
        const auto visible = UIAlertView::visibleAlerts();
        return visible.empty() ? nullptr : visible.front();
    }
    static std::optional<QString> alertMessage()
    {
        const auto a = alert();
        return a ? a->message() : std::nullopt;
    }
    // Taps the on-screen alert's button with the index, as a finger would.
    static void answerAlert(long index)
    {
        const auto a = alert();
        ASSERT_TRUE(a);
        ASSERT_LT(index, long(a->buttons().size()));
        const auto &button = a->buttons()[size_t(index)];
        const CGRect r = ViewQuery::screenRect(*button, button->bounds());
        tap(CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2));
        settle();
    }
    // Whether a visible view shows the text.
    static bool shows(const QString &text) { return !ViewQuery::find(text).empty(); }
    // Whether a toast with the text is in the window, fading in, shown or fading out.
    bool hasToast(const QString &text) const
    {
        if (!window)
            return false;
        for (const auto &view : window->subviews()) {
            if (!std::dynamic_pointer_cast<QNToast>(view))
                continue;
            for (const auto &part : view->subviews()) {
                const auto label = std::dynamic_pointer_cast<UILabel>(part);
                if (label && label->text() == text)
                    return true;
            }
        }
        return false;
    }

    QString countLabel() const { return screen->CurrentAddresBookNum()->text().value_or(QString()); }
    QString sizeLabel() const { return screen->totalLabel()->text().value_or(QString()); }
    QString totalLabel() const { return screen->grandImportLabel()->text().value_or(QString()); }
    void typeCount(const QString &text) const { screen->thisTimeImportTextField()->setText(text); }
    // Taps a button of the screen by its title, as a finger would.
    static void tapTitled(const QString &title)
    {
        const auto found = ViewQuery::find(title);
        const ShownText *target = ViewQuery::tapTarget(found);
        ASSERT_TRUE(target) << title.toStdString();
        tap(CGPointMake(target->visible.origin.x + target->visible.size.width / 2,
                        target->visible.origin.y + target->visible.size.height / 2));
    }

    std::shared_ptr<ZUHomePageViewController> screen;
    std::shared_ptr<UIWindow> window;

private:
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<QTemporaryDir> device_;
};
