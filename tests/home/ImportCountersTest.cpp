/*
 * Checks the two import counters kept in user defaults: both read zero when unset, both keep their
 * stored kinds (a real and an integer) after the defaults are reset, and the integer one converts
 * other stored kinds.
 */
#include "home/ImportCounters.h"

#include "TemporaryHome.h"

#include "platform/foundation/PlistValue.h"

namespace {

class ImportCountersTest : public TemporaryHome {};

TEST_F(ImportCountersTest, AbsentCountersReadZero)
{
    EXPECT_EQ(ImportCounters::noticeOfImportNums(), 0.0f);
    EXPECT_EQ(ImportCounters::clearAddressBook(), 0);
}

TEST_F(ImportCountersTest, CountersKeepTheirKindsAcrossARestart)
{
    ImportCounters::setNoticeOfImportNums(ImportCounters::noticeOfImportNums() + 1.0f);
    ImportCounters::setNoticeOfImportNums(ImportCounters::noticeOfImportNums() + 1.0f);
    ImportCounters::setClearAddressBook(static_cast<unsigned long>(ImportCounters::clearAddressBook() + 3));

    // Stands in for a restart: the counters must be read back through a fresh defaults object.
    NSUserDefaults::resetStandardUserDefaults();

    EXPECT_EQ(ImportCounters::noticeOfImportNums(), 2.0f);
    EXPECT_EQ(ImportCounters::clearAddressBook(), 3);
    const auto defaults = NSUserDefaults::standardUserDefaults();
    EXPECT_TRUE(defaults->objectForKey("noticeOfImportNums")->isReal());
    EXPECT_TRUE(defaults->objectForKey("clearAddressBook")->isInteger());
}

TEST_F(ImportCountersTest, ClearAddressBookReadsAnyStoredValueAsItsIntegerValue)
{
    const auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject(PlistValue("2"), "clearAddressBook");
    EXPECT_EQ(ImportCounters::clearAddressBook(), 2);
    // A real 2.9 is truncated toward zero, not rounded, giving 2.
    defaults->setObject(PlistValue(2.9), "clearAddressBook");
    EXPECT_EQ(ImportCounters::clearAddressBook(), 2);
}

} // namespace
