#pragma once
// The application frame's set-up (FrameTestCase) on a fresh device: a new home directory with its Documents
// folder and user defaults read from it, and a new device folder whose address book has access granted (the
// home screen asks for it at launch). Nothing is written outside the two temporary folders.

#include "uikit/FrameTestCase.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABAddressBook_p.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSUserDefaults.h"

#include <QDir>
#include <QTemporaryDir>

class DeviceTestCase : public FrameTestCase {
protected:
    void SetUp() override
    {
        FrameTestCase::SetUp();
        ASSERT_TRUE(home_.isValid() && device_.isValid());
        NSSetHomeDirectory(home_.path());
        ASSERT_TRUE(QDir(home_.path()).mkpath(QStringLiteral("Documents")));
        NSUserDefaults::resetStandardUserDefaults();
        NSPropertyListSerialization::clearCache();
        abResetAccessForTesting();
        ABSetDeviceDirectory(device_.path());
        ASSERT_TRUE(ABAddressBookSetAuthorizationStatus(kABAuthorizationStatusAuthorized));
    }
    void TearDown() override
    {
        FrameTestCase::TearDown();
        abResetAccessForTesting();
        ABSetDeviceDirectory(QString());
    }

    QString home() const { return home_.path(); }

private:
    QTemporaryDir home_;
    QTemporaryDir device_;
};
