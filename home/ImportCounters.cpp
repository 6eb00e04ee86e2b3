/*
 * Reads and writes the two counters through the standard user defaults, one key each. The float
 * counter uses floatForKey and setFloat. The other is stored as a number object and read back
 * through toInteger, giving 0 when the key is absent.
 */
#include "home/ImportCounters.h"

#include "platform/foundation/NSUserDefaults.h"

float ImportCounters::noticeOfImportNums()
{
    return NSUserDefaults::standardUserDefaults()->floatForKey(noticeOfImportNumsKey());
}

void ImportCounters::setNoticeOfImportNums(float value)
{
    NSUserDefaults::standardUserDefaults()->setFloat(value, noticeOfImportNumsKey());
}

long ImportCounters::clearAddressBook()
{
    const auto value = NSUserDefaults::standardUserDefaults()->objectForKey(clearAddressBookKey());
    return value ? long(value->toInteger()) : 0;
}

void ImportCounters::setClearAddressBook(unsigned long value)
{
    NSUserDefaults::standardUserDefaults()->setObject(PlistValue(value), clearAddressBookKey());
}
